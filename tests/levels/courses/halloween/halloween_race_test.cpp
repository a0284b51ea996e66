// Whole rounds on the haunted-castle course with eight course bots on the virtual clock.
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/course_race.h"
#include "levels/courses/halloween/level_halloween.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelHalloween::ID, [] { return std::make_unique<LevelHalloween>(); }, seed) {}
};

TEST(HalloweenRace, EightBotsReachTheResultsWithAtLeastHalfFinishing) {
    constexpr int MAX_STEPS = 60 * 240;
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        Race race(seed);
        Main& m = *race.h.main;
        ASSERT_EQ(m.racers().size(), 8u);
        EXPECT_TRUE(race.h.run_to_end(MAX_STEPS));
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        EXPECT_GE(m.finish_order().size(), 4u);
        // Finished racers stay on the castle platform.
        for (const Racer* r : m.finish_order()) EXPECT_LT(r->global_position().z, -230.0f);
    }
}

TEST(HalloweenRace, ARacerFinishesOnlyPastTheLineOnTheCastlePlatform) {
    Race race(3);
    race.to_running();
    Racer& r = *race.h.main->racers().front();
    r.respawn_at({0.0f, 14.0f, -239.0f});
    race.h.step();
    EXPECT_FALSE(r.finished);
    r.respawn_at({0.0f, 14.0f, -241.0f});
    race.h.step();
    EXPECT_TRUE(r.finished);
}

}  // namespace
