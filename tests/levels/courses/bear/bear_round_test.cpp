// Whole sleeping-bear races with eight bots on the virtual clock, in every world.
#include <gtest/gtest.h>

#include "levels/courses/bear/level_bear.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

TEST(BearRound, EightBotsReachTheResultsWithAtLeastHalfFinishedInEveryWorld) {
    constexpr int MAX_STEPS = 60 * 300;
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        world_round::Round round(LevelBear::ID, [] { return make_level_bear(); }, w, 100u + static_cast<uint32_t>(w));
        Main& m = *round.h.main;
        ASSERT_EQ(m.racers().size(), 8u);
        EXPECT_TRUE(round.h.run_to_end(MAX_STEPS));
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        EXPECT_GE(m.finish_order().size(), 4u);
        int falls = 0;
        for (const Racer* r : m.racers()) falls += r->falls;
        // Somebody was caught on the way.
        EXPECT_GT(falls, 0);
    }
}

}  // namespace
