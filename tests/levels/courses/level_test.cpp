/*
 * Builds the basic race course on its own, with no round running, and compares the result with
 * tables of expected numbers. The course runs from the start near z = 0 toward negative z, so a
 * smaller z means further along. Fields of the built level are read directly, while the solid
 * floor is probed through `ground`, which gives a height or nothing where there is no floor. Each
 * test makes its own `Built`, so no state passes from one test to the next.
 */
#include "levels/courses/level.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/conveyor.h"
#include "hazards/door_wall.h"
#include "hazards/falling_tile.h"
#include "hazards/pendulum.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/course_bot/bot_brain.h"

namespace {

constexpr glm::vec4 C_PAD{0.22f, 0.42f, 0.88f, 1.0f};  // blue, also the wall colour

// The basic race built on its own: a collision world, the tree and the global generator.
struct Built : level_test::BuiltLevel<Level> {
    explicit Built(uint64_t seed = 7) : BuiltLevel({.seed = seed, .ground_top = 20.0f}) {}
};

TEST(Level, HasTheThirteenCheckpointsOfTheCourse) {
    Built b;
    struct Row {
        float trigger, spawn;
    };
    // The first trigger, 999, lies far behind the start grid. Spawns sit up to 2 m past their
    // trigger in most rows, but rows 1, 8 and 9 put them 1 to 2 m before it, so a spawn cannot be
    // derived from its trigger.
    const Row rows[] = {{999.0f, -4.0f},     {-56.0f, -55.0f},    {-96.0f, -97.0f},    {-122.5f, -123.0f},
                        {-145.0f, -147.0f},  {-165.0f, -166.0f},  {-195.0f, -196.0f},  {-216.8f, -218.8f},
                        {-253.8f, -252.8f},  {-300.3f, -298.3f},  {-329.2f, -331.2f},  {-349.2f, -350.2f},
                        {-379.4f, -381.4f}};
    // Stops the test on a wrong count, since the loop below would otherwise index past the end of
    // the checkpoints.
    ASSERT_EQ(b.level->checkpoints.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Checkpoint& c = b.level->checkpoints[i];
        EXPECT_NEAR(c.trigger_z, rows[i].trigger, 1e-3);
        EXPECT_NEAR(c.spawn.z, rows[i].spawn, 1e-3);
        EXPECT_EQ(c.spawn.x, 0.0f);
        EXPECT_EQ(c.spawn.y, 1.0f);
        // Every spawn stands over solid floor.
        EXPECT_TRUE(b.ground(c.spawn.x, c.spawn.z).has_value());
    }
}

TEST(Level, LaysSixtyWaypointsInCourseOrder) {
    Built b;
    const auto& w = b.level->waypoints;
    ASSERT_EQ(w.size(), 60u);
    // The order is strict: two waypoints at the same z fail too.
    for (size_t i = 1; i < w.size(); ++i) EXPECT_LT(w[i].pos.z, w[i - 1].pos.z) << i;
    struct Row {
        size_t i;
        float z, w, y;
    };
    // Rows 56 and 57 lie on the ramp: from 0.5 m at z = -386.4 to 2.5 m at z = -394.4 is 0.25 m of
    // rise per metre. That puts the foot at -384.4 and the top, 3 m, at -396.4, which agrees with
    // the ramp middle probed in the finish test.
    const Row rows[] = {
        {0, -14.0f, 5.0f, 0.0f},     {1, -25.0f, 5.0f, 0.0f},     {4, -57.0f, 3.0f, 0.0f},
        {5, -63.5f, 2.5f, 0.0f},     {13, -97.0f, 5.0f, 0.0f},    {17, -128.0f, 5.0f, 0.0f},
        {22, -162.5f, 1.5f, 0.0f},   {23, -167.0f, 1.0f, 0.0f},   {29, -213.0f, 3.0f, 0.0f},
        {55, -380.4f, 4.0f, 0.0f},   {56, -386.4f, 4.0f, 0.5f},   {57, -394.4f, 4.0f, 2.5f},
        {58, -404.4f, 5.0f, 3.0f},   {59, -412.4f, 5.0f, 3.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.i);
        EXPECT_NEAR(w[r.i].pos.z, r.z, 1e-3);
        EXPECT_EQ(w[r.i].w, r.w);
        EXPECT_EQ(w[r.i].pos.y, r.y);
    }
}

TEST(Level, SpawnsEightRacersInTwoRowsOfFour) {
    Built b;
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    // Point i stands at x = -4.5 + 3 * (i % 4) and z = -1 - 2.5 * (i / 4), so point 6 is at x =
    // 1.5, z = -3.5.
    const glm::vec3 expected[] = {{-4.5f, 0.5f, -1.0f}, {-1.5f, 0.5f, -1.0f}, {1.5f, 0.5f, -1.0f}, {4.5f, 0.5f, -1.0f},
                                  {-4.5f, 0.5f, -3.5f}, {-1.5f, 0.5f, -3.5f}, {1.5f, 0.5f, -3.5f}, {4.5f, 0.5f, -3.5f}};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(b.level->spawn_points[i], expected[i]) << i;
}

TEST(Level, SectionsFollowEachOtherAndTheFinishLineMatchesFinishZ) {
    Built b;
    const float starts[] = {-18.0f,  -58.0f,  -94.5f,  -124.5f, -143.8f, -164.0f, -194.0f,
                            -215.8f, -255.8f, -302.3f, -328.0f, -348.2f, -378.2f, -416.4f};
    ASSERT_EQ(b.level->section_starts.size(), std::size(starts));
    for (size_t i = 0; i < std::size(starts); ++i) EXPECT_NEAR(b.level->section_starts[i], starts[i], 1e-3) << i;
    // The finish is held in three places, the constant, the accessor and the value kept by the
    // build, and they have to agree.
    EXPECT_NEAR(Level::FINISH_Z, -402.4f, 1e-4);
    ASSERT_TRUE(b.level->finish_z().has_value());
    EXPECT_NEAR(*b.level->finish_z(), -402.4f, 1e-4);
    EXPECT_NEAR(b.level->built_finish_z, -402.4f, 0.01f);
}

TEST(Level, RaisesTheFinishOnAPlatformThreeMetresUpReachedByTheRamp) {
    Built b;
    struct Row {
        float z, top, tolerance;
    };
    // The ramp row gets a wider tolerance because height changes with z there: at 0.25 m per
    // metre, 0.05 m of height is 0.2 m along the course.
    const Row rows[] = {
        {-380.0f, 0.0f, 0.01f},           // floor before the ramp
        {-390.4f, 1.5f, 0.05f},           // ramp middle
        {-402.4f, 3.0f, 0.01f},          // finish line
        {-410.0f, 3.0f, 0.01f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.z);
        const auto top = b.ground(0.0f, r.z);
        ASSERT_TRUE(top.has_value());
        EXPECT_NEAR(*top, r.top, r.tolerance);
    }
    EXPECT_NEAR(*b.ground(0.0f, -416.5f), 6.0f, 0.01f);  // the end wall
    EXPECT_FALSE(b.ground(0.0f, -419.0f).has_value());
}

TEST(Level, SecondLapIsHarder) {
    Built b;
    EXPECT_EQ(b.level->sweepers.size(), 5u);   // 2 + 3
    EXPECT_EQ(b.level->pendulums.size(), 7u);  // 3 + 4
    EXPECT_EQ(b.all<Pusher>().size(), 3u);
    EXPECT_EQ(b.all<Conveyor>().size(), 3u);
    const auto tiles = b.all<FallingTile>();
    ASSERT_EQ(tiles.size(), 70u);  // 5 x 6 + 5 x 8
    for (const FallingTile* t : tiles) {
        // The tile's z decides which shake time it must have: one at z = -130 needs 0.55 s, one
        // beyond -150 the shorter 0.4 s.
        EXPECT_FLOAT_EQ(t->shake_time, t->global_position().z > -150.0f ? 0.55f : 0.4f);
    }
    const auto walls = b.all<DoorWall>();
    ASSERT_EQ(walls.size(), 2u);
    // Relies on the walls coming back in course order: the first has two real doors, the second
    // just one.
    EXPECT_EQ(walls[0]->real_count(), 2);
    EXPECT_EQ(walls[1]->real_count(), 1);
    EXPECT_EQ(b.level->door_walls.size(), 2u);
    EXPECT_EQ(walls[0]->frame_mat()->albedo, C_PAD);
    std::vector<float> island_widths;
    std::vector<float> walkways;
    for (const Level::Span& s : b.level->spans) {
        if (s.kind != Level::FloorKind::ISLAND) continue;
        EXPECT_FALSE(s.walls);
        (std::abs(s.z1 - s.z0) > 20.0f ? walkways : island_widths).push_back(s.width);
    }
    // Whole vectors are compared, so the number of islands and their order are fixed along with
    // the widths.
    EXPECT_EQ(island_widths, (std::vector<float>{10, 10, 10, 10, 8, 8, 8, 8, 8}));
    EXPECT_EQ(walkways, (std::vector<float>{6, 5}));
}

TEST(Level, SameSeedBuildsTheSameCourse) {
    Built a(99), b(99), c(100);
    // Equal generator states after the build mean that a draw added on one path alone would show
    // up here, even if the doors below still matched.
    EXPECT_EQ(a.tree.rng().state(), b.tree.rng().state());
    EXPECT_NE(a.tree.rng().state(), c.tree.rng().state());
    const auto wa = a.all<DoorWall>(), wb = b.all<DoorWall>();
    for (size_t k = 0; k < wa.size(); ++k) {
        for (int i = 0; i < 5; ++i) EXPECT_EQ(wa[k]->is_real(i), wb[k]->is_real(i));
    }
}

TEST(Level, GivesCourseBots) {
    Built b;
    EXPECT_EQ(b.level->mode, LevelMode::RACE);
    EXPECT_EQ(b.level->record_key, "best");
    EXPECT_EQ(b.level->wall_color, C_PAD);
}

}  // namespace
