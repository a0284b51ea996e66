// Rounds over the floating islands on the virtual clock: racers on its moving islands, its
// trampolines, its narrow islands and its finish. The eight-bot rounds are the level suite's.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/mover.h"
#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "levels/courses/islands/level_islands.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelIslands::ID, [] { return make_level_islands(); }, seed) {}

    // The level's moving island whose home lies at z.
    Mover* mover_at(float z) {
        return first<Mover>([z](const Mover& m) { return std::abs(m.home().z - z) < 0.01f; });
    }
};

TEST(IslandsRace, ARacerFinishesOnlyPastTheLineAndHigherThanTwoMetres) {
    // The low one stands past the line but below 2 m, off the island.
    Race race(3);
    course_test::expect_finishes_only_past_line(race, {0.0f, 6.5f, -215.0f}, {0.0f, 6.5f, -217.0f},
                                                {0.0f, 1.5f, -217.0f});
}

// The default spread of ±4 m across would put a respawn beside the narrow islands; the spot is
// ray tested, so every respawn lands on the checkpoint's island and stays there.
TEST(IslandsRace, ARespawnOnANarrowIslandLandsOnItAndStays) {
    struct Row {
        int checkpoint;
        float spawn_z, top, r;
    };
    const Row rows[] = {{2, -43.0f, 0.0f, 4.2f},   {4, -82.0f, 3.0f, 3.0f}, {5, -100.0f, 3.0f, 3.0f},
                        {6, -135.0f, 3.0f, 4.2f},  {8, -178.5f, 6.0f, 2.0f}};
    const float centres[] = {-45.0f, -82.0f, -100.0f, -137.0f, -178.5f};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        course_test::expect_respawn_stays<Race>(row.checkpoint, {9.0f, -13.0f, row.spawn_z}, row.spawn_z, row.top,
                                                [&](glm::vec3 at) {
                                                    EXPECT_LE(std::hypot(at.x, at.z - centres[i]), row.r);
                                                });
    }
}

TEST(IslandsRace, AFallBackwardOffTheStartIslandGoesBackToTheStart) {
    Race race(5);
    race.to_running();
    Racer& r = race.idle(1);
    r.respawn_at({0.0f, 0.5f, 6.0f});  // behind the island, over the void
    const int falls = r.falls;
    race.h.run_until([&] { return r.falls > falls; }, 300);
    ASSERT_EQ(r.falls, falls + 1);
    EXPECT_NEAR(r.global_position().z, -4.0f, 1.0f + 1e-3f);
    EXPECT_LE(std::abs(r.global_position().x), 4.0f + 1e-3f);
}

TEST(IslandsRace, ASlidingIslandCarriesAStandingRacerSidewaysAndABobbingOneDoesNot) {
    struct Row {
        const char* what;
        float z;
        bool slides;
    };
    for (const Row& row : {Row{"slider", -68.5f, true}, Row{"second lap slider", -160.5f, true},
                           Row{"bobbing", -15.5f, false}}) {
        SCOPED_TRACE(row.what);
        Race race(4);
        race.to_running();
        race.all_idle();
        Mover* m = race.mover_at(row.z);
        ASSERT_NE(m, nullptr);
        Racer& r = race.idle(0);
        const glm::vec3 p = m->global_position();
        r.respawn_at(p + glm::vec3(0.0f, 0.3f, 0.0f));
        const int falls = r.falls;
        float spread = 0.0f;
        for (int i = 0; i < 60 * 3; ++i) {
            race.h.step();
            const glm::vec3 now = r.global_position();
            const glm::vec3 under = m->global_position();
            // It keeps standing on the island wherever it goes.
            EXPECT_LT(std::hypot(now.x - under.x, now.z - under.z), 0.6f) << i;
            spread = std::max(spread, std::abs(now.x - p.x));
        }
        EXPECT_EQ(r.falls, falls);
        if (row.slides) {
            EXPECT_GT(spread, 1.5f);
        } else {
            EXPECT_LT(spread, 0.05f);
            EXPECT_LT(std::abs(r.global_position().z - p.z), 0.05f);
        }
    }
}

TEST(IslandsRace, ATrampolineThrowsARacerFourAndAHalfMetresUpAndOnward) {
    Race race(6);
    race.to_running();
    race.all_idle();
    Racer& r = race.idle(2);
    r.respawn_at({1.8f, 0.6f, -47.0f});
    float top = 0.0f;
    float up = 0.0f;
    float on = 0.0f;
    for (int i = 0; i < 60; ++i) {
        race.h.step();
        top = std::max(top, r.global_position().y);
        if (r.velocity.y > up) {
            up = r.velocity.y;
            on = r.velocity.z;
        }
    }
    // 17 m/s up under 32 m/s²: 17² / 64 = 4.5 m above the pad, pushed on toward -z.
    EXPECT_NEAR(up, 17.0f, 0.6f);
    EXPECT_GT(top, 4.4f);
    EXPECT_LT(top, 5.2f);
    EXPECT_LT(on, -1.0f);
}

}  // namespace
