// Whole roulette rounds with eight perch bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_round.h"
#include "levels/party/casino/level_casino.h"

namespace {

TEST(CasinoRound, TheWheelCallsAndDropsChipsAllRound) {
    arena_test::after_bot_rounds(LevelCasino::ID, [] { return make_level_casino(); }, {1u, 2u}, 60 * 80,
                                 [](arena_test::ArenaRound& a) {
                                     EXPECT_GE(arena_test::events_tagged(a, "call"), 6);
                                     EXPECT_GE(arena_test::events_tagged(a, "chip"), 15);
                                 });
}

}  // namespace
