// Whole roulette rounds with eight perch bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_shared/arena_round.h"
#include "levels/party/casino/level_casino.h"

namespace {

using arena_test::ArenaRound;

TEST(CasinoRound, EightBotsPlayToTheEndRuleWithSurvivors) {
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        ArenaRound a(LevelCasino::ID, [] { return make_level_casino(); }, seed, ArenaRound::Role::HOST);
        Main& m = a.main();
        ASSERT_EQ(m.racers().size(), 8u);
        ASSERT_TRUE(a.run_to_end(60 * 80));
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        const size_t left = m._alive().size();
        // The arena end rule: the 70 s limit, or at most one racer left.
        EXPECT_TRUE(m.race_time() >= 69.9 || left <= 1) << m.race_time() << " " << left;
        EXPECT_GE(left, 1u);
        int calls = 0, chips = 0;
        for (const Value::Array& e : a.log.events) {
            calls += *e[0].as_text() == "call" ? 1 : 0;
            chips += *e[0].as_text() == "chip" ? 1 : 0;
        }
        EXPECT_GE(calls, 6);
        EXPECT_GE(chips, 15);
    }
}

}  // namespace
