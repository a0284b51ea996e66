// Rounds through the land of sweets on the virtual clock: racers on its trampolines, its biscuit
// tiles and its finish platform. The eight-bot rounds are the level suite's.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/falling_tile.h"
#include "levels/courses/candy/level_candy.h"
#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelCandy::ID, [] { return make_level_candy(); }, seed) {}

    // The cast holds because the factory above makes only this level.
    LevelCandy& level() { return *static_cast<LevelCandy*>(h.main->level()); }
};

TEST(CandyRace, ATrampolineLaunchesALandingRacerUpAndTowardTheFinish) {
    Race race(4);
    race.to_running();
    Racer& r = race.idle(1);
    // Above the middle pad of the second row, falling onto it.
    r.respawn_at({0.0f, 2.0f, -21.0f});
    r.velocity = {0.0f, -3.0f, 0.0f};
    // Keeps the forward speed from the same step as the highest upward speed, because gravity eats
    // into the launch afterwards. Negative z is toward the finish.
    float top_vy = 0.0f, top_vz = 0.0f;
    for (int i = 0; i < 40; ++i) {
        race.h.step();
        if (r.velocity.y > top_vy) {
            top_vy = r.velocity.y;
            top_vz = r.velocity.z;
        }
    }
    EXPECT_NEAR(top_vy, 14.0f, 0.6f);
    EXPECT_LT(top_vz, -0.5f);
}

TEST(CandyRace, ABiscuitTileGivesWayAfterItsShakeTime) {
    struct Row {
        const char* what;
        size_t tile;
        float shake;
    };
    // Each lap has 24 tiles, so 29 is tile 5 of the second lap, at the same place in the grid.
    const Row rows[] = {{"first lap", 5, 0.62f}, {"second lap", 29, 0.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Race race(5);
        race.to_running();
        std::vector<FallingTile*> tiles;
        for (const auto& c : race.level().children()) {
            if (auto* t = dynamic_cast<FallingTile*>(c.get())) tiles.push_back(t);
        }
        ASSERT_EQ(tiles.size(), 48u);
        FallingTile& t = *tiles[row.tile];
        Racer& r = race.idle(2);
        r.respawn_at(t.global_position() + glm::vec3(0.0f, 0.6f, 0.0f));
        // -1 means not seen yet. The time is taken from the first shaking step to the fallen one,
        // so the drop onto the tile does not count. 0.62 s is about 37 steps, and the tolerance of
        // 0.04 s allows about two.
        int shaking = -1, fallen = -1;
        for (int i = 0; i < 90 && fallen < 0; ++i) {
            race.h.step();
            if (shaking < 0 && t.state == FallingTile::State::SHAKING) shaking = i;
            if (t.state == FallingTile::State::FALLEN) fallen = i;
        }
        ASSERT_GE(shaking, 0);
        ASSERT_GE(fallen, 0);
        EXPECT_NEAR(static_cast<float>(fallen - shaking) / 60.0f, row.shake, 0.04f);
    }
}

TEST(CandyRace, FallsReturnToTheirCheckpointsOnFloor) {
    // Each start point lies past an edge or over a gap. For example, x 3.6 is outside the bridge,
    // whose floor ends at x 3.
    const course_test::FallRow rows[] = {
        {"off the back of the start", 0, {0.0f, 0.5f, 5.5f}, {0, 1, -4}, 4.0f},
        {"between the pads", 1, {-1.8f, 0.5f, -18.25f}, {0, 1, -9}, 4.0f},
        {"at the biscuit tiles", 4, {0.0f, 0.5f, -76.6f}, {0, 1, -74}, 4.0f},
        {"off the lap's first bridge", 5, {3.6f, 0.5f, -105.0f}, {0, 1, -97}, 3.0f},
        {"off the finish platform", 11, {7.0f, 4.0f, -240.0f}, {0, 4, -231}, 4.0f},
    };
    course_test::expect_falls_return(LevelCandy::ID, [] { return make_level_candy(); }, rows, 6);
}

TEST(CandyRace, ARacerFinishesOnlyPastTheLineOnTheRaisedPlatform) {
    Race race(3);
    // The line is at z -237, so the two points lie half a metre before and after it, 1 m above the
    // platform.
    course_test::expect_finishes_only_past_line(race, {0.0f, 4.0f, -236.5f}, {0.0f, 4.0f, -237.5f});
}

}  // namespace
