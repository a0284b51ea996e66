// Rounds through the crystal city on the virtual clock: racers on its tiles, its narrow bridges and
// its finish platform. The eight-bot rounds are the level suite's.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/falling_tile.h"
#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "levels/courses/crystal/level_crystal.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

// As a template argument or on its own, this type needs nothing but a seed; level id and factory
// are fixed here.
struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelCrystal::ID, [] { return make_level_crystal(); }, seed) {}
};

TEST(CrystalRace, RespawnsOnTheNarrowBridgeAndLandingLandOnFloor) {
    struct Row {
        const char* what;
        int checkpoint;
        glm::vec3 from;
        glm::vec3 spawn;
        float half_width;
    };
    const Row rows[] = {
        {"the disc's bridge", 3, {7.5f, 0.5f, -73.5f}, {0, 1, -65.5f}, 2.5f},
        {"the second lap's first checkpoint", 4, {0.0f, 0.5f, -97.0f}, {0, 1, -84}, 3.0f},
        {"through the first tiles", 1, {0.0f, 0.5f, -37.0f}, {0, 1, -10}, 6.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row must hold on three seeds, each in a fresh round.
        for (uint32_t seed : {6u, 7u, 8u}) {
            Race race(seed);
            race.to_running();
            Racer& r = race.idle(3);
            r.checkpoint_idx = row.checkpoint;
            r.respawn_at(row.from);
            // Read after the placement, so only the fall still to come is counted. The loop stops
            // on the step of that fall, or after 300 steps (5 s), so the position read next is
            // where the racer came back.
            const int falls = r.falls;
            for (int i = 0; i < 300 && r.falls == falls; ++i) race.h.step();
            ASSERT_EQ(r.falls, falls + 1);
            const glm::vec3 p = r.global_position();
            EXPECT_NEAR(p.z, row.spawn.z, 1.0f + 1e-3);
            EXPECT_LE(std::abs(p.x), row.half_width);
            // Half a second more shows that the racer really has floor under it: a spawn beside
            // the bridge would raise falls a second time.
            for (int i = 0; i < 30; ++i) race.h.step();
            EXPECT_TRUE(r.is_on_floor());
            EXPECT_EQ(r.falls, falls + 1);
        }
    }
}

TEST(CrystalRace, ATileDropsAfterItsShakeAndIsSolidAgainLater) {
    Race race(5);
    race.to_running();
    std::vector<FallingTile*> tiles;
    for (const auto& c : race.h.main->level()->children()) {
        if (auto* t = dynamic_cast<FallingTile*>(c.get())) tiles.push_back(t);
    }
    // The exact count also guarantees that index 9 exists.
    ASSERT_EQ(tiles.size(), 64u);
    FallingTile& t = *tiles[9];
    Racer& r = race.idle(2);
    r.respawn_at(t.global_position() + glm::vec3(0.0f, 0.6f, 0.0f));
    // Each holds the first step at which its state was seen, with -1 for not yet.
    int shaking = -1, fallen = -1, back = -1;
    for (int i = 0; i < 60 * 6 && back < 0; ++i) {
        race.h.step();
        if (shaking < 0 && t.state == FallingTile::State::SHAKING) shaking = i;
        if (fallen < 0 && t.state == FallingTile::State::FALLEN) fallen = i;
        // A tile starts out solid, so this state counts as a return only once the fall has been
        // seen. Shake and absence take about 4.1 s together, which fits in the loop's 6 s.
        if (fallen >= 0 && t.state == FallingTile::State::SOLID) back = i;
    }
    ASSERT_GE(shaking, 0);
    ASSERT_GE(fallen, 0);
    ASSERT_GE(back, 0);
    // At 60 steps a second 0.62 s is about 37 steps, and the tolerance allows some two steps
    // either way.
    EXPECT_NEAR(static_cast<float>(fallen - shaking) / 60.0f, 0.62f, 0.04f);
    EXPECT_NEAR(static_cast<float>(back - fallen) / 60.0f, 3.5f, 0.05f);
}

TEST(CrystalRace, ARacerFinishesOnlyPastTheLineOnTheRaisedPlatform) {
    Race race(3);
    // The helper brings the round to running itself. The two places differ only in z, half a metre
    // to either side of -196, so crossing the line alone decides.
    course_test::expect_finishes_only_past_line(race, {0.0f, 4.0f, -195.5f}, {0.0f, 4.0f, -196.5f});
}

}  // namespace
