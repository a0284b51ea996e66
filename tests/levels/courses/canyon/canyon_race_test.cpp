// Whole rounds on the canyon with eight course bots on the virtual clock.
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/canyon/level_canyon.h"
#include "levels/courses/course_race.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelCanyon::ID, [] { return std::make_unique<LevelCanyon>(); }, seed) {}
};

TEST(CanyonRace, TheExtrasAddPadsOnlyNoPickupsAndNoLowGates) {
    Race race(6);
    bool pad = false;
    for (const auto& p : race.extras.placed()) {
        EXPECT_EQ(p.kind, CourseExtras::Kind::PAD);
        pad = pad || p.kind == CourseExtras::Kind::PAD;
    }
    EXPECT_TRUE(pad);
}

TEST(CanyonRace, AFallIntoTheLavaRespawnsBurningAtTheCheckpoint) {
    struct Row {
        int checkpoint;
        glm::vec3 fall_at;
        float spawn_z, spawn_y;
    };
    // Off the axe walkway; from lap 1's slope; from the finish platform.
    const Row rows[] = {{3, {3.0f, -3.1f, -100.0f}, -90.0f, 7.0f},
                        {5, {0.0f, -3.1f, -160.0f}, -139.0f, 7.0f},
                        {10, {0.0f, -3.1f, -285.0f}, -267.0f, 13.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.checkpoint);
        Race race(5);
        race.to_running();
        Racer& r = *race.h.main->racers().front();
        r.checkpoint_idx = row.checkpoint;
        r.respawn_at(row.fall_at);
        race.h.step();
        EXPECT_NEAR(r.global_position().z, row.spawn_z, 1.5f);
        EXPECT_GT(r.global_position().y, row.spawn_y - 1.0f);
        EXPECT_EQ(r.fx, Racer::FX_FIRE);
        EXPECT_NEAR(r.fx_t, 1.5f, 0.05f);
        EXPECT_GT(r.protect, 0.0f);
    }
}

TEST(CanyonRace, AnIdleRespawnedRacerIsNotRunBackIntoTheLava) {
    Race race(8);
    race.to_running();
    Racer& r = *race.h.main->racers().front();
    // No brain: the stick stays released, as with an idle player.
    r.brain = nullptr;
    r.move_input = glm::vec2(0.0f);
    r.checkpoint_idx = 4;  // the spawn on the walkway just before the stepping rocks
    r.respawn_at({0.0f, -3.1f, -118.0f});
    race.h.step();
    const glm::vec3 at = r.global_position();
    ASSERT_EQ(r.fx, Racer::FX_FIRE);
    race.h.run_until([&] { return r.protect <= 0.0f; }, 120);
    EXPECT_LT(glm::length(glm::vec2(r.global_position().x - at.x, r.global_position().z - at.z)), 0.3f);
    EXPECT_GT(r.global_position().y, 5.5f);
    EXPECT_EQ(r.falls, 2);
}

}  // namespace
