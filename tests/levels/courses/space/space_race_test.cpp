// Rounds on the space station on the virtual clock: respawns on its narrow decks. The eight-bot
// rounds are the level suite's.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "levels/courses/course_race.h"
#include "levels/courses/space/level_space.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelSpace::ID, [] { return make_level_space(); }, seed) {}
};

TEST(SpaceRace, TheExtrasIncludePickupsPadsAndAtMostTwoLowGates) {
    Race race(6);
    int pickups = 0, gates = 0;
    for (const auto& p : race.extras.placed()) {
        pickups += p.kind == CourseExtras::Kind::PICKUP ? 1 : 0;
        gates += p.kind == CourseExtras::Kind::GATE ? 1 : 0;
    }
    EXPECT_GT(pickups, 0);
    EXPECT_LE(gates, 2);
}

TEST(SpaceRace, ARacerWhoFallsIsRespawnedOnTheDeckOfItsCheckpoint) {
    struct Row {
        int checkpoint;
        float spawn_z;
    };
    // The narrow floating decks of both laps, the sweeper deck, the door deck before the pads.
    const Row rows[] = {{1, -17.0f}, {2, -68.0f}, {4, -123.0f}, {5, -174.0f}, {7, -222.0f}};
    for (const Row& row : rows) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << row.checkpoint << " seed " << seed);
            Race race(seed);
            race.to_running();
            Racer& r = *race.h.main->racers().front();
            r.brain = nullptr;
            r.move_input = glm::vec2(0.0f);
            r.checkpoint_idx = row.checkpoint;
            r.respawn_at({0.0f, -14.5f, row.spawn_z - 6.0f});
            race.h.step();
            const glm::vec3 at = r.global_position();
            EXPECT_NEAR(at.z, row.spawn_z, 1.05f);
            const int falls = r.falls;
            EXPECT_GE(falls, 1);
            const auto floor = race.h.main->services().physics->ray(at, at - glm::vec3(0.0f, 3.0f, 0.0f), LAYER_WORLD);
            ASSERT_TRUE(floor.has_value());
            EXPECT_NEAR(floor->point.y, 0.0f, 0.6f);
            // It stays up there: the floor holds it through the protection.
            race.h.run_until([&] { return r.protect <= 0.0f; }, 120);
            EXPECT_GT(r.global_position().y, -0.5f);
            EXPECT_EQ(r.falls, falls);
        }
    }
}

TEST(SpaceRace, LowGravityHoldsAJumpUpLongerAndHigher) {
    Race race(3);
    race.to_running();
    Racer& r = *race.h.main->racers().front();
    r.brain = nullptr;
    r.move_input = glm::vec2(0.0f);
    race.h.run_until([&] { return r.is_on_floor(); }, 60);
    const float y0 = r.global_position().y;
    r.velocity.y = 11.0f;
    race.h.step();
    float top = y0;
    int steps = 0;
    while (steps < 200) {
        race.h.step();
        ++steps;
        top = std::max(top, r.global_position().y);
        if (r.is_on_floor() && r.velocity.y <= 0.0f) break;
    }
    // 11 m/s at 17.6 m/s^2 rises about 3.4 m and stays about 1.25 s up; at 32 m/s^2, 1.9 m and 0.69 s.
    EXPECT_GT(top - y0, 2.8f);
    EXPECT_GT(steps, 60);
}

}  // namespace
