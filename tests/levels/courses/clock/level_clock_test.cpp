/*
 * Checks the built clock course piece by piece: its fields, checkpoints, waypoints, the place and
 * tuning of its hazards, the floor under them, the plank layout and the network numbers. Tests
 * that need a level build their own through Built, find hazards with all() in build order and
 * probe the floor with ground(). Much of the second lap is the first one moved by -93.5 in z, so
 * many expected tables repeat with that shift and higher speeds. The network test steps a host,
 * copies its net_state() into a client and checks that the client follows it.
 */
#include "levels/courses/clock/level_clock.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/mover.h"
#include "hazards/pendulum.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Written out here instead of being read from the level, so a changed colour there shows up as a
// failure.
const glm::vec4 BRASS{0.88f, 0.68f, 0.3f, 1.0f};
const glm::vec4 COPPER{0.82f, 0.48f, 0.28f, 1.0f};

// The ground probe gets a bottom of -30, well below the level's kill_y of -12.
struct Built : level_test::BuiltLevel<LevelClock> {
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false) : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .ground_bottom = -30.0f}) {}
};

TEST(LevelClock, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelClock& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "MECANISMUL CEASULUI");
    EXPECT_EQ(l.goal, "Roti dintate, limbi si pendule!");
    EXPECT_EQ(l.record_key, "best_ceas");
    EXPECT_FLOAT_EQ(LevelClock::FINISH_Z, -221.5f);
    // Compared as an optional, so a level that reports no finish line fails here as well.
    EXPECT_EQ(l.finish_z(), std::optional<float>(-221.5f));
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.wall_color, glm::vec4(0.5f, 0.3f, 0.17f, 1.0f));
    EXPECT_EQ(l.dust_color, glm::vec4(0.85f, 0.72f, 0.5f, 0.8f));
    // The posts take the wall colour darkened to 85 percent, for example 0.5 to 0.425, with alpha
    // left at 1.
    EXPECT_EQ(l.arch_post_color(), glm::vec4(0.5f * 0.85f, 0.3f * 0.85f, 0.17f * 0.85f, 1.0f));
}

TEST(LevelClock, HasTheTenCheckpointsOverSolidFloorAndTheEightSpawns) {
    Built b;
    // Rows 5 to 8 are rows 1 to 4 moved by -93.5: the line at -44 with its spawn at -45 becomes
    // -137.5 and -138.5. The first line, at 999, lies far on the start side of the whole course.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}}, {-13.0f, {0, 1, -11}}, {-44.0f, {0, 1, -45}}, {-62.0f, {0, 1, -63}},
        {-87.0f, {0, 1, -88}}, {-106.5f, {0, 1, -104.5f}}, {-137.5f, {0, 1, -138.5f}}, {-155.5f, {0, 1, -156.5f}},
        {-180.5f, {0, 1, -181.5f}}, {-208.0f, {0, 4, -210.5f}},
    };
    course_test::expect_checkpoint_rows(b, rows);
    course_test::expect_start_grid(b.level->spawn_points);
}

TEST(LevelClock, LaysTheWaypointsOfBothLapsAndTheFinish) {
    Built b;
    const course_test::LapPoint lap[] = {
        {-17, 1, 0, 0}, {-25.8f, 1, 0, 0}, {-34.6f, 1, 0, 0}, {-46, 4, 0, 0}, {-50, 4, 3.5f, 0}, {-55, 4, -3.5f, 0},
        {-60, 2, 0, 0}, {-66, 1.2f, 0, 0}, {-76, 1.2f, 0, 0}, {-85, 1.2f, 0, 0}, {-90, 1.2f, 0, 0}, {-97, 1.2f, 0, 0},
        {-105, 1.2f, 0, 0},
    };
    const course_test::LapPoint finish[] = {
        {-201.5f, 3, 0, 0.5f}, {-206.5f, 3, 0, 2.5f}, {-215.5f, 3, 0, 3}, {-225.5f, 3, 0, 3},
    };
    // The lap table is given once, and -93.5 moves it to the second lap: the waypoint at -17
    // becomes -110.5, the centre of the fourth wheel.
    course_test::expect_two_lap_waypoints(b, {-10, 3, 0, 0}, lap, -93.5f, finish);
    EXPECT_TRUE(b.level->paths.empty());
}

TEST(LevelClock, TurnsSixGearWheelsNeighboursOppositeWaysFasterInTheSecondLap) {
    Built b;
    const auto wheels = b.all<Mover>();
    ASSERT_EQ(wheels.size(), 6u);
    // Neighbouring centres are 8.8 apart and the radius is 4.2, which leaves 0.4 between rims: the
    // first gap runs from -21.2 to -21.6, with its middle at -21.4.
    const float zs[] = {-17, -25.8f, -34.6f, -110.5f, -119.3f, -128.1f};
    // The sign flips from wheel to wheel within a lap. The second lap turns 1.3 times as fast:
    // 0.62 * 1.3 = 0.806.
    const float speeds[] = {0.62f, -0.62f, 0.62f, 0.806f, -0.806f, 0.806f};
    for (size_t i = 0; i < wheels.size(); ++i) {
        SCOPED_TRACE(i);
        const Mover& m = *wheels[i];
        EXPECT_EQ(m.kind, Mover::Kind::SPIN);
        EXPECT_NEAR(m.global_position().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(m.global_position().y, 0.0f);
        EXPECT_NEAR(m.speed, speeds[i], 1e-5);
        // Phases 0, 0.4 and 0.8, starting over with each lap.
        EXPECT_NEAR(m.phase, 0.4f * static_cast<float>(i % 3), 1e-6);
        EXPECT_FLOAT_EQ(m.radius(), 4.2f);
        EXPECT_FLOAT_EQ(m.size.y, 0.6f);
        EXPECT_EQ(m.teeth, 14);
        EXPECT_EQ(m.color, i % 3 == 1 ? COPPER : BRASS);
        EXPECT_NEAR(b.ground(0.0f, zs[i]).value_or(-99.0f), 0.0f, 1e-3);
        EXPECT_NEAR(b.ground(4.0f, zs[i]).value_or(-99.0f), 0.0f, 1e-3);
        EXPECT_FALSE(b.ground(4.5f, zs[i]).has_value());  // off the wheel's side
    }
    // The 0.4 m gaps between the wheels and none to the dial bridge's planks.
    for (float z : {-21.4f, -30.2f, -114.9f, -123.7f}) EXPECT_FALSE(b.ground(0.0f, z).has_value()) << z;
    // The third wheel reaches to -38.8 and the planks begin at -38.6, so this point lies where the
    // two overlap.
    EXPECT_NEAR(b.ground(0.0f, -38.7f).value_or(-99.0f), 0.0f, 1e-3);
    // Wheels carry racers and must stay out of both lists of hazards; a bot that took one for a
    // danger would shun the floor it has to cross.
    for (const NodeRef<Node>& s : b.level->sweepers) EXPECT_FALSE(dynamic_cast<Mover*>(s.get()));
    for (const NodeRef<Node>& s : b.level->pendulums) EXPECT_FALSE(dynamic_cast<Mover*>(s.get()));
}

TEST(LevelClock, SweepsEachDialWithALongAndAShortHandTurningOppositeWays) {
    Built b;
    const auto hands = b.all<Sweeper>();
    ASSERT_EQ(hands.size(), 4u);
    struct Row {
        float z, len, speed, phase;
        bool post;
        glm::vec4 color;
    };
    const glm::vec4 dark{0.15f, 0.12f, 0.1f, 1.0f};
    // The second lap keeps lengths, phases and colours and turns both hands 1.15 times as fast:
    // 0.95 becomes 1.0925 and -1.5 becomes -1.725.
    const Row rows[] = {{-52.5f, 8.4f, 0.95f, 0.0f, true, dark},
                        {-52.5f, 6.0f, -1.5f, 1.7f, false, COPPER},
                        {-146.0f, 8.4f, 0.95f * 1.15f, 0.0f, true, dark},
                        {-146.0f, 6.0f, -1.5f * 1.15f, 1.7f, false, COPPER}};
    for (size_t i = 0; i < hands.size(); ++i) {
        SCOPED_TRACE(i);
        const Sweeper& s = *hands[i];
        EXPECT_NEAR(s.global_position().z, rows[i].z, 1e-4);
        EXPECT_FLOAT_EQ(s.arm_len, rows[i].len);
        EXPECT_NEAR(s.speed, rows[i].speed, 1e-5);
        // The level has not been stepped since it was built, so the angle still equals the
        // starting phase.
        EXPECT_NEAR(s.angle(), rows[i].phase, 1e-6);
        EXPECT_FLOAT_EQ(s.height, 0.6f);
        EXPECT_EQ(s.with_post, rows[i].post);
        EXPECT_EQ(s.color, rows[i].color);
        // Checks identity, not equal values: the level's own list must hold these same nodes in
        // the same order.
        EXPECT_EQ(b.level->sweepers[i].get(), &s);
    }
    // The dial: 9 m round, 0.8 thick, its top at 0; the bridge before it 5 wide.
    for (float z : {-43.6f, -61.4f, -143.0f}) EXPECT_NEAR(b.ground(0.0f, z).value_or(-99.0f), 0.0f, 1e-3) << z;
    // Only the long hand stands on a solid post, 1 m high.
    for (float z : {-52.5f, -146.0f}) EXPECT_NEAR(b.ground(0.0f, z).value_or(-99.0f), 1.0f, 1e-3) << z;
    // The dial has a radius of 9, so 8.8 is still on it and 9.3 is off. The bridge is probed the
    // same way below, on both sides of its half width of 2.5.
    EXPECT_NEAR(b.ground(8.8f, -52.5f).value_or(-99.0f), 0.0f, 1e-3);
    EXPECT_FALSE(b.ground(9.3f, -52.5f).has_value());
    EXPECT_NEAR(b.ground(2.4f, -41.0f).value_or(-99.0f), 0.0f, 1e-3);
    EXPECT_FALSE(b.ground(2.6f, -41.0f).has_value());
}

TEST(LevelClock, TheDialRespawnLiesWithinReachOfTheLongHandOnly) {
    Built b;
    const auto hands = b.all<Sweeper>();
    const glm::vec3 spawn = b.level->checkpoints[2].spawn;
    ASSERT_EQ(spawn, glm::vec3(0.0f, 1.0f, -45.0f));
    bool long_reaches = false, short_reaches = false;
    // Poses the hands directly at 64 angles over half a turn, without stepping the level. The
    // steps are about 0.05 rad, or 0.37 m at the spawn's distance. Moving the spawn or changing a
    // hand's length can flip the result.
    for (int k = 0; k < 64; ++k) {
        const double a = std::numbers::pi * static_cast<double>(k) / 64.0;
        hands[0]->set_angle(a);
        hands[1]->set_angle(a);
        long_reaches = long_reaches || hands[0]->threat(spawn, 0.1f);
        short_reaches = short_reaches || hands[1]->threat(spawn, 0.1f);
    }
    EXPECT_TRUE(long_reaches);
    EXPECT_FALSE(short_reaches);
}

TEST(LevelClock, SlidesThreeRestyledPistonsAndSwingsHammerPendulums) {
    Built b;
    const auto pistons = b.all<Pusher>();
    ASSERT_EQ(pistons.size(), 6u);
    // The last three are the first three moved by -93.5, as -67 to -160.5; their phases repeat and
    // only the speed rises, from 1.85 to 2.3.
    const float pz[] = {-67, -74, -81, -160.5f, -167.5f, -174.5f};
    const float phases[] = {0.0f, 1.9f, 3.7f};
    for (size_t i = 0; i < pistons.size(); ++i) {
        SCOPED_TRACE(i);
        const Pusher& p = *pistons[i];
        EXPECT_NEAR(p.global_position().z, pz[i], 1e-4);
        EXPECT_FLOAT_EQ(p.travel, 3.4f);
        EXPECT_NEAR(p.speed, i < 3 ? 1.85f : 2.3f, 1e-5);
        EXPECT_FLOAT_EQ(p.phase, phases[i % 3]);
        EXPECT_EQ(p.color, COPPER);
        std::vector<const MeshInstance*> meshes;
        // The block may have children that are not meshes, so these are filtered out. The order of
        // the children is kept: the copper body comes first and the brass part second.
        for (const auto& c : p.block.get()->children()) {
            if (const auto* m = dynamic_cast<const MeshInstance*>(c.get())) meshes.push_back(m);
        }
        ASSERT_EQ(meshes.size(), 2u);
        EXPECT_EQ(meshes[0]->material()->albedo, COPPER);
        EXPECT_FLOAT_EQ(meshes[0]->material()->roughness, 0.3f);
        EXPECT_FLOAT_EQ(meshes[0]->material()->metallic, 0.4f);
        EXPECT_EQ(meshes[1]->material()->albedo, BRASS);
    }
    const auto swings = b.all<Pendulum>();
    ASSERT_EQ(swings.size(), 5u);
    // Here the second lap is not a shifted copy: it has three pendulums 6.5 m apart, where the
    // first lap has two at 7.5 m. The phase grows by 2.4 per pendulum and starts again at 0 in the
    // second lap.
    const float sz[] = {-91, -98.5f, -183.5f, -190, -196.5f};
    const float ss[] = {1.9f, 1.9f, 2.2f, 2.2f, 2.2f};
    const float sp[] = {0.0f, 2.4f, 0.0f, 2.4f, 4.8f};
    for (size_t i = 0; i < swings.size(); ++i) {
        SCOPED_TRACE(i);
        const Pendulum& p = *swings[i];
        EXPECT_NEAR(p.global_position().z, sz[i], 1e-4);
        EXPECT_FLOAT_EQ(p.amp, 0.95f);
        EXPECT_NEAR(p.speed, ss[i], 1e-5);
        EXPECT_NEAR(p.phase, sp[i], 1e-5);
        EXPECT_FALSE(p.blade);
        EXPECT_EQ(p.color, BRASS);
    }
    // Pistons of a lap, then its pendulums, all asked for danger by the bot.
    ASSERT_EQ(b.level->pendulums.size(), 11u);
    // Indices 0 to 2 are the first lap's pistons, 3 and 4 its pendulums, 5 to 7 the second lap's
    // pistons and 8 to 10 its pendulums. Checking the first of each group and the very last entry
    // pins down that order.
    EXPECT_EQ(b.level->pendulums[0].get(), pistons[0]);
    EXPECT_EQ(b.level->pendulums[3].get(), swings[0]);
    EXPECT_EQ(b.level->pendulums[5].get(), pistons[3]);
    EXPECT_EQ(b.level->pendulums[10].get(), swings[4]);
    // Open walkways 6 m wide.
    EXPECT_NEAR(b.ground(2.9f, -70.0f).value_or(-99.0f), 0.0f, 1e-3);
    EXPECT_FALSE(b.ground(3.2f, -70.0f).has_value());
    EXPECT_NEAR(b.ground(-2.9f, -195.0f).value_or(-99.0f), 0.0f, 1e-3);
}

TEST(LevelClock, RaisesTheFinishPlatformBehindARampWithItsEndWall) {
    Built b;
    EXPECT_NEAR(b.ground(0.0f, -199.0f).value_or(-99.0f), 0.0f, 0.05f);
    // Halfway up the ramp, between the walkway at 0 and the platform at 3. The ramp is allowed
    // 0.05 of error, flat floor only 1e-3.
    EXPECT_NEAR(b.ground(0.0f, -203.5f).value_or(-99.0f), 1.5f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -210.0f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(4.9f, -221.5f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(5.25f, -215.0f).value_or(-99.0f), 4.0f, 1e-3);  // its side wall
    // The top of the end wall stands 3 m above the platform, and 1 m further on there is nothing
    // left to stand on.
    EXPECT_NEAR(b.ground(0.0f, -228.0f).value_or(-99.0f), 6.0f, 1e-3);
    EXPECT_FALSE(b.ground(0.0f, -229.0f).has_value());
    // The backdrop below the works does not stop a falling racer.
    EXPECT_FALSE(b.ground(20.0f, -100.0f).has_value());
    // Behind the start, the floor at z 3 is still at 0, and at 4.25 the probe meets a top 3 m up.
    EXPECT_NEAR(b.ground(0.0f, 3.0f).value_or(-99.0f), 0.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, 4.25f).value_or(-99.0f), 3.0f, 1e-3);
}

TEST(LevelClock, StandsFourDecorativeWheelsUprightAndTurnsThemEveryFrameOnAClientToo) {
    Built host(7, true), client(7, false);
    client.level->net_client();
    struct Row {
        float x, z, r;
    };
    // The last two are the first two moved by -93.5: -60 to -153.5 and -95 to -188.5.
    const Row rows[] = {{-12, -60, 7}, {13, -95, 8}, {-12, -153.5f, 7}, {13, -188.5f, 8}};
    for (Built* b : {&host, &client}) {
        ASSERT_EQ(b->level->_deco_gears.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const Node3D* d = b->level->_deco_gears[i].get();
            ASSERT_TRUE(d);
            const glm::vec3 at = d->global_position();
            EXPECT_NEAR(at.x, rows[i].x, 1e-4);
            EXPECT_NEAR(at.y, -3.3f, 1e-4);
            EXPECT_NEAR(at.z, rows[i].z, 1e-4);
            // The scale is the diameter, so a wheel of radius 7 has a scale of 14.
            EXPECT_NEAR(d->scale().x, 2.0f * rows[i].r, 1e-4);
            // Its axle (the disc's up) lies across the course.
            const glm::vec3 axle = d->global_basis() * glm::vec3(0.0f, 1.0f, 0.0f);
            // Takes the absolute value because the axle may point to either side of the course.
            EXPECT_NEAR(std::abs(glm::normalize(axle).x), 1.0f, 1e-5);
        }
        const Node3D* d = b->level->_deco_gears[0].get();
        // Follows one direction on the rim and one along the axle. The first must turn and the
        // second must hold still, which shows that the wheel spins about its own axle and does not
        // tumble.
        const glm::vec3 rim0 = glm::normalize(d->global_basis() * glm::vec3(0.0f, 0.0f, 1.0f));
        const glm::vec3 axle0 = glm::normalize(d->global_basis() * glm::vec3(0.0f, 1.0f, 0.0f));
        // Sixty frames of 1/60 s make one second, so the 0.3 rad expected below is the turning
        // speed per second. The frame update is used because the client's physics processing is
        // off, and motion placed in the physics step would stand still there.
        for (int i = 0; i < 60; ++i) b->tree.frame_update(1.0 / 60.0);
        const glm::vec3 rim1 = glm::normalize(d->global_basis() * glm::vec3(0.0f, 0.0f, 1.0f));
        const glm::vec3 axle1 = glm::normalize(d->global_basis() * glm::vec3(0.0f, 1.0f, 0.0f));
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives no
        // number, hence the clamp. The angle has no sign, so this checks how far the wheel turned
        // and not which way.
        EXPECT_NEAR(std::acos(std::clamp(glm::dot(rim0, rim1), -1.0f, 1.0f)), 0.3f, 1e-3);
        EXPECT_NEAR(glm::dot(axle0, axle1), 1.0f, 1e-5);
    }
    EXPECT_FALSE(client.level->is_physics_processing());
}

TEST(LevelClock, LaysPlankColumnsStaggeredByHalfABoardWithAShortLastBoard) {
    struct Row {
        const char* what;
        float z0, z1, width;
        std::vector<std::array<float, 3>> boards;  // x, z0, z1
    };
    // Full boards are 2.9 long with a gap of 0.1, so they repeat every 3 m; odd columns open with
    // a 1.4 board. In the second row the next board would run from -2.0 to -2.2, only 0.2 long,
    // and is left out. In the five wide row the last 0.5 m from -43.1 to -43.6 is long enough to
    // stay.
    const Row rows[] = {
        {"ten metres of two columns", 0.0f, -10.0f, 2.0f,
         {{-0.5f, 0.0f, -2.9f}, {-0.5f, -3.0f, -5.9f}, {-0.5f, -6.0f, -8.9f}, {-0.5f, -9.0f, -10.0f},
          {0.5f, 0.0f, -1.4f}, {0.5f, -1.5f, -4.4f}, {0.5f, -4.5f, -7.4f}, {0.5f, -7.5f, -10.0f}}},
        {"no sliver of 0.3 m or less", 4.0f, -2.2f, 1.0f, {{0.0f, 4.0f, 1.1f}, {0.0f, 1.0f, -1.9f}}},
        {"five wide", -38.6f, -43.6f, 5.0f,
         {{-2.0f, -38.6f, -41.5f}, {-2.0f, -41.6f, -43.6f},
          {-1.0f, -38.6f, -40.0f}, {-1.0f, -40.1f, -43.0f}, {-1.0f, -43.1f, -43.6f},
          {0.0f, -38.6f, -41.5f}, {0.0f, -41.6f, -43.6f},
          {1.0f, -38.6f, -40.0f}, {1.0f, -40.1f, -43.0f}, {1.0f, -43.1f, -43.6f},
          {2.0f, -38.6f, -41.5f}, {2.0f, -41.6f, -43.6f}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Static, so no level is built. The boards come column by column from -x to +x, and within
        // a column from z0 toward z1.
        const auto boards = LevelClock::plank_boards(row.z0, row.z1, row.width);
        ASSERT_EQ(boards.size(), row.boards.size());
        for (size_t i = 0; i < boards.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(boards[i].x, row.boards[i][0], 1e-4);
            EXPECT_NEAR(boards[i].z0, row.boards[i][1], 1e-4);
            EXPECT_NEAR(boards[i].z1, row.boards[i][2], 1e-4);
        }
    }
    // A width or an end that is not finite gives an empty list, not a partial one.
    EXPECT_TRUE(LevelClock::plank_boards(0.0f, -10.0f, std::nanf("")).empty());
    EXPECT_TRUE(LevelClock::plank_boards(0.0f, INFINITY, 4.0f).empty());
}

TEST(LevelClock, TwoBuildsWithOneSeedGiveTheSameNetworkNodes) {
    course_test::expect_one_network_per_seed<Built>(21u);
    // The scenery draws do not move any hazard: another seed builds the same course.
    Built a(3), d(99);
    // Exact equality across two different seeds: hazard phases and speeds must not depend on the
    // seed. A random draw added to a hazard would break this.
    EXPECT_EQ(a.level->net_state(), d.level->net_state());
    EXPECT_EQ(a.level->checkpoints.size(), d.level->checkpoints.size());
}

TEST(LevelClock, TheHazardNumbersReachAClientAndHostileOnesAreDropped) {
    Built host(5), client(5, false);
    client.level->net_client();
    host.step(150);
    // Both sides take the same number of steps, but the client's hazards must not move by
    // themselves.
    client.step(150);
    const std::vector<float> before = client.level->net_state();
    // One number per hazard: 6 wheels, 4 hands, 6 pistons and 5 pendulums make 21. A new networked
    // hazard changes this count and the two 21s further down.
    ASSERT_EQ(host.level->net_state().size(), 21u);
    course_test::expect_takes_host_numbers(*client.level, *host.level);
    // With one seed and equal steps, a client that had moved its own hazards would already have
    // held the host's numbers, and this check would fail.
    EXPECT_NE(before, client.level->net_state());  // the client's own step is off
    // The poses follow: the first wheel turned as the host's.
    const auto hw = host.all<Mover>(), cw = client.all<Mover>();
    // Shows that the copied number also reaches the node's transform and does not just sit in a
    // field.
    EXPECT_NEAR(cw[0]->rotation().y, hw[0]->rotation().y, 1e-4);
    course_test::expect_hostile_numbers_dropped(*client.level, 21);
    // A longer snapshot sets what it can; the surplus is ignored.
    std::vector<float> longer = host.level->net_state();
    // Adds 19 values of 1 behind the 21 real ones.
    longer.resize(40, 1.0f);
    client.level->apply_net_state(longer);
    EXPECT_EQ(client.level->net_state().size(), 21u);
    // The course has no level state or events of its own: hostile ones change nothing.
    course_test::expect_no_level_numbers(*host.level, *client.level);
    EXPECT_EQ(client.level->net_state().size(), 21u);
    EXPECT_EQ(client.level->checkpoints.size(), 10u);
}

}  // namespace
