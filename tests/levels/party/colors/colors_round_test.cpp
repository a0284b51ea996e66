// Whole rounds of lucky colours with eight bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_round.h"
#include "levels/party/colors/level_colors.h"

namespace {

TEST(ColorsRound, ColoursAreCalledAllRound) {
    arena_test::after_bot_rounds(LevelColors::ID, [] { return make_level_colors(); }, {1u, 2u}, 60 * 80,
                                 [](arena_test::ArenaRound& a) { EXPECT_GE(arena_test::events_tagged(a, "call"), 5); });
}

}  // namespace
