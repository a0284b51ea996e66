/*
 * Builds the crystal course through the BuiltLevel fixture and compares the finished level with
 * literal numbers: fields, checkpoints, waypoints, floor heights found by probing at an x and z,
 * and the place and timing of each hazard. Hazards are collected in build order, so a plain index
 * gives lap, row and column, and reordering the build breaks these tests even when the course
 * looks the same. Other tests compare builds of one seed, with and without decor and as host or
 * not, because peers must arrive at the same hazards from the seed.
 */
#include "levels/courses/crystal/level_crystal.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/falling_tile.h"
#include "hazards/geyser.h"
#include "hazards/mover.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

const glm::vec4 PINK{1.0f, 0.5f, 0.85f, 1.0f};

// The arguments are positional: Built(11, false, true) is a build with seed 11 that is not the
// host and has its decor off.
struct Built : level_test::BuiltLevel<LevelCrystal> {
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false)
        : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .ground_bottom = -11.0f}) {}
};

// Flattens the vents to period, phase, period, phase in child order. Seven rows of four vents give
// 56 numbers, so two equal lists mean the same timings in the same places.
std::vector<float> vent_numbers(LevelCrystal& l) {
    std::vector<float> out;
    for (const auto& c : l.children()) {
        if (const auto* g = dynamic_cast<const Geyser*>(c.get())) {
            for (const Geyser::Vent& v : g->vents) {
                out.push_back(v.period);
                out.push_back(v.phase);
            }
        }
    }
    return out;
}

TEST(LevelCrystal, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelCrystal& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "METROPOLA DE CRISTAL");
    EXPECT_EQ(l.goal, "Dale care crapa si tepi!");
    EXPECT_EQ(l.record_key, "best_cristal");
    EXPECT_FLOAT_EQ(LevelCrystal::FINISH_Z, -196.0f);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-196.0f));
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.respawn_spread, glm::vec2(4.0f, 1.0f));
    EXPECT_EQ(l.wall_color, glm::vec4(0.62f, 0.56f, 0.92f, 1.0f));
    EXPECT_EQ(l.dust_color, glm::vec4(0.9f, 0.85f, 1.0f, 0.8f));
}

TEST(LevelCrystal, HasTheEightCheckpointsOverSolidFloorAndTheEightSpawns) {
    Built b;
    // The last number of a row fits the half width of the floor at the spawn: 2.4 at z -65.5,
    // where a probe at x 2.6 finds nothing, and 2.9 at z -84, where 3.1 finds nothing. The course
    // runs toward negative z, so a trigger of 999 lies before all of it.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}, 4}, {-12.0f, {0, 1, -10}, 4}, {-39.0f, {0, 1, -40}, 4}, {-64.5f, {0, 1, -65.5f}, 2.4f},
        {-86.0f, {0, 1, -84}, 2.9f}, {-113.0f, {0, 1, -114}, 4}, {-138.5f, {0, 1, -139.5f}, 2.4f},
        {-168.5f, {0, 4, -170}, 4},
    };
    course_test::expect_checkpoint_rows(b, rows);
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    // The narrow bridge and landing leave floor only for part of the spread.
    EXPECT_FALSE(b.ground(2.6f, -65.5f).has_value());
    EXPECT_FALSE(b.ground(3.1f, -84.0f).has_value());
}

TEST(LevelCrystal, LaysTheWaypointsOfBothLapsAndTheFinish) {
    Built b;
    // Each point is z, spread, x and y. The lap is written once and the helper gets -74 as the
    // step between laps, so the point at -16 has its twin at -90.
    const course_test::LapPoint lap[] = {
        {-16, 4, 0, 0}, {-24, 4, 0, 0}, {-32, 4, 0, 0}, {-36, 4, 0, 0}, {-41, 4, 0, 0}, {-48, 4, 0, 0}, {-55, 4, 0, 0},
        {-62, 4, 0, 0}, {-66, 1.5f, 0, 0}, {-71, 3, 2.5f, 0}, {-77, 3, -2.5f, 0}, {-80, 1.5f, 0, 0}, {-84, 2, 0, 0},
    };
    const course_test::LapPoint finish[] = {{-163, 3, 0, 1}, {-174, 3, 0, 3}, {-201, 3, 0, 3}};
    course_test::expect_two_lap_waypoints(b, {-10, 3, 0, 0}, lap, -74.0f, finish);
}

TEST(LevelCrystal, LaysEightRowsOfBreakingTilesALapWithShiftedColours) {
    Built b;
    const auto tiles = b.all<FallingTile>();
    ASSERT_EQ(tiles.size(), 64u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        const FallingTile& t = *tiles[i];
        // Splits the index into row, column and lap. Tile 37 gives r 1, c 1 and h 1, so it must
        // lie at x -1.5 and z -74 - 13.6 - 3 = -90.6.
        const int r = static_cast<int>(i % 32) / 4, c = static_cast<int>(i % 4), h = i < 32 ? 0 : 1;
        EXPECT_NEAR(t.global_position().x, -4.5f + 3.0f * c, 1e-4);
        EXPECT_NEAR(t.global_position().z, -74.0f * h - 13.6f - 3.0f * r, 1e-4);
        EXPECT_NEAR(t.shake_time, h == 0 ? 0.62f : 0.5f, 1e-5);
        EXPECT_EQ(t.warn_color, glm::vec4(1.0f));
        EXPECT_EQ(t.mat()->shading, Material::Shading::UNSHADED);
        // Only neighbours within a row are compared; without the guard, column 0 would be held
        // against the last tile of the row before.
        if (c > 0) {
            EXPECT_NE(t.color, tiles[i - 1]->color);
        }
    }
    EXPECT_EQ(tiles[32]->color, tiles[1]->color);  // lap 1 shifts the pattern by one
    // The 2.15 m jump from the last row onto the vent platform.
    EXPECT_FALSE(b.ground(0.0f, -37.0f).has_value());
    // A missing floor becomes -99, far from any expected height, so a miss fails the check instead
    // of reading an empty optional.
    EXPECT_NEAR(b.ground(0.0f, -38.3f).value_or(-99.0f), 0.0f, 1e-3);
}

TEST(LevelCrystal, SetsThreeThenFourRowsOfSteamVentsWhoseTimingsDoNotDependOnTheDecor) {
    // The second build differs in both host flag and decor. If scenery took random numbers before
    // the vents, the two lists compared below would drift apart.
    Built b(11), bare(11, false, true);
    const auto rows = b.all<Geyser>();
    const float zs[] = {-44, -51, -58, -117, -122.5f, -128, -133.5f};
    ASSERT_EQ(rows.size(), std::size(zs));
    ASSERT_EQ(b.level->pendulums.size(), std::size(zs));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Geyser& g = *rows[i];
        // Pointer identity: the level's pendulum list must hold these same nodes in build order,
        // not just as many of them.
        EXPECT_EQ(b.level->pendulums[i].get(), &g);
        EXPECT_NEAR(g.global_position().z, zs[i], 1e-4);
        EXPECT_TRUE(g.steam);
        EXPECT_EQ(g.hot, PINK);
        ASSERT_EQ(g.vents.size(), 4u);
        for (const Geyser::Vent& v : g.vents) {
            // The first three rows belong to lap 0. The four of lap 1 have shorter periods, 3.3 to
            // 4.2 against 3.5 to 4.5.
            EXPECT_GE(v.period, i < 3 ? 3.5f : 3.3f);
            EXPECT_LE(v.period, i < 3 ? 4.5f : 4.2f);
            EXPECT_GE(v.phase, 0.0f);
            EXPECT_LE(v.phase, 3.0f);
        }
    }
    EXPECT_EQ(vent_numbers(*b.level), vent_numbers(*bare.level));
    // The temporary Built lives until the end of the full expression, so its level is still valid
    // while vent_numbers reads it.
    EXPECT_NE(vent_numbers(*b.level), vent_numbers(*Built(12).level));
}

TEST(LevelCrystal, SpinsAGlowingDiscUnderABeamThatStopsShortOfItsRim) {
    Built b;
    const auto discs = b.all<Mover>();
    const auto beams = b.all<Sweeper>();
    ASSERT_EQ(discs.size(), 2u);
    ASSERT_EQ(beams.size(), 2u);
    ASSERT_EQ(b.level->sweepers.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The discs are one lap apart: -73.5, then -147.5.
        const float zc = -73.5f - 74.0f * static_cast<float>(i);
        EXPECT_NEAR(discs[i]->global_position().z, zc, 1e-4);
        EXPECT_FLOAT_EQ(discs[i]->radius(), 6.5f);
        EXPECT_NEAR(discs[i]->speed, i == 0 ? 0.34f : -0.42f, 1e-5);
        EXPECT_EQ(discs[i]->mesh.get()->material()->shading, Material::Shading::UNSHADED);
        const Sweeper& s = *beams[i];
        EXPECT_EQ(b.level->sweepers[i].get(), &s);
        EXPECT_NEAR(s.global_position().z, zc, 1e-4);
        // With a disc radius of 6.5 this leaves a ring 1.1 wide at the rim that the beam does not
        // reach.
        EXPECT_FLOAT_EQ(s.arm_len, 5.4f);
        EXPECT_NEAR(s.speed, i == 0 ? -1.3f : -1.55f, 1e-5);
        EXPECT_NEAR(s.angle(), i == 0 ? 0.0f : 1.5f, 1e-5);
        EXPECT_FLOAT_EQ(s.knock_force, 7.0f);
        EXPECT_TRUE(s.with_post);
        EXPECT_NEAR(b.ground(0.0f, zc).value_or(-99.0f), 1.0f, 1e-3);  // the post
        EXPECT_NEAR(b.ground(6.3f, zc).value_or(-99.0f), 0.0f, 1e-3);
        EXPECT_FALSE(b.ground(6.8f, zc).has_value());
    }
    // In lap 0 disc and beam turn opposite ways, in lap 1 the same way.
    EXPECT_LT(discs[0]->speed * beams[0]->speed, 0.0f);
    // The signs carry the meaning: 0.34 * -1.3 is negative, while -0.42 * -1.55 is positive.
    EXPECT_GT(discs[1]->speed * beams[1]->speed, 0.0f);
}

TEST(LevelCrystal, RaisesTheFinishPlatformBehindARamp) {
    Built b;
    // Halfway up the ramp, where the floor slopes, so the tolerance is wider than on the flat
    // platform.
    EXPECT_NEAR(b.ground(0.0f, -164.0f).value_or(-99.0f), 1.5f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -180.0f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(5.9f, -196.0f).value_or(-99.0f), 3.0f, 1e-3);
    // Just outside the platform's floor the probe meets a border one metre higher than the
    // platform.
    EXPECT_NEAR(b.ground(6.25f, -190.0f).value_or(-99.0f), 4.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, -204.5f).value_or(-99.0f), 6.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, 4.25f).value_or(-99.0f), 3.0f, 1e-3);
    // No backdrop: only the drop below.
    EXPECT_FALSE(b.ground(0.0f, -205.2f).has_value());
}

TEST(LevelCrystal, TwoBuildsWithOneSeedGiveTheSameNetworkNodesAndHostileNumbersAreDropped) {
    // 64 tiles, 7 vent rows, 2 discs and 2 beams make 75 network nodes. A new networked hazard has
    // to be added to this sum.
    course_test::expect_client_mirrors_the_host<Built>(64 + 7 + 2 + 2);
}

}  // namespace
