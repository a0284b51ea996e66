// Whole rounds of block waves with eight bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_round.h"
#include "levels/party/wave/level_wave.h"

namespace {

TEST(WaveRound, WavesComeAllRound) {
    arena_test::after_bot_rounds(LevelWave::ID, [] { return make_level_wave(); }, {1u, 2u}, 60 * 70,
                                 [](arena_test::ArenaRound& a) { EXPECT_GE(a.log.events.size(), 15u); });
}

}  // namespace
