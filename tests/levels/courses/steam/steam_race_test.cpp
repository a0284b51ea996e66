// Rounds on the sky decks on the virtual clock: racers on its gondolas, at its vents, on its narrow
// propeller deck and at its finish. The eight-bot rounds are the level suite's.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/geyser.h"
#include "hazards/mover.h"
#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "levels/courses/steam/level_steam.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelSteam::ID, [] { return make_level_steam(); }, seed) {}
};

TEST(SteamRace, ARacerPastTheLineFinishesOnlyOnTheFinishDeck) {
    // The low one stands past the line but below 2 m.
    Race race(3);
    course_test::expect_finishes_only_past_line(race, {0.0f, 3.5f, -193.0f}, {0.0f, 3.5f, -195.0f},
                                                {0.0f, 1.5f, -195.0f});
}

// A racer who misses a gondola is back on the vent deck before it; on the 7 m propeller deck the
// ray-tested spread keeps every respawn on the planks.
TEST(SteamRace, AFallIsRespawnedOnTheDeckOfItsCheckpoint) {
    struct Row {
        int checkpoint;
        float spawn_z, half;
    };
    const Row rows[] = {{1, -14.0f, 6.0f}, {2, -56.0f, 3.5f}, {3, -86.0f, 6.0f}, {4, -128.0f, 3.5f}};
    for (const Row& row : rows) {
        course_test::expect_respawn_stays<Race>(row.checkpoint, {0.0f, -13.0f, row.spawn_z - 30.0f}, row.spawn_z, 0.0f,
                                                [&](glm::vec3 at) {
                                                    EXPECT_LE(std::abs(at.x), std::min(4.0f, row.half) + 1e-3f);
                                                });
    }
}

TEST(SteamRace, AGondolaCarriesAStandingRacerAcrossAtItsOwnSpeed) {
    for (float z : {-41.5f, -121.5f}) {
        SCOPED_TRACE(z);
        Race race(4);
        race.to_running();
        race.all_idle();
        Mover* m = race.first_at<Mover>(z);
        ASSERT_NE(m, nullptr);
        Racer& r = race.idle(0);
        r.respawn_at(m->global_position() + glm::vec3(0.0f, 0.3f, 0.0f));
        const int falls = r.falls;
        float fastest = 0.0f;
        for (int i = 0; i < 60 * 4; ++i) {
            const float x0 = r.global_position().x;
            race.h.step();
            const glm::vec3 now = r.global_position();
            EXPECT_LT(std::abs(now.x - m->global_position().x), 0.6f) << i;
            fastest = std::max(fastest, std::abs(now.x - x0) * 60.0f);
        }
        EXPECT_EQ(r.falls, falls);
        // At most 2.2 × 1.05 = 2.3 m/s in the first lap, 2.4 × 1.17 = 2.8 m/s in the second.
        EXPECT_NEAR(fastest, z > -100.0f ? 2.31f : 2.81f, 0.15f);
    }
}

TEST(SteamRace, AnEruptingSteamVentThrowsARacerUpAndBackWithoutFire) {
    Race race(8);
    race.to_running();
    race.all_idle();
    Geyser* g = race.first_at<Geyser>(-17.0f);
    ASSERT_NE(g, nullptr);
    const Geyser::Vent& v = g->vents[1];
    // Set its clock to just inside the vent's eruption.
    g->clock = v.period - v.phase - 0.5;
    while (g->clock < 0.0) g->clock += v.period;
    ASSERT_EQ(g->vent_phase(v, g->clock), Geyser::Phase::ERUPTING);
    Racer& r = race.idle(0);
    r.protect = 0.0f;
    r.respawn_at({v.x, 0.3f, -17.0f});
    r.protect = 0.0f;
    float up = 0.0f, back = 0.0f;
    for (int i = 0; i < 10; ++i) {
        race.h.step();
        if (r.velocity.y > up) {
            up = r.velocity.y;
            back = r.velocity.z;
        }
    }
    EXPECT_GT(up, 8.0f);
    EXPECT_GT(back, 1.5f);
    EXPECT_NE(r.fx, Racer::FX_FIRE);
}

}  // namespace
