/*
 * Holds the built canyon course to its design numbers (checkpoints, waypoints, hazards, slopes and
 * floor heights), then checks its seeded draws and its boulder traffic. Each test builds its own
 * level through Built, so no state passes from one test to the next. Placement tests collect nodes
 * with all() and feel for floor with ground(), which gives an empty optional where there is none.
 * The boulder tests step a host, whose outgoing events gather in sent, and either check them there
 * or hand them to a client's net_event().
 */
#include "levels/courses/canyon/level_canyon.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/boulder.h"
#include "hazards/geyser.h"
#include "hazards/pendulum.h"
#include "hazards/pickup.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"

namespace {

struct Built : level_test::BuiltLevel<LevelCanyon> {
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false) : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off}) {}
};

TEST(LevelCanyon, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelCanyon& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_canion");
    EXPECT_FLOAT_EQ(l.finish_line_z, -286.0f);
    EXPECT_EQ(l.finish_z(), -286.0f);
    EXPECT_FLOAT_EQ(l.kill_y, -3.0f);
    EXPECT_EQ(l.wall_color, glm::vec4(0.88f, 0.62f, 0.4f, 1.0f));
    EXPECT_EQ(l.slope_color, glm::vec4(0.86f, 0.6f, 0.4f, 1.0f));
}

TEST(LevelCanyon, HasTheElevenCheckpointsOverSolidFloor) {
    Built b;
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}}, {-49.0f, {0, 7, -53}}, {-59.0f, {0, 7, -60}}, {-89.0f, {0, 7, -90}},
        {-111.5f, {0, 7, -110}}, {-137.5f, {0, 7, -139}}, {-177.0f, {0, 13, -181}}, {-187.0f, {0, 13, -188}},
        {-217.0f, {0, 13, -218}}, {-239.5f, {0, 13, -238}}, {-265.5f, {0, 13, -267}},
    };
    course_test::expect_checkpoint_rows(b, rows, std::nullopt, true);
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    EXPECT_EQ(b.level->spawn_points[7], glm::vec3(4.5f, 0.5f, -3.5f));
}

TEST(LevelCanyon, LaysTheWaypointsOfBothLaps) {
    Built b;
    const course_test::WaypointRow rows[] = {
        {0, -10, 4, 0}, {1, -20, 4, 1.0f}, {4, -46, 4, 5.7f}, {5, -53, 4, 6}, {9, -85, 4, 6}, {10, -90, 1, 6},
        {14, -117, 2, 6}, {19, -134.2f, 2, 6}, {20, -140, 4, 6}, {21, -148, 4, 7.0f}, {25, -181, 4, 12},
        {30, -218, 1, 12}, {34, -245, 1.4f, 12}, {39, -262.2f, 1.4f, 12}, {40, -268, 4, 12}, {41, -274, 3, 13.5f},
        {43, -290, 3, 15},
    };
    // The rows pick out 17 of the 44 waypoints by index. Index 43 is the last one, so a waypoint
    // added or dropped in the level shifts the rows behind it and breaks the count too.
    course_test::expect_waypoint_rows(b, 44u, rows, 0.2f);
}

TEST(LevelCanyon, PlacesItsHazardsAndPickups) {
    Built b;
    const auto geysers = b.all<Geyser>();
    ASSERT_EQ(geysers.size(), 7u);
    const float gz[] = {-65, -73, -81, -191, -197.5f, -204, -210.5f};
    // Relies on all() giving the geysers in course order; the size assert above keeps the index
    // inside gz.
    for (size_t i = 0; i < geysers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(geysers[i]->global_position().z, gz[i], 1e-4);
        EXPECT_FLOAT_EQ(geysers[i]->global_position().y, i < 3 ? 6.0f : 12.0f);
        ASSERT_EQ(geysers[i]->vents.size(), 4u);
        // The first three geysers belong to the first lap. The other four draw periods 0.3
        // shorter, so 2.6 to 3.7 instead of 2.9 to 4.0, while the phase range stays the same for
        // both laps.
        const float lap = i < 3 ? 0.0f : 0.3f;
        for (const Geyser::Vent& v : geysers[i]->vents) {
            // The small slack absorbs float rounding in 2.9 - 0.3, so a draw right at the lower
            // end still passes.
            EXPECT_GE(v.period, 2.9f - lap - 1e-5f);
            EXPECT_LT(v.period, 4.0f - lap);
            EXPECT_GE(v.phase, 0.0f);
            EXPECT_LT(v.phase, 4.0f);
        }
        EXPECT_FLOAT_EQ(geysers[i]->vents[0].x, -5.0f);
        EXPECT_FLOAT_EQ(geysers[i]->vents[2].x, 1.7f);
    }
    const auto blades = b.all<Pendulum>();
    ASSERT_EQ(blades.size(), 7u);
    const float bz[] = {-94, -101, -108, -221, -226.5f, -232, -237.5f};
    const float speed[] = {2.2f, 2.4f, 2.6f, 2.5f, 2.7f, 2.9f, 3.1f};
    for (size_t i = 0; i < blades.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(blades[i]->global_position().z, bz[i], 1e-4);
        EXPECT_TRUE(blades[i]->blade);
        EXPECT_NEAR(blades[i]->speed, speed[i], 1e-5);
    }
    // Twice the number of Pendulum nodes: this list holds more than the blades, and 14 equals the
    // 7 geysers and 7 blades together.
    EXPECT_EQ(b.level->pendulums.size(), 14u);
    const auto pickups = b.all<Pickup>();
    ASSERT_EQ(pickups.size(), 6u);
    EXPECT_EQ(pickups[0]->global_position(), glm::vec3(-4.0f, 6.0f, -53.5f));
    EXPECT_EQ(pickups[5]->global_position(), glm::vec3(4.0f, 12.0f, -181.5f));
    // The stepping rocks: 7 m wide in the first lap, 5.5 m in the second, over the lava.
    EXPECT_TRUE(b.ground(3.4f, -117.0f).has_value());
    // Half of 5.5 m is 2.75, so x 3.0 is already off a second-lap rock, while x 3.4 above is still
    // within the 3.5 m half width of a first-lap one.
    EXPECT_FALSE(b.ground(3.0f, -245.0f).has_value());
    EXPECT_FALSE(b.ground(0.0f, -113.0f).has_value());
    EXPECT_FALSE(b.ground(0.0f, -120.75f).has_value());
}

TEST(LevelCanyon, BuildsTheTwoBoulderSlopesAndTheRaisedFinish) {
    Built b;
    ASSERT_EQ(b.level->slopes.size(), 2u);
    const LevelLogs::Slope& s0 = b.level->slopes[0];
    const LevelLogs::Slope& s1 = b.level->slopes[1];
    EXPECT_FLOAT_EQ(s0.z1, -48.0f);
    EXPECT_FLOAT_EQ(s0.y1, 6.0f);
    EXPECT_FLOAT_EQ(s0.every, 1.2f);
    EXPECT_FLOAT_EQ(s0.speed, 6.2f);
    EXPECT_FLOAT_EQ(s1.z1, -176.0f);
    EXPECT_FLOAT_EQ(s1.y1, 12.0f);
    EXPECT_FLOAT_EQ(s1.every, 1.0f);
    EXPECT_FLOAT_EQ(s1.speed, 6.8f);
    // Halfway up the second slope: 9 is the middle of 6 and 12. Sloped floor gets a tolerance of
    // 0.05 and flat floor 1e-3. The fallback of -99 turns missing floor into a plain failed
    // comparison.
    EXPECT_NEAR(b.ground(0.0f, -159.0f).value_or(-99.0f), 9.0f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -286.0f).value_or(-99.0f), 15.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, -294.5f).value_or(-99.0f), 18.0f, 1e-3);
    // Halfway up the last ramp, between the second lap's floor at 12 and the finish platform at
    // 15.
    EXPECT_NEAR(b.ground(0.0f, -274.5f).value_or(-99.0f), 13.5f, 0.05f);
}

TEST(LevelCanyon, BuildsOfOneSeedAgreeWithDecorOnOrOff) {
    Built a(13), c(13, true, true);
    EXPECT_EQ(a.level->net_node_count(), c.level->net_node_count());
    EXPECT_GE(a.level->net_node_count(), 14u);
    const auto ga = a.all<Geyser>();
    const auto gc = c.all<Geyser>();
    ASSERT_EQ(ga.size(), gc.size());
    for (size_t i = 0; i < ga.size(); ++i) {
        for (size_t v = 0; v < 4; ++v) {
            // Compared exactly, not within a tolerance: with one seed both builds must make the
            // same draws in the same order. A random draw made only for decor, taken from the same
            // sequence before the geysers, would shift these values.
            EXPECT_EQ(ga[i]->vents[v].period, gc[i]->vents[v].period);
            EXPECT_EQ(ga[i]->vents[v].phase, gc[i]->vents[v].phase);
        }
    }
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
}

TEST(LevelCanyon, SpawnsBouldersThatBotsDodgeButNeverJump) {
    Built b;
    b.step(60 * 4);
    // Without this assert the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(b.sent.empty());
    for (const Value& v : b.sent) {
        // Layout of a boulder event: name, slope index, x, radius, a value of 0.8 times the
        // radius, speed. A radius of 0.9 thus goes with 0.72, the pair used in the malformed
        // events of the client test.
        const Value::Array& a = *v.as_array();
        ASSERT_EQ(a.size(), 6u);
        const float x = static_cast<float>(*a[2].as_real());
        const float r = static_cast<float>(*a[3].as_real());
        EXPECT_GE(r, 0.8f);
        EXPECT_LT(r, 1.1f);
        EXPECT_LE(std::abs(x), 5.5f);
        EXPECT_NEAR(*a[4].as_real(), 0.8 * r, 1e-5);
        // The speed may vary by 15 percent either way around that of the boulder's own slope: 5.27
        // to 7.13 for 6.2, and 5.78 to 7.82 for 6.8.
        const float base = b.level->slopes[static_cast<size_t>(*a[1].as_int())].speed;
        EXPECT_GE(*a[5].as_real(), base * 0.85f - 1e-4f);
        EXPECT_LT(*a[5].as_real(), base * 1.15f + 1e-4f);
    }
    ASSERT_FALSE(b.level->logs.empty());
    for (const auto& ref : b.level->logs) {
        const RollingLog* log = ref.get();
        ASSERT_TRUE(dynamic_cast<const Boulder*>(log));
        const glm::vec3 at = log->global_position();
        // The course runs toward -z, so this point lies 1 m from the boulder on the start side,
        // where a racer would meet it.
        EXPECT_FALSE(b.level->log_jump(at + glm::vec3(0.0f, 0.0f, 1.0f), 10.0f));
        // A boulder that has not yet travelled is left out of the warning check.
        if (log->travel > 0.0f) {
            EXPECT_TRUE(b.level->big_log_ahead(at + glm::vec3(0.0f, 0.0f, 5.0f)).has_value());
        }
    }
}

TEST(LevelCanyon, BoulderEventsReachAClientAndHostileOnesAreDropped) {
    Built host(17), client(17, false);
    client.level->net_client();
    host.step(60 * 2);
    ASSERT_FALSE(host.sent.empty());
    for (const Value& v : host.sent) client.level->net_event(*v.as_array());
    EXPECT_TRUE(client.sent.empty());
    // One boulder per event, in the order of arrival, which lets the loop pair them by index. The
    // client is not stepped, so its boulders still stand at the x they were created with.
    ASSERT_EQ(client.level->logs.size(), host.sent.size());
    for (size_t i = 0; i < host.sent.size(); ++i) {
        const Value::Array& a = *host.sent[i].as_array();
        const RollingLog& log = *client.level->logs[i].get();
        EXPECT_TRUE(dynamic_cast<const Boulder*>(&log));
        EXPECT_FLOAT_EQ(log.radius, static_cast<float>(*a[3].as_real()));
        EXPECT_FLOAT_EQ(log.global_position().x, static_cast<float>(*a[2].as_real()));
    }
    const size_t before = client.level->logs.size();
    // Each row spoils one field of an otherwise plausible event: a slope index of 2 where only 0
    // and 1 exist, an x that is no number, a negative radius, an x far off the course, text for
    // the speed, and an event name other than "log".
    const Value::Array hostile[] = {
        {Value("log"), Value(2), Value(0.0), Value(0.9), Value(0.72), Value(6.0)},
        {Value("log"), Value(0), Value(std::nan("")), Value(0.9), Value(0.72), Value(6.0)},
        {Value("log"), Value(0), Value(0.0), Value(-0.9), Value(0.72), Value(6.0)},
        {Value("log"), Value(0), Value(1.0e7), Value(0.9), Value(0.72), Value(6.0)},
        {Value("log"), Value(0), Value(0.0), Value(0.9), Value(0.72), Value("fast")},
        {Value("wave"), Value(0), Value(0.0), Value(0.9), Value(0.72), Value(6.0)},
    };
    for (const Value::Array& h : hostile) client.level->net_event(h);
    // Compared with the earlier count, not with zero, because the client still holds the host's
    // boulders.
    EXPECT_EQ(client.level->logs.size(), before);
}

}  // namespace
