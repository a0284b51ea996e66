// Whole rounds through the toy room with eight course bots on the virtual clock, and racers on its
// keys, off its start and beside its finish platform.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/falling_tile.h"
#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "levels/courses/toys/level_toys.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelToys::ID, [] { return make_level_toys(); }, seed) {}
};

class ToysBots : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ToysBots, AtLeastHalfOfEightBotsFinishOnThePlatform) {
    Race race(GetParam());
    ASSERT_EQ(race.h.main->racers().size(), 8u);
    // The wait is capped at 18000 steps, and a round that never gets to its results ends the test
    // here, before the finish order is read.
    ASSERT_TRUE(race.h.run_until([&] { return race.h.main->state() == Main::State::RESULTS; }, 300 * 60));
    const auto& order = race.h.main->finish_order();
    EXPECT_GE(order.size(), 4u);
    for (const Racer* r : order) {
        EXPECT_GT(r->finish_time, 0.0f);
        // The platform's top is at 3 m, so a height above 2 tells a racer standing on it from one
        // that went past the line beside it.
        EXPECT_GT(r->global_position().y, 2.0f);
    }
}

// Seeds 1 and 2 are the level suite's rounds, which check the same stand.
INSTANTIATE_TEST_SUITE_P(Seeds, ToysBots, ::testing::Values(3u));

TEST(ToysRace, ARacerWalkingBackOffTheStartReturnsToTheStartCheckpoint) {
    Race race(5);
    race.to_running();
    Racer& r = race.idle(0);
    r.respawn_at({0.0f, 0.5f, 5.5f});
    const int falls = r.falls;
    // The loop ends on the very step that counts the fall, so the position read afterwards is the
    // fresh respawn, before the racer can move away. The cap of 300 steps keeps a racer that never
    // falls from hanging the test.
    for (int i = 0; i < 300 && r.falls == falls; ++i) race.h.step();
    ASSERT_EQ(r.falls, falls + 1);
    const glm::vec3 p = r.global_position();
    EXPECT_NEAR(p.z, -4.0f, 1.0f + 1e-3);
    EXPECT_LE(std::abs(p.x), 4.0f + 1e-3);
}

TEST(ToysRace, ARacerPushedIntoTheGapBesideTheBarFloorDropsThroughAndRespawns) {
    Race race(8);
    race.to_running();
    Racer& r = race.idle(3);
    // x 6.4 is in the gap: the 12 m floor ends at 6 and the side blocks begin at 7.5 - 0.7 = 6.8.
    r.respawn_at({6.4f, 0.3f, -90.0f});
    // Row 4 of the checkpoint table, which returns racers to z -84, ahead of the first bar at -88.
    r.checkpoint_idx = 4;
    const int falls = r.falls;
    for (int i = 0; i < 300 && r.falls == falls; ++i) race.h.step();
    ASSERT_EQ(r.falls, falls + 1);
    EXPECT_NEAR(r.global_position().z, -84.0f, 1.0f + 1e-3);
}

TEST(ToysRace, ARacerFallingThroughTheKeysRestartsBeforeTheFirstKey) {
    Race race(6);
    race.to_running();
    Racer& r = race.idle(1);
    r.checkpoint_idx = 3;  // past z -62
    // Already under the keys, as after one gave way.
    r.respawn_at({0.0f, -2.0f, -70.0f});
    const int falls = r.falls;
    for (int i = 0; i < 300 && r.falls == falls; ++i) race.h.step();
    ASSERT_EQ(r.falls, falls + 1);
    const glm::vec3 p = r.global_position();
    EXPECT_NEAR(p.z, -60.0f, 1.0f + 1e-3);
    // Even with the full metre of spread the racer lands at -61 at the furthest, still on the
    // floor before the keys.
    EXPECT_GT(p.z, -62.0f);
}

TEST(ToysRace, AKeySteppedOnFallsAndComesBack) {
    Race race(7);
    race.to_running();
    Racer& r = race.idle(2);
    // Just above the sixth key of the first lap, at -62.2 - 6.25 = -68.45, the z looked up below.
    // Keys lie 1.25 m apart, so the 1 cm tolerance there can match only this one.
    r.respawn_at({0.0f, 0.6f, -62.2f - 1.25f * 5.0f});
    FallingTile* key = nullptr;
    for (const auto& c : race.h.main->level()->children()) {
        auto* t = dynamic_cast<FallingTile*>(c.get());
        if (t && std::abs(t->global_position().z - (-68.45f)) < 0.01f) key = t;
    }
    ASSERT_NE(key, nullptr);
    bool fell = false;
    for (int i = 0; i < 120 && !fell; ++i) {
        race.h.step();
        fell = key->state == FallingTile::State::FALLEN;
    }
    EXPECT_TRUE(fell);
    // The racer is moved to the floor before the trains, so it is not on the key while the key has
    // its 300 steps to return.
    r.respawn_at({0.0f, 1.0f, -33.0f});
    for (int i = 0; i < 5 * 60; ++i) race.h.step();
    EXPECT_EQ(key->state, FallingTile::State::SOLID);
}

TEST(ToysRace, ARacerFinishesOnlyPastTheLineOnThePlatform) {
    Race race(3);
    // With the line at z -203, the first point is half a metre short of it and the second a metre
    // past it on the platform. The third is past it in z as well, but off to the side and below
    // the platform's top.
    course_test::expect_finishes_only_past_line(race, {0.0f, 4.0f, -202.5f}, {0.0f, 4.0f, -204.0f},
                                                {8.0f, 0.5f, -205.0f});
}

}  // namespace
