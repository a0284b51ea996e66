/*
 * Builds the toy course on its own, without a round, and compares what stands in it with tables of
 * expected numbers. Each test makes its own Built, then reads the level's fields, collects nodes
 * by type with all() or probes floor heights with ground(). The course repeats one layout in two
 * laps 88 m apart along z, so several tables give the first lap and add -88 for the second. Nodes
 * are matched to table rows by index, so the tests also fix the order in which the level creates
 * its parts.
 */
#include "levels/courses/toys/level_toys.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/static_body.h"
#include "hazards/bouncer.h"
#include "hazards/falling_tile.h"
#include "hazards/sweeper.h"
#include "hazards/train.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"

namespace {

struct Built : level_test::BuiltLevel<LevelToys> {
    explicit Built(uint64_t seed = 7, bool decor_off = false)
        : BuiltLevel({.seed = seed, .decor_off = decor_off, .ground_bottom = -30.0f}) {}
};

TEST(LevelToys, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelToys& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "LUMEA DE JUCARIE");
    EXPECT_EQ(l.goal, "Trambuline, trenulete si pian!");
    EXPECT_EQ(l.record_key, "best_jucarii");
    EXPECT_FLOAT_EQ(LevelToys::LAP, 88.0f);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-203.0f));
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.wall_color, glm::vec4(0.95f, 0.55f, 0.3f, 1.0f));
    EXPECT_EQ(l.dust_color, glm::vec4(1.0f, 0.95f, 0.85f, 0.8f));
    EXPECT_TRUE(l.door_walls.empty());
    EXPECT_TRUE(l.paths.empty());
    EXPECT_FALSE(l.wp_by_dist);
    EXPECT_EQ(l.net_level(), Value(Value::Array{}));
}

TEST(LevelToys, DrawsNoRandomNumbersWhileBuilding) {
    Built a(11);
    // A generator seeded alike but never used gives the reference. One draw during the build would
    // move the level's generator a step on, and the two next numbers would differ.
    SceneTree fresh;
    fresh.rng().set_seed(11);
    EXPECT_EQ(a.tree.rng().next_u32(), fresh.rng().next_u32());
    EXPECT_TRUE(a.sent.empty());
}

TEST(LevelToys, HasTheTenCheckpointsOverSolidFloorAndTheEightSpawns) {
    Built b;
    // Each row pairs the z a racer has to pass with the point it comes back to. 999 lies behind
    // the whole course, so the first row holds from the start. Row 3 returns racers to z -60,
    // short of the first piano key, whose near edge is at -61.6.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}}, {-11.0f, {0, 1, -9}}, {-30.0f, {0, 1, -33}}, {-62.0f, {0, 1, -60}}, {-82.5f, {0, 1, -84}},
        {-99.0f, {0, 1, -97}}, {-118.0f, {0, 1, -121}}, {-150.0f, {0, 1, -148}}, {-170.5f, {0, 1, -172}},
        {-196.5f, {0, 4, -198}},
    };
    course_test::expect_checkpoint_rows(b, rows);
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    const float xs[] = {-4.5f, -1.5f, 1.5f, 4.5f};
    // The eight spawns form two rows of four: spawn 6 takes xs[2] = 1.5 and, being past the first
    // four, z -3.5.
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b.level->spawn_points[i], glm::vec3(xs[i % 4], 0.5f, i < 4 ? -1.0f : -3.5f));
    }
}

TEST(LevelToys, LaysTheTwentyEightWaypoints) {
    Built b;
    const course_test::LapPoint lap[] = {
        {-15.5f, 3, 0, 0}, {-21, 3, 0, 0}, {-26.5f, 3, 0, 0}, {-35, 4, 0, 0}, {-43, 4, 0, 0}, {-51, 4, 0, 0},
        {-59, 4, 0, 0}, {-66, 3, 0, 0}, {-76, 3, 0, 0}, {-86, 4, 0, 0}, {-92, 4, 0, 0}, {-99, 4, 0, 0},
    };
    const course_test::LapPoint finish[] = {{-190, 3, 0, 0.5f}, {-195, 3, 0, 2.5f}, {-212, 3, 0, 3}};
    // The start point comes once, the 12 lap points twice with the second set moved by -88, then
    // the 3 finish points: 1 + 24 + 3 = 28.
    course_test::expect_two_lap_waypoints(b, {-10, 3, 0, 0}, lap, -88.0f, finish);
    EXPECT_EQ(b.level->waypoints.size(), 28u);
}

TEST(LevelToys, PlacesEighteenTrampolinesInThreeRowsPerLap) {
    Built b;
    const auto pads = b.all<Bouncer>();
    ASSERT_EQ(pads.size(), 18u);
    const float rows[] = {-15.5f, -21.0f, -26.5f};
    const float xs[] = {-3.6f, 0.0f, 3.6f};
    // The order is lap, then row, then left to right. Pad 13 is in the second lap, row (13 % 9) /
    // 3 = 1 and column 13 % 3 = 1, so it lies at z -88 - 21 = -109 and x 0.
    for (size_t i = 0; i < pads.size(); ++i) {
        SCOPED_TRACE(i);
        const float o = i < 9 ? 0.0f : -88.0f;
        const glm::vec3 p = pads[i]->global_position();
        EXPECT_NEAR(p.z, o + rows[(i % 9) / 3], 1e-4);
        EXPECT_NEAR(p.x, xs[i % 3], 1e-5);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_FLOAT_EQ(pads[i]->power, 14.0f);
    }
}

TEST(LevelToys, RunsThreeTrainsPerLapLongerFasterAndSoonerInTheSecond) {
    Built b;
    const auto trains = b.all<Train>();
    ASSERT_EQ(trains.size(), 6u);
    struct Row {
        float z;
        int cars;
        float speed, period, phase, dir;
    };
    // The second lap's z values are the first's minus 88, with one car more, 1.5 more speed and a
    // period 0.3 shorter; phase and direction repeat.
    const Row rows[] = {{-39, 3, 9, 4.2f, 0, 1},       {-47, 4, 9, 4.7f, 1.3f, -1},     {-55, 3, 9, 5.2f, 2.6f, 1},
                        {-127, 4, 10.5f, 3.9f, 0, 1}, {-135, 5, 10.5f, 4.4f, 1.3f, -1}, {-143, 4, 10.5f, 4.9f, 2.6f, 1}};
    ASSERT_EQ(b.level->pendulums.size(), 6u);
    for (size_t i = 0; i < trains.size(); ++i) {
        SCOPED_TRACE(i);
        const Train& t = *trains[i];
        // The level lists its trains among the pendulums as well, in the order they were created.
        EXPECT_EQ(b.level->pendulums[i].get(), &t);
        EXPECT_NEAR(t.global_position().z, rows[i].z, 1e-4);
        EXPECT_EQ(t.cars, rows[i].cars);
        EXPECT_FLOAT_EQ(t.speed, rows[i].speed);
        EXPECT_FLOAT_EQ(t.span, 14.0f);
        EXPECT_NEAR(t.period, rows[i].period, 1e-5);
        EXPECT_NEAR(t.phase, rows[i].phase, 1e-5);
        EXPECT_FLOAT_EQ(t.dir, rows[i].dir);
    }
}

TEST(LevelToys, LaysSixteenPianoKeysPerLapThatShakeShorterInTheSecond) {
    Built b;
    const auto keys = b.all<FallingTile>();
    ASSERT_EQ(keys.size(), 32u);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        // Key 21 is the sixth of the second lap: k = 5, so its z is -88 - 62.2 - 6.25 = -156.45.
        // Keys 1.2 m deep laid every 1.25 m leave 5 cm between neighbours.
        const size_t k = i % 16;
        const float o = i < 16 ? 0.0f : -88.0f;
        const FallingTile& t = *keys[i];
        EXPECT_NEAR(t.global_position().z, o - 62.2f - 1.25f * static_cast<float>(k), 1e-4);
        EXPECT_EQ(t.size, glm::vec3(10.0f, 0.5f, 1.2f));
        EXPECT_NEAR(t.shake_time, i < 16 ? 0.8f : 0.68f, 1e-5);
        EXPECT_TRUE(t.respawn);
        EXPECT_EQ(t.color, k % 2 == 0 ? glm::vec4(0.98f, 0.98f, 0.96f, 1.0f) : glm::vec4(0.12f, 0.12f, 0.15f, 1.0f));
        EXPECT_EQ(t.warn_color, glm::vec4(1.0f, 0.8f, 0.3f, 1.0f));
    }
    // The rails stand beside the keys, 1 m high.
    EXPECT_NEAR(b.ground(5.6f, -72.0f).value_or(-99.0f), 1.0f, 0.01f);
    // -99 is far from the heights checked here, so a spot without floor fails the comparison
    // instead of reading an empty optional.
    EXPECT_NEAR(b.ground(-5.6f, -160.0f).value_or(-99.0f), 1.0f, 0.01f);
}

TEST(LevelToys, TurnsTwoBarsPerLapTwelvePercentFasterInTheSecond) {
    Built b;
    const auto bars = b.all<Sweeper>();
    ASSERT_EQ(bars.size(), 4u);
    ASSERT_EQ(b.level->sweepers.size(), 4u);
    const float zs[] = {-88.0f, -95.5f, -176.0f, -183.5f};
    // The sign is the turning direction and survives the speed-up: -1.8 x 1.12 = -2.016.
    const float speeds[] = {1.5f, -1.8f, 1.68f, -2.016f};
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bars[i]->global_position().z, zs[i], 1e-4);
        EXPECT_NEAR(bars[i]->speed, speeds[i], 1e-5);
        EXPECT_FLOAT_EQ(bars[i]->arm_len, 5.0f);
        EXPECT_FLOAT_EQ(bars[i]->height, 0.65f);
        EXPECT_TRUE(bars[i]->with_post);
    }
}

TEST(LevelToys, Stands116SideBlocksWithOneMergedMesh) {
    Built b;
    ASSERT_EQ(b.level->_blocks.size(), 116u);
    size_t bodies = 0;
    // Bodies are picked by name, because other static bodies may stand in the tree too.
    for (const auto* s : b.all<StaticBody>()) bodies += s->name() == "toy_block" ? 1 : 0;
    EXPECT_EQ(bodies, 116u);
    // The start's first pair at z 3, the first lap's train pairs from -30, its bar pairs from -83.
    const auto& k = b.level->_blocks;
    // Blocks come in pairs, left then right at the same z. The start has 8 pairs (0 to 15), the
    // first lap's trains 16 (16 to 47) and its bars 9 (48 to 65). The second lap adds 25 more
    // pairs from 66 on, moved by -88: -30 becomes -118. That makes 16 + 50 + 50 = 116.
    EXPECT_EQ(k[0].center, glm::vec3(-7.5f, 0.7f, 3.0f));
    EXPECT_EQ(k[1].center, glm::vec3(7.5f, 0.7f, 3.0f));
    EXPECT_EQ(k[0].size, glm::vec3(1.4f, 1.4f, 1.9f));
    EXPECT_EQ(k[0].color, LevelToys::TOY[0]);
    EXPECT_EQ(k[1].color, LevelToys::TOY[1]);
    EXPECT_EQ(k[15].center.z, -11.0f);
    EXPECT_EQ(k[16].center.z, -30.0f);
    EXPECT_EQ(k[47].center.z, -60.0f);
    EXPECT_EQ(k[48].center.z, -83.0f);
    EXPECT_EQ(k[65].center.z, -99.0f);
    EXPECT_EQ(k[66].center.z, -118.0f);
    EXPECT_EQ(k[115].center.z, -187.0f);
    EXPECT_NEAR(b.ground(7.5f, -44.0f).value_or(-99.0f), 1.4f, 0.01f);
    // Between the 12 m floors and the blocks lies an open gap.
    EXPECT_FALSE(b.ground(6.4f, -90.0f, 0.5f).has_value());
}

TEST(LevelToys, BuildsTheSameHazardsAndBlocksWithoutScenery) {
    Built with(7, false);
    Built without(7, true);
    // Both builds share a seed and differ only in scenery. A peer that skips the scenery must
    // still have the same synced nodes and state values, or states exchanged between the two would
    // not line up.
    EXPECT_EQ(with.level->net_node_count(), without.level->net_node_count());
    EXPECT_EQ(with.level->_blocks.size(), without.level->_blocks.size());
    EXPECT_EQ(with.level->net_state(), without.level->net_state());
}

TEST(LevelToys, FinishesOnARaisedPlatformBehindAYellowRamp) {
    Built b;
    // This probe lands on the ramp's slope, hence the wider tolerance; the next one hits the flat
    // platform.
    EXPECT_NEAR(b.ground(0.0f, -192.0f).value_or(-99.0f), 1.5f, 0.1f);
    EXPECT_NEAR(b.ground(0.0f, -203.0f).value_or(-99.0f), 3.0f, 0.01f);
    EXPECT_NEAR(b.ground(0.0f, -216.5f).value_or(-99.0f), 6.0f, 0.01f);
    // No floor under the trampolines, and none behind the start.
    EXPECT_FALSE(b.ground(0.0f, -13.0f, 0.5f).has_value());
    EXPECT_FALSE(b.ground(0.0f, 4.5f, 0.5f).has_value());
}

}  // namespace
