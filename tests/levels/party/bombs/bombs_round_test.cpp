// Whole bomb rains with eight bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_shared/arena_round.h"
#include "levels/party/bombs/level_bombs.h"

namespace {

using arena_test::ArenaRound;

TEST(BombsRound, EightBotsPlayToTheEndRuleWithSurvivors) {
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        ArenaRound a(LevelBombs::ID, [] { return make_level_bombs(); }, seed, ArenaRound::Role::HOST);
        Main& m = a.main();
        ASSERT_EQ(m.racers().size(), 8u);
        ASSERT_TRUE(a.run_to_end(60 * 70));
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        // The end rule: the clock reached 60 s, or at most one racer was left.
        const size_t left = m._alive().size();
        EXPECT_TRUE(m.race_time() >= 59.9 || left <= 1) << m.race_time() << " " << left;
        EXPECT_GE(left, 1u);
        EXPECT_GT(a.log.events.size(), 30u);
        // Bombs knocked racers into the sea: some lost a life.
        int hurt = 0;
        for (const Racer* r : m.racers()) hurt += r->lives >= 0 ? 1 : 0;
        EXPECT_GT(hurt, 0);
    }
}

}  // namespace
