// Rounds over the sewing table on the virtual clock: racers on its buttons, its zip fastener and
// its trampolines. The eight-bot rounds are the level suite's.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/cloth/level_cloth.h"
#include "levels/courses/course_race.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

// Fixes the level's id and factory, so a test picks only the seed; the base builds the whole
// round, and a test must call to_running() before it places a racer.
struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelCloth::ID, [] { return make_level_cloth(); }, seed) {}
};

TEST(ClothRace, ARacerOnTheZipIsCarriedBackTowardTheStart) {
    struct Row {
        float z, speed;
    };
    // One row for each lap's belt. The course runs toward -z, so a positive speed here means being
    // carried back.
    for (const Row& row : {Row{-81.0f, 4.0f}, Row{-161.0f, 4.6f}}) {
        SCOPED_TRACE(row.z);
        Race race(4);
        race.to_running();
        Racer& r = race.idle(1);
        r.respawn_at({0.0f, 0.5f, row.z});
        // Twenty steps let the racer drop onto the belt and pick up its speed before z0 is read.
        // The 30 measured steps are half a second, so 4 m/s shows as about 2 m.
        for (int i = 0; i < 20; ++i) race.h.step();
        const float z0 = r.global_position().z;
        for (int i = 0; i < 30; ++i) race.h.step();
        EXPECT_NEAR((r.global_position().z - z0) / 0.5f, row.speed, 0.5f);
    }
}

TEST(ClothRace, ARacerOnASpinningButtonIsCarriedRoundItsCentre) {
    Race race(5);
    race.to_running();
    Racer& r = race.idle(2);
    // 1.5 m to the +x side of the second button, which turns at +1 rad/s.
    r.respawn_at({-2.2f + 1.5f, 0.5f, -21.5f});
    for (int i = 0; i < 30; ++i) race.h.step();
    const glm::vec3 p = r.global_position();
    // Either direction of turn passes. Half a second at 1 rad/s moves the racer up to 1.5 *
    // sin(0.5), about 0.7 m in z, less what the drop costs.
    EXPECT_GT(std::abs(p.z + 21.5f), 0.3f);
    EXPECT_NEAR(std::hypot(p.x + 2.2f, p.z + 21.5f), 1.5f, 0.4f);
    EXPECT_NEAR(p.y, 0.0f, 0.3f);
}

TEST(ClothRace, FallsReturnToTheirCheckpointsOnFloor) {
    const course_test::FallRow rows[] = {
        {"off the back of the start", 0, {0.0f, 0.5f, 4.6f}, {0, 1, -4}, 4.0f},
        {"short of the finish quilt", 6, {0.0f, 0.5f, -177.0f}, {0, 1, -152}, 4.0f},
        {"off the finish quilt", 7, {7.5f, 4.0f, -190.0f}, {0, 4, -181}, 4.0f},
        {"off the scissors quilt", 2, {4.0f, 0.5f, -55.0f}, {0, 1, -44}, 3.5f},
    };
    // Each row gets a fresh round on seed 6, so no fall affects the next.
    course_test::expect_falls_return(LevelCloth::ID, [] { return make_level_cloth(); }, rows, 6);
}

TEST(ClothRace, ATrampolineThrowsALandingRacerHighEnoughForTheFinishQuilt) {
    Race race(7);
    race.to_running();
    Racer& r = race.idle(0);
    r.respawn_at({2.5f, 1.5f, -174.0f});
    r.velocity = {0.0f, -3.0f, 0.0f};
    float top_vy = 0.0f;
    for (int i = 0; i < 40; ++i) {
        race.h.step();
        // Keeps the peak, since the upward speed shrinks again after the throw; without a bounce
        // it would stay near 0.
        top_vy = std::max(top_vy, r.velocity.y);
    }
    EXPECT_NEAR(top_vy, 15.5f, 0.6f);
}

}  // namespace
