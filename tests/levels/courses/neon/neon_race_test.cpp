// Whole rounds over the neon roofs with eight course bots on the virtual clock, and racers on its
// belt, its car roof and its finish roof.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "levels/courses/neon/level_neon.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelNeon::ID, [] { return make_level_neon(); }, seed) {}
};

TEST(NeonRace, ARacerFinishesOnlyPastTheLineAndOnTheRaisedRoof) {
    // The low one stands past the line but below 2 m.
    Race race(3);
    course_test::expect_finishes_only_past_line(race, {0.0f, 4.0f, -241.0f}, {0.0f, 4.0f, -243.0f},
                                                {0.0f, 1.0f, -243.0f});
}

TEST(NeonRace, AStandingRacerIsCarriedBackOffTheBelt) {
    struct Row {
        const char* what;
        float z, near_end;
    };
    const Row rows[] = {{"first lap", -112.0f, -105.0f}, {"second lap", -218.0f, -211.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Race race(4);
        race.to_running();
        Racer& r = race.idle(0);
        r.respawn_at({0.0f, 0.6f, row.z});
        for (int i = 0; i < 60 * 4; ++i) race.h.step();
        EXPECT_GT(r.global_position().z, row.near_end);
        EXPECT_NEAR(r.global_position().y, 0.0f, 0.6f);
    }
}

TEST(NeonRace, AFallFromTheFirstLapsCarRoofGoesBackToTheStart) {
    Race race(5);
    race.to_running();
    Racer& r = race.idle(1);
    r.respawn_at({0.0f, 0.5f, -30.0f});
    r.respawn_at({9.0f, 0.5f, -30.0f});  // beside the roof, over the street
    const int falls = r.falls;
    for (int i = 0; i < 300 && r.falls == falls; ++i) race.h.step();
    ASSERT_EQ(r.falls, falls + 1);
    const glm::vec3 p = r.global_position();
    EXPECT_NEAR(p.z, -4.0f, 1.0f + 1e-3);
    EXPECT_LE(std::abs(p.x), 4.0f + 1e-3);
}

class NeonBots : public ::testing::TestWithParam<uint32_t> {};

TEST_P(NeonBots, AtLeastHalfOfEightBotsFinish) {
    Race race(GetParam());
    Main& m = *race.h.main;
    ASSERT_EQ(m.racers().size(), 8u);
    ASSERT_TRUE(race.h.run_until([&] { return m.state() == Main::State::RESULTS; }, 300 * 60));
    EXPECT_GE(m.finish_order().size(), 4u);
    for (const Racer* r : m.finish_order()) {
        EXPECT_LT(r->global_position().z, -232.5f);
        EXPECT_GT(r->global_position().y, 2.0f);
    }
}

// Seeds 1 and 2 are the level suite's rounds, which check the same stand.
INSTANTIATE_TEST_SUITE_P(Seeds, NeonBots, ::testing::Values(3u));

}  // namespace
