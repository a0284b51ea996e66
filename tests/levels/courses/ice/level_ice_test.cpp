/*
 * Builds the ice course without a round and checks its layout against tables: checkpoints,
 * waypoints, friction, walls and bridges, bars, pickups and gum. The second lap lies 112 m beyond
 * the first at the same height, and many expected values are first-lap values moved by that much.
 * Floor is measured with ground(), which returns nothing over the void. The last tests turn to the
 * network: both ends must build the same nodes in the same order, and a client has to take valid
 * icicle events and hazard numbers while ignoring malformed ones.
 */
#include "levels/courses/ice/level_ice.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "hazards/bomb.h"
#include "hazards/gum.h"
#include "hazards/pickup.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

const glm::vec4 STONE2{0.42f, 0.46f, 0.6f, 1.0f};
const glm::vec4 BAR{0.4f, 0.75f, 1.0f, 1.0f};

struct Built : level_test::BuiltLevel<LevelIce> {
    // `host` and `client` are separate switches, so a test that plays the receiving side passes
    // host false and client true.
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false, bool client = false)
        : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .client = client, .ground_bottom = -30.0f}) {}
};

TEST(LevelIce, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelIce& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_catacombe");
    EXPECT_EQ(l.finish_z(), -258.0f);
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.wall_color, STONE2);
    EXPECT_EQ(l.dust_color, glm::vec4(0.92f, 0.97f, 1.0f, 0.9f));
    // The level has not been stepped yet, so this is the full wait before the first icicle.
    EXPECT_FLOAT_EQ(l.ice_timer(), 1.0f);
    EXPECT_TRUE(l.paths.empty());
}

TEST(LevelIce, HasTheNineCheckpointsOverFloorAndTheEightSpawns) {
    Built b;
    // The second lap's values are the first's minus 112, such as -51 and -163 or -105 and -217,
    // with the height unchanged. The last spot is at 4, one metre above the 3 m finish platform.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}}, {-51.0f, {0, 1, -53}}, {-81.0f, {0, 1, -82}}, {-105.0f, {0, 1, -106}},
        {-126.5f, {0, 1, -128}}, {-163.0f, {0, 1, -165}}, {-193.0f, {0, 1, -194}}, {-217.0f, {0, 1, -218}},
        {-246.5f, {0, 4, -249}},
    };
    course_test::expect_checkpoint_rows(b, rows, 4.5f, true);
    const auto& s = b.level->spawn_points;
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0], glm::vec3(-4.5f, 0.5f, -1.0f));
    EXPECT_EQ(s[7], glm::vec3(4.5f, 0.5f, -3.5f));
}

TEST(LevelIce, LaysTheWaypointsOfBothLapsAndTheFinish) {
    Built b;
    const auto& w = b.level->waypoints;
    ASSERT_EQ(w.size(), 37u);
    struct Row {
        size_t i;
        float x, z, wide, y;
    };
    // A sample of the 37 waypoints. In the pillar halls x swings between 2.6 and -2.6, and on the
    // second lap's bridge the width drops to 0.7, against 1 on the first.
    const Row rows[] = {{0, 0, -10, 4, 0},        {1, 0, -16, 4, 0},      {2, 2.6f, -20, 1, 0},
                        {4, -2.6f, -36, 1, 0},    {6, 2.6f, -47.5f, 1, 0}, {7, 0, -50, 3, 0},
                        {8, 0, -56, 4, 0},        {14, 0, -108, 1, 0},    {16, 0, -124, 1, 0},
                        {18, 2.6f, -132, 1, 0},   {30, 0, -220, 0.7f, 0}, {32, 0, -236, 0.7f, 0},
                        {33, 0, -240, 3, 0.5f},   {34, 0, -245, 3, 2.5f}, {36, 0, -262, 3, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.i);
        EXPECT_NEAR(w[r.i].pos.x, r.x, 1e-4);
        EXPECT_NEAR(w[r.i].pos.z, r.z, 1e-4);
        EXPECT_NEAR(w[r.i].w, r.wide, 1e-5);
        EXPECT_NEAR(w[r.i].pos.y, r.y, 1e-4);
    }
    // The listed rows leave gaps; this covers every waypoint and fails if one leads back toward
    // the start. Equal z is allowed.
    for (size_t i = 1; i < w.size(); ++i) EXPECT_LE(w[i].pos.z, w[i - 1].pos.z);
}

TEST(LevelIce, IcyFloorsHaveAFrictionOfFourteenHundredths) {
    Built b;
    struct Row {
        glm::vec3 pos;
        float friction;
    };
    // The pillar halls and the bridges are icy, the other floors are not. Ice is also bounded in
    // height: at z -20 a point at 1.4 is still icy and at z -120 one at -0.9 is, while at z -30
    // both 2.0 and -1.5 give normal friction.
    const Row rows[] = {{{0, 0, -30}, 0.14f},  {{0, 0, -110}, 0.14f}, {{0, 0, -140}, 0.14f},
                        {{0, 0, -230}, 0.14f}, {{3, 1.4f, -20}, 0.14f}, {{0, -0.9f, -120}, 0.14f},
                        {{0, 0, -60}, 1.0f},   {{0, 0, -90}, 1.0f},   {{0, 0, -200}, 1.0f},
                        {{0, 0, -50}, 1.0f},   {{0, 0, -14}, 1.0f},   {{0, 2.0f, -30}, 1.0f},
                        {{0, -1.5f, -30}, 1.0f}, {{0, 0, -5}, 1.0f},  {{0, 3, -250}, 1.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pos.z);
        EXPECT_FLOAT_EQ(b.level->friction_at(r.pos), r.friction);
    }
}

TEST(LevelIce, LaysHallsBetweenStoneWallsAndNarrowBridgesOverTheVoid) {
    Built b;
    // The hall's floor reaches at least 6.8 m to the side, and at 7.4 m the measurement meets the
    // top of the 3 m wall. The third argument is above the expected height in every call here: 4.5
    // for 3 m walls, 8 for the 6 m end wall.
    EXPECT_NEAR(b.ground(6.8f, -60.0f, 4.5f).value_or(-99.0f), 0.0f, 0.05f);
    EXPECT_NEAR(b.ground(7.4f, -60.0f, 4.5f).value_or(-99.0f), 3.0f, 0.05f);
    // Pillars reach the hall's top; the shifted rows leave the middle free.
    EXPECT_NEAR(b.ground(5.2f, -20.0f, 4.5f).value_or(-99.0f), 3.0f, 0.05f);
    // This pillar is the first lap's (-2.6, -44) moved by 112 m; the next check finds the middle
    // of that earlier row free.
    EXPECT_NEAR(b.ground(-2.6f, -156.0f, 4.5f).value_or(-99.0f), 3.0f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -44.0f, 4.5f).value_or(-99.0f), 0.0f, 0.05f);
    // The bridges: 5 m, then 4.2 m, no railings; the slab below is not solid.
    EXPECT_NEAR(b.ground(2.4f, -115.0f, 4.5f).value_or(-99.0f), 0.0f, 0.05f);
    // Half of 5 m is 2.5, so 2.4 has floor and 2.7 has none.
    EXPECT_FALSE(b.ground(2.7f, -115.0f, 4.5f).has_value());
    EXPECT_NEAR(b.ground(2.0f, -227.0f, 4.5f).value_or(-99.0f), 0.0f, 0.05f);
    // Half of 4.2 m is 2.1, so the samples lie 0.1 m to either side of the edge.
    EXPECT_FALSE(b.ground(2.2f, -227.0f, 4.5f).has_value());
    // The ramp climbs to the finish platform and its end wall.
    EXPECT_NEAR(b.ground(0.0f, -242.0f, 8.0f).value_or(-99.0f), 1.5f, 0.1f);
    EXPECT_NEAR(b.ground(0.0f, -258.0f, 5.5f).value_or(-99.0f), 3.0f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -264.5f, 8.0f).value_or(-99.0f), 6.0f, 0.05f);
    EXPECT_EQ(b.level->halls.size(), 7u);
}

TEST(LevelIce, SweepsThePillarHallsWithBarsThatClearThePillarsAndTheSpawn) {
    Built b;
    const auto s = b.all<Sweeper>();
    ASSERT_EQ(s.size(), 3u);
    // The first and third bars stand at the same place in their laps, as -47.5 - 112 = -159.5, and
    // share the long arm. The middle one is at -136 + 112 = -24 within its lap and has the short
    // arm.
    const float zs[] = {-47.5f, -136.0f, -159.5f};
    const float speed[] = {1.45f, -1.5f, 1.9f};
    // The long arm is limited by the pillar 2.6 m across and 3.5 m along from the hub. Taking 0.65
    // m off each for its half side leaves the nearest corner at (1.95, 2.85), 3.45 m away, so 3.2
    // passes it.
    const float arm[] = {3.2f, 2.4f, 3.2f};
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i]->global_position(), glm::vec3(0.0f, 0.0f, zs[i]));
        EXPECT_FLOAT_EQ(s[i]->speed, speed[i]);
        EXPECT_FLOAT_EQ(s[i]->arm_len, arm[i]);
        EXPECT_FLOAT_EQ(s[i]->height, 0.6f);
        EXPECT_EQ(s[i]->color, BAR);
        EXPECT_FLOAT_EQ(static_cast<float>(s[i]->angle()), 0.0f);
    }
    EXPECT_EQ(b.level->sweepers.size(), 3u);
    // The nearest corner of a (+-2.6, -44) pillar lies 3.45 m from the long bar's hub, the
    // icicle hall's spawn 5.5 m.
    EXPECT_LT(s[0]->arm_len, std::hypot(1.95f, 2.85f));
    // The spawn is the checkpoint spot at z -53, 5.5 m from the hub at z -47.5.
    EXPECT_LT(s[0]->arm_len, 5.5f);
    // The arm is chosen by the z within the lap, not the world's z.
    EXPECT_FLOAT_EQ(LevelIce::bar_arm(-24.0f), 2.4f);
    // With the world's z the bars at -47.5 and -159.5 would be told apart, although both need the
    // same arm.
    EXPECT_FLOAT_EQ(LevelIce::bar_arm(-47.5f), 3.2f);
}

TEST(LevelIce, PlacesFivePickupsAndSixGumPatchesALapGrowingInTheSecond) {
    Built b;
    const auto pickups = b.all<Pickup>();
    ASSERT_EQ(pickups.size(), 5u);
    EXPECT_EQ(pickups[0]->global_position(), glm::vec3(-3.5f, 0.0f, -51.5f));
    EXPECT_EQ(pickups[1]->global_position(), glm::vec3(3.5f, 0.0f, -51.5f));
    EXPECT_EQ(pickups[2]->global_position(), glm::vec3(0.0f, 0.0f, -101.5f));
    EXPECT_EQ(pickups[4]->global_position(), glm::vec3(3.5f, 0.0f, -163.5f));
    const auto gum = b.all<Gum>();
    ASSERT_EQ(gum.size(), 12u);
    const glm::vec3 at[] = {{-4.6f, 0, -86}, {4.6f, 0, -86}, {0, 0, -91}, {-4.6f, 0, -96}, {4.6f, 0, -96}, {0, 0, -101}};
    for (size_t i = 0; i < gum.size(); ++i) {
        SCOPED_TRACE(i);
        // The first six patches are the table itself, the next six the same places 112 m further
        // on. Each side grows by 0.6 m, from 3.6 by 4.2 to 4.2 by 4.8.
        const glm::vec3 want = at[i % 6] + glm::vec3(0.0f, 0.0f, i < 6 ? 0.0f : -112.0f);
        EXPECT_NEAR(glm::length(gum[i]->global_position() - want), 0.0f, 1e-4);
        const glm::vec2 size = i < 6 ? glm::vec2(3.6f, 4.2f) : glm::vec2(4.2f, 4.8f);
        EXPECT_NEAR(gum[i]->size.x, size.x, 1e-5);
        EXPECT_NEAR(gum[i]->size.y, size.y, 1e-5);
    }
}

TEST(LevelIce, TwoBuildsWithOneSeedGiveTheSameNetworkNodes) {
    // The 20 nodes are 3 bars, 5 pickups and 12 gum patches.
    course_test::expect_one_network_per_seed<Built>(20u);
    Built a(3);
    // The order follows the build, one lap after the other: bar, two pickups, six gum patches, a
    // pickup, then the second lap's first bar. typeid on the dereferenced pointer gives the exact
    // dynamic type, so a derived class would not pass.
    EXPECT_EQ(typeid(*a.level->net_node(0)), typeid(Sweeper));
    EXPECT_EQ(typeid(*a.level->net_node(1)), typeid(Pickup));
    EXPECT_EQ(typeid(*a.level->net_node(3)), typeid(Gum));
    EXPECT_EQ(typeid(*a.level->net_node(9)), typeid(Pickup));
    EXPECT_EQ(typeid(*a.level->net_node(10)), typeid(Sweeper));
}

TEST(LevelIce, AnIceEventDropsAHarmlessIcicleOnAClientAndHostileOnesAreDropped) {
    Built client(5, false, false, true);
    // An event holds the name, x, z and delay, in that order. The icicle appears on the floor
    // position with host off, which is what makes it harmless on the client.
    client.level->net_event({Value("ice"), Value(2.0), Value(-60.0), Value(1.2)});
    auto icicles = client.all<Bomb>();
    ASSERT_EQ(icicles.size(), 1u);
    EXPECT_EQ(icicles[0]->global_position(), glm::vec3(2.0f, 0.0f, -60.0f));
    EXPECT_FLOAT_EQ(icicles[0]->delay, 1.2f);
    EXPECT_TRUE(icicles[0]->icicle);
    EXPECT_FALSE(icicles[0]->host);
    // Covers short arrays, a wrong type, a wrong name and numbers out of range. Several look
    // ordinary: x 50 is far outside the walls, z -30 lies in a pillar hall where no icicles fall,
    // and a delay of 0 is refused just like a negative one.
    const Value::Array hostile[] = {
        {},
        {Value("ice")},
        {Value("ice"), Value(std::nan("")), Value(-60.0), Value(1.2)},
        {Value("ice"), Value(2.0), Value(-60.0), Value(0.0)},
        {Value("ice"), Value(2.0), Value(-60.0), Value(-1.0)},
        {Value("ice"), Value(2.0), Value(-60.0), Value(1e9)},
        {Value("ice"), Value(50.0), Value(-60.0), Value(1.2)},
        {Value("ice"), Value(0.0), Value(-30.0), Value(1.2)},
        {Value("ice"), Value(0.0), Value(INFINITY), Value(1.2)},
        {Value("ice"), Value(0.0), Value(-60.0), Value("x")},
        {Value("book"), Value(2.0), Value(-60.0), Value(1.2)},
        {Value(3.0), Value("x")},
    };
    for (const Value::Array& e : hostile) client.level->net_event(e);
    EXPECT_EQ(client.all<Bomb>().size(), 1u);
    // An aimed icicle may come down 3 m past a hall's end.
    client.level->net_event({Value("ice"), Value(0.0), Value(-192.5), Value(1.0)});
    EXPECT_EQ(client.all<Bomb>().size(), 2u);
    // The icicles now in the level do not show up in net_level(), which stays an empty array.
    EXPECT_TRUE(client.level->net_level().as_array()->empty());
}

TEST(LevelIce, TheHazardNumbersReachAClientAndHostileOnesAreDropped) {
    Built host(5), client(5, false, false, true);
    // Both levels advance by the same number of steps before the host's numbers are handed over.
    host.step(150);
    client.step(150);
    course_test::expect_takes_host_numbers(*client.level, *host.level);
    course_test::expect_hostile_numbers_dropped(*client.level);
}

}  // namespace
