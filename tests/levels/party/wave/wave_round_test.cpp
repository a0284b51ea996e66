// Whole rounds of block waves with eight bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_shared/arena_round.h"
#include "levels/party/wave/level_wave.h"

namespace {

using arena_test::ArenaRound;

TEST(WaveRound, EightBotsPlayToTheEndRuleWithSurvivors) {
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        ArenaRound a(LevelWave::ID, [] { return make_level_wave(); }, seed, ArenaRound::Role::HOST);
        Main& m = a.main();
        ASSERT_EQ(m.racers().size(), 8u);
        ASSERT_TRUE(a.run_to_end(60 * 70));
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        const size_t left = m._alive().size();
        EXPECT_TRUE(m.race_time() >= 59.9 || left <= 1) << m.race_time() << " " << left;
        EXPECT_GE(left, 1u);
        EXPECT_GE(a.log.events.size(), 15u);
    }
}

}  // namespace
