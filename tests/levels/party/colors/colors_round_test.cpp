// Whole rounds of lucky colours with eight bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_shared/arena_round.h"
#include "levels/party/colors/level_colors.h"

namespace {

using arena_test::ArenaRound;

TEST(ColorsRound, EightBotsPlayToTheEndRuleWithSurvivors) {
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        ArenaRound a(LevelColors::ID, [] { return make_level_colors(); }, seed, ArenaRound::Role::HOST);
        Main& m = a.main();
        ASSERT_EQ(m.racers().size(), 8u);
        ASSERT_TRUE(a.run_to_end(60 * 80));
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        const size_t left = m._alive().size();
        EXPECT_TRUE(m.race_time() >= 69.9 || left <= 1) << m.race_time() << " " << left;
        EXPECT_GE(left, 1u);
        int calls = 0;
        for (const Value::Array& e : a.log.events) calls += *e[0].as_text() == "call" ? 1 : 0;
        EXPECT_GE(calls, 5);
    }
}

}  // namespace
