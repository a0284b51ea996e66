// Whole school-yard races with eight bots on the virtual clock, in every world.
#include <gtest/gtest.h>

#include "levels/courses/curte/level_curte.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

TEST(CurteRound, EightBotsReachTheResultsWithAtLeastHalfFinishedInEveryWorld) {
    // At 60 steps a second this is 300 seconds, or 18000 steps, of virtual time for each world.
    constexpr int MAX_STEPS = 60 * 300;
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        // World w runs with seed 200 + w, so the traced index is enough to repeat a failing round.
        world_round::Round round(LevelCurte::ID, [] { return make_level_curte(); }, w, 200u + static_cast<uint32_t>(w));
        Main& m = *round.h.main;
        ASSERT_EQ(m.racers().size(), 8u);
        EXPECT_TRUE(round.h.run_to_end(MAX_STEPS));
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        EXPECT_GE(m.finish_order().size(), 4u);
        for (const Racer* r : m.finish_order()) EXPECT_GT(r->finish_time, 0.0f);
    }
}

}  // namespace
