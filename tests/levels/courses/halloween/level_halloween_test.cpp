/*
 * Builds the haunted-castle course on its own, without a round, and compares what it laid out with
 * fixed tables: fields, checkpoints, waypoints, hazards, slopes and floor heights. Each test makes
 * its own level, so nothing carries over between tests. The hazard tests collect nodes by type and
 * rely on the order in which they come back. The pumpkin tests step a host level, read the events
 * gathered in its `sent` list, and feed the same arrays to a client level, which has to rebuild
 * the same logs and ignore malformed input.
 */
#include "levels/courses/halloween/level_halloween.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/boulder.h"
#include "hazards/door_wall.h"
#include "hazards/pendulum.h"
#include "hazards/pusher.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"

namespace {

struct Built : level_test::BuiltLevel<LevelHalloween> {
    // With `host` false the level stands for a client; the tests that do this also call
    // net_client() on it before using it.
    explicit Built(uint64_t seed = 7, bool host = true) : BuiltLevel({.seed = seed, .host = host}) {}
};

TEST(LevelHalloween, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelHalloween& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_halloween");
    EXPECT_FLOAT_EQ(l.finish_line_z, -240.0f);
    EXPECT_EQ(l.finish_z(), -240.0f);
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    // The second lap repeats the pattern 104 m further on and 5 m higher: the slope ending at z
    // -62 and height 5 comes again at z -166 and height 10.
    EXPECT_FLOAT_EQ(l.lap_start, -14.0f);
    EXPECT_FLOAT_EQ(l.lap_len, 104.0f);
    EXPECT_FLOAT_EQ(l.lap_rise, 5.0f);
    EXPECT_EQ(l.slope_color, glm::vec4(0.5f, 0.45f, 0.52f, 1.0f));
    EXPECT_EQ(l.wall_color, glm::vec4(0.38f, 0.36f, 0.44f, 1.0f));
}

TEST(LevelHalloween, HasTheTenCheckpointsOverSolidFloor) {
    Built b;
    // Each row pairs a z with a position. The z values fall because the course runs toward -z, and
    // 999 lies above all the others, so the first row belongs to the start.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}}, {-14.5f, {0, 1, -16}}, {-63.0f, {0, 6, -66}}, {-71.0f, {0, 6, -72}},
        {-95.0f, {0, 6, -96}}, {-118.5f, {0, 6, -120}}, {-167.0f, {0, 11, -170}}, {-175.0f, {0, 11, -176}},
        {-199.0f, {0, 11, -200}}, {-230.5f, {0, 14, -232}},
    };
    course_test::expect_checkpoint_rows(b, rows, std::nullopt, true);
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    EXPECT_EQ(b.level->spawn_points[5], glm::vec3(-1.5f, 0.5f, -3.5f));
}

TEST(LevelHalloween, LaysTheWaypointsOfBothLaps) {
    Built b;
    // Each row holds index, z, width and height, and only some of the 35 waypoints are listed.
    // Heights on the slopes are rounded: 6 m into the 32 m slope the floor is at 5 * 6 / 32 =
    // 0.94, written here as 0.9.
    const course_test::WaypointRow rows[] = {
        {0, -12, 5, 0}, {1, -14, 5, 0}, {2, -28, 4, 0}, {3, -36, 4, 0.9f}, {6, -61, 4, 4.9f}, {7, -66, 4, 5},
        {8, -69.5f, 1, 5}, {9, -73, 1, 5}, {13, -98, 4, 5}, {16, -118, 5, 5}, {17, -126, 4, 5}, {18, -132, 4, 5},
        {22, -165, 4, 9.9f}, {26, -184, 1, 10}, {30, -210, 4, 10}, {32, -225, 3, 11}, {34, -244, 3, 13},
    };
    course_test::expect_waypoint_rows(b, 35u, rows, 0.2f);
}

TEST(LevelHalloween, PlacesDoorRowsBladesAndGhosts) {
    Built b;
    const auto doors = b.all<DoorWall>();
    // Stops the test on a wrong count, because the loop below indexes a table of exactly three
    // entries.
    ASSERT_EQ(doors.size(), 3u);
    const float dz[] = {-22.0f, -122.5f, -130.0f};
    for (size_t i = 0; i < doors.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(doors[i]->global_position().z, dz[i], 1e-4);
        EXPECT_EQ(doors[i]->real_count(), 2);
        EXPECT_EQ(doors[i]->doors[4].color, glm::vec4(0.35f, 0.45f, 0.4f, 1.0f));
        ASSERT_TRUE(doors[i]->frame_mat());
        EXPECT_EQ(doors[i]->frame_mat()->albedo, glm::vec4(0.45f, 0.43f, 0.5f, 1.0f));
    }
    EXPECT_EQ(b.level->door_walls.size(), 3u);
    const auto blades = b.all<Pendulum>();
    ASSERT_EQ(blades.size(), 7u);
    const float bz[] = {-75, -82, -89, -178.5f, -183.5f, -188.5f, -193.5f};
    // Speeds rise by 0.25 from blade to blade, and the second lap starts over 0.3 above the first:
    // 2.1, 2.35, 2.6, then 2.4 up to 3.15.
    const float bs[] = {2.1f, 2.35f, 2.6f, 2.4f, 2.65f, 2.9f, 3.15f};
    for (size_t i = 0; i < blades.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(blades[i]->global_position().z, bz[i], 1e-4);
        EXPECT_NEAR(blades[i]->speed, bs[i], 1e-5);
        EXPECT_TRUE(blades[i]->blade);
    }
    const auto ghosts = b.all<Pusher>();
    ASSERT_EQ(ghosts.size(), 7u);
    const float gz[] = {-100, -106.5f, -113, -204, -209, -214, -219};
    // The same pattern with a step of 0.15; the second lap's four ghosts start at 1.95, which is
    // 0.35 above the first lap's start.
    const float gs[] = {1.6f, 1.75f, 1.9f, 1.95f, 2.1f, 2.25f, 2.4f};
    for (size_t i = 0; i < ghosts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ghosts[i]->global_position().z, gz[i], 1e-4);
        EXPECT_NEAR(ghosts[i]->speed, gs[i], 1e-5);
        EXPECT_FLOAT_EQ(ghosts[i]->travel, 3.6f);
        // Exactly one child mesh may have the dark colour, so both a missing and a doubled one
        // fail. Children that are not meshes give a null cast and are skipped; every mesh child
        // needs a material, since it is dereferenced.
        int dark = 0;
        for (const auto& c : ghosts[i]->block.get()->children()) {
            const auto* m = dynamic_cast<const MeshInstance*>(c.get());
            if (m && m->material()->albedo == glm::vec4(0.1f, 0.05f, 0.15f, 1.0f)) ++dark;
        }
        EXPECT_EQ(dark, 1);
    }
    // This list holds more than the Pendulum nodes: 7 blades and 7 ghosts make 14. The 3 door rows
    // bring the synchronised nodes to 17.
    EXPECT_EQ(b.level->pendulums.size(), 14u);
    // Doors, blades and ghosts are synchronised: 17 numbers.
    EXPECT_EQ(b.level->net_node_count(), 17u);
}

TEST(LevelHalloween, BuildsTwoPumpkinSlopesAndTheCastleFinish) {
    Built b;
    ASSERT_EQ(b.level->slopes.size(), 2u);
    for (const LevelLogs::Slope& s : b.level->slopes) {
        // Each slope climbs 5 m over 32 m, which gives sqrt(32² + 5²) = 32.39 m of surface and
        // atan(5 / 32) = 8.88 degrees. The normal leans toward +z, back to the start, so the angle
        // is positive.
        EXPECT_NEAR(s.len, 32.39f, 0.01f);
        EXPECT_NEAR(std::atan2(s.n.z, s.n.y), glm::radians(8.88f), 1e-3);
        EXPECT_FLOAT_EQ(s.big, 1.0f);
    }
    EXPECT_FLOAT_EQ(b.level->slopes[0].z1, -62.0f);
    EXPECT_FLOAT_EQ(b.level->slopes[0].every, 1.15f);
    EXPECT_FLOAT_EQ(b.level->slopes[1].z1, -166.0f);
    EXPECT_FLOAT_EQ(b.level->slopes[1].y1, 10.0f);
    EXPECT_NEAR(b.level->slopes[1].every, 1.0f, 1e-6);
    EXPECT_NEAR(b.level->slopes[1].speed, 6.8f, 1e-5);
    // Where there is no floor the result is empty; -99 then stands in for it, so the check fails
    // with a plain number instead of reading an empty optional.
    EXPECT_NEAR(b.ground(0.0f, -240.0f).value_or(-99.0f), 13.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, -248.5f).value_or(-99.0f), 18.0f, 1e-3);
    EXPECT_FALSE(b.ground(3.5f, -80.0f).has_value());  // the bridge is 5 m wide
    EXPECT_NEAR(b.level->_hgt(-240.0f), 13.0f, 1e-4);
    // Halfway up the first slope, which runs from z -30 to -62: 5 * 16 / 32 = 2.5. The next check
    // is the same spot one lap on, 5 m higher.
    EXPECT_NEAR(b.level->_hgt(-46.0f), 2.5f, 1e-4);
    EXPECT_NEAR(b.level->_hgt(-150.0f), 7.5f, 1e-4);
}

TEST(LevelHalloween, PumpkinsAreBigLogsThatNeverCallForAJump) {
    Built b;
    b.step(60 * 4);
    // Without this an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(b.sent.empty());
    for (const Value& v : b.sent) {
        // An event holds the name, slope index, x, radius, half length and speed, in that order;
        // the half length is 0.8 times the radius.
        const Value::Array& a = *v.as_array();
        const float r = static_cast<float>(*a[3].as_real());
        EXPECT_GE(r, 0.8f);
        EXPECT_LT(r, 1.05f);
        EXPECT_GE(*a[2].as_real(), -5.5);
        EXPECT_LT(*a[2].as_real(), 5.5);
        EXPECT_NEAR(*a[4].as_real(), 0.8 * r, 1e-5);
    }
    for (const auto& ref : b.level->logs) {
        const RollingLog* log = ref.get();
        ASSERT_TRUE(dynamic_cast<const Boulder*>(log));
        const glm::vec3 at = log->global_position();
        EXPECT_FALSE(b.level->log_jump(at + glm::vec3(0.0f, 0.0f, 1.0f), 10.0f));
    }
    // One pumpkin alone: its lane is its half length + 0.6 either side, up to 14 m ahead.
    struct Row {
        float r, dx, dz;
        bool want;
    };
    // The rows straddle each limit. Radius 0.8 gives 0.8 * 0.8 + 0.6 = 1.24, so 1.22 is inside and
    // 1.26 outside; radius 1.05 gives 1.44, between 1.42 and 1.46. The last row is centred in the
    // lane but 14.1 m away.
    const Row rows[] = {{0.8f, 1.22f, 13.9f, true}, {0.8f, 1.26f, 5.0f, false}, {1.05f, 1.42f, 5.0f, true},
                        {1.05f, 1.46f, 5.0f, false}, {0.9f, 0.0f, 14.1f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dx);
        Built one(3, false);
        one.level->net_client();
        // Takes its arguments in the order of the event's fields. The level is never stepped here,
        // so this stays its only log and does not move before the queries.
        one.level->_make_log(0, 0.0f, row.r, 0.8f * row.r, 6.0f);
        ASSERT_EQ(one.level->logs.size(), 1u);
        const glm::vec3 at = one.level->logs[0].get()->global_position();
        EXPECT_EQ(one.level->big_log_ahead(at + glm::vec3(row.dx, 0.0f, row.dz)).has_value(), row.want);
        EXPECT_FALSE(one.level->log_jump(at + glm::vec3(0.0f, 0.0f, 1.0f), 10.0f));
    }
}

TEST(LevelHalloween, PumpkinEventsReachAClientAndHostileOnesAreDropped) {
    Built host(19), client(19, false);
    client.level->net_client();
    host.step(60 * 2);
    ASSERT_FALSE(host.sent.empty());
    for (const Value& v : host.sent) client.level->net_event(*v.as_array());
    // One log per event; the client is not stepped, so none can have rolled away before the count.
    ASSERT_EQ(client.level->logs.size(), host.sent.size());
    EXPECT_TRUE(client.sent.empty());
    for (size_t i = 0; i < host.sent.size(); ++i) {
        const Value::Array& a = *host.sent[i].as_array();
        EXPECT_FLOAT_EQ(client.level->logs[i].get()->speed, static_cast<float>(*a[5].as_real()));
    }
    const size_t before = client.level->logs.size();
    // Each full-length entry breaks one field and keeps the rest plausible: a slope index of 5
    // where there are two slopes, a NaN radius, a negative speed. The last array ends after the
    // index.
    const Value::Array hostile[] = {
        {Value("log"), Value(5), Value(0.0), Value(0.9), Value(0.72), Value(6.0)},
        {Value("log"), Value(1), Value(0.0), Value(std::nan("")), Value(0.72), Value(6.0)},
        {Value("log"), Value(1), Value(0.0), Value(0.9), Value(0.72), Value(-6.0)},
        {Value("log"), Value(1)},
    };
    for (const Value::Array& h : hostile) client.level->net_event(h);
    EXPECT_EQ(client.level->logs.size(), before);
    // The door, blade and ghost numbers carry over; an out-of-range state changes nothing.
    host.step(30);
    client.level->apply_net_state(host.level->net_state());
    EXPECT_EQ(client.level->net_state().size(), 17u);
    // The length is right, so only the values can cause the rejection. NaN differs from itself, so
    // a single one that got into the state would make the comparison with `kept` fail.
    std::vector<float> bad(17, std::nanf(""));
    const std::vector<float> kept = client.level->net_state();
    client.level->apply_net_state(bad);
    EXPECT_EQ(client.level->net_state(), kept);
}

}  // namespace
