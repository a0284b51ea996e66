/*
 * Builds the library course without a round and checks its fields, its solid floor, its hazards
 * and its network behaviour. Layout tests read a default host build, while the network tests build
 * a client and hand it events or a host's numbers directly, with no connection between them.
 * Hazards are collected from the tree by type and compared by index, so the order in which the
 * level creates them is part of what is tested. Expected tables shared with other courses go
 * through the `course_test` helpers.
 */
#include "levels/courses/library/level_library.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bomb.h"
#include "hazards/pickup.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

// The colours are written out again here instead of being read from the level, so a change of
// palette there fails these tests.
const glm::vec4 SHELF{0.4f, 0.25f, 0.15f, 1.0f};
const glm::vec4 PAPER{0.97f, 0.94f, 0.85f, 1.0f};
const glm::vec4 GOLD{0.95f, 0.75f, 0.3f, 1.0f};
const glm::vec4 OCHRE{0.85f, 0.65f, 0.2f, 1.0f};

struct Built : level_test::BuiltLevel<LevelLibrary> {
    // `host` and `client` are separate switches: a client build needs `host` false and `client`
    // true, as in `Built(5, false, false, true)`.
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false, bool client = false)
        : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .client = client, .ground_bottom = -30.0f}) {}
};

TEST(LevelLibrary, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelLibrary& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_biblioteca");
    EXPECT_EQ(l.finish_z(), -206.0f);
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_FLOAT_EQ(l.gravity_scale, 1.0f);
    EXPECT_EQ(l.wall_color, SHELF);
    EXPECT_EQ(l.dust_color, glm::vec4(0.95f, 0.88f, 0.75f, 0.8f));
    // One second is left on the drop timer before a round has run; the race tests rely on this for
    // the first book.
    EXPECT_FLOAT_EQ(l.drop_timer(), 1.0f);
    EXPECT_TRUE(l.paths.empty());
}

TEST(LevelLibrary, HasTheSevenCheckpointsOverFloorAndTheEightSpawns) {
    Built b;
    // The last spawn has y = 4 because the finish platform is 3 m up; like the others it starts 1
    // m above its floor.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}}, {-45.0f, {0, 1, -46}}, {-71.0f, {0, 1, -72}}, {-96.5f, {0, 1, -98}},
        {-129.0f, {0, 1, -130}}, {-155.0f, {0, 1, -156}}, {-188.5f, {0, 4, -190}},
    };
    course_test::expect_checkpoint_rows(b, rows, 4.5f, true);
    const auto& s = b.level->spawn_points;
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0], glm::vec3(-4.5f, 0.5f, -1.0f));
    EXPECT_EQ(s[7], glm::vec3(4.5f, 0.5f, -3.5f));
}

TEST(LevelLibrary, LaysTheWaypointsOfBothLapsAndTheFinish) {
    Built b;
    // The 1.4 rows lie around the two bridges, where the book blocks slide between z = -50 and -64
    // and between z = -134 and -148.
    const course_test::WaypointRow rows[] = {
        {0, -10, 3, 0}, {1, -16, 4, 0}, {4, -40, 4, 0}, {5, -48, 1.4f, 0}, {7, -69, 1.4f, 0}, {8, -74, 4, 0},
        {10, -92, 4, 0}, {11, -100, 4, 0}, {15, -132, 1.4f, 0}, {20, -176, 4, 0}, {21, -183, 3, 1}, {22, -194, 3, 3},
        {23, -211, 3, 3},
    };
    course_test::expect_waypoint_rows(b, 24u, rows);
}

TEST(LevelLibrary, LaysHallsBetweenShelvesAndABareBridgeOverTheVoid) {
    Built b;
    // Reading halls 14 m wide, open-book halls 12 m, shelf walls 5 m high and 1.2 m thick.
    EXPECT_NEAR(b.ground(6.8f, -30.0f, 4.5f).value_or(-99.0f), 0.0f, 0.05f);
    // A 14 m hall ends at x = 7, so with a wall 1.2 m thick both 7.5 and 8.1 hit its top, while
    // 6.8 is still floor. The 12 m hall ends at x = 6, so 6.5 is already wall. A probe that finds
    // nothing becomes -99 and fails the comparison instead of reading an empty optional.
    EXPECT_NEAR(b.ground(7.5f, -30.0f).value_or(-99.0f), 5.0f, 0.05f);
    EXPECT_NEAR(b.ground(8.1f, -30.0f).value_or(-99.0f), 5.0f, 0.05f);
    EXPECT_NEAR(b.ground(6.5f, -85.0f).value_or(-99.0f), 5.0f, 0.05f);
    // The bridge is 7 m of planks without railings; the ground slab below is not solid.
    EXPECT_NEAR(b.ground(3.4f, -55.0f).value_or(-99.0f), 0.0f, 0.05f);
    // Half of 7 m is 3.5, so 3.4 has a plank under it and 3.6 has none, on both bridges.
    EXPECT_FALSE(b.ground(3.6f, -55.0f).has_value());
    EXPECT_FALSE(b.ground(3.6f, -139.0f).has_value());
    // The ramp climbs to the finish platform, with its end wall and the finish line on it.
    EXPECT_NEAR(b.ground(0.0f, -184.0f).value_or(-99.0f), 1.5f, 0.1f);
    EXPECT_NEAR(b.ground(0.0f, -206.0f, 5.5f).value_or(-99.0f), 3.0f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -214.5f).value_or(-99.0f), 6.0f, 0.05f);
    ASSERT_EQ(b.level->halls.size(), 5u);
    EXPECT_EQ(b.level->halls[1].width, 14.0f);
    EXPECT_EQ(b.level->halls[2].width, 12.0f);
    // About two thousand spines, gathered as plain records.
    EXPECT_GT(b.level->_spines.size(), 1500u);
}

TEST(LevelLibrary, PlacesFourPickupsAndSlidesBookBlocksAcrossTheBridges) {
    Built b;
    const auto pickups = b.all<Pickup>();
    ASSERT_EQ(pickups.size(), 4u);
    EXPECT_EQ(pickups[0]->global_position(), glm::vec3(-4.0f, 0.0f, -28.0f));
    EXPECT_EQ(pickups[3]->global_position(), glm::vec3(4.0f, 0.0f, -112.0f));
    const auto pushers = b.all<Pusher>();
    ASSERT_EQ(pushers.size(), 6u);
    const float zs[] = {-50, -57, -64, -134, -141, -148};
    const float speed[] = {1.6f, 1.6f, 1.6f, 2.1f, 2.1f, 2.1f};
    // The first three blocks are on the first bridge, the rest on the second, which is faster and
    // starts one colour later. Block 4, for example, has speed 2.1, phase 2 * (4 % 3) = 2 and
    // colour 2.
    const size_t colour[] = {0, 1, 2, 1, 2, 3};
    for (size_t i = 0; i < pushers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pushers[i]->global_position(), glm::vec3(0.0f, 0.0f, zs[i]));
        EXPECT_FLOAT_EQ(pushers[i]->travel, 3.6f);
        EXPECT_NEAR(pushers[i]->speed, speed[i], 1e-5);
        EXPECT_FLOAT_EQ(pushers[i]->phase, 2.0f * static_cast<float>(i % 3));
        EXPECT_EQ(pushers[i]->color, LevelLibrary::BOOKS[colour[i]]);
        // The stripe is gold, no longer white.
        bool gold = false;
        // The flag is needed beside the check for white: a block without any mesh would pass the
        // loop without a single comparison.
        for (const auto& c : pushers[i]->block.get()->children()) {
            if (const auto* m = dynamic_cast<const MeshInstance*>(c.get())) {
                EXPECT_NE(m->material()->albedo, glm::vec4(1.0f));
                gold = gold || m->material()->albedo == GOLD;
            }
        }
        EXPECT_TRUE(gold);
    }
    EXPECT_EQ(b.level->pendulums.size(), 6u);
}

TEST(LevelLibrary, TurnsPageSweepersTwoInTheFirstLapThreeFasterInTheSecond) {
    Built b;
    const auto s = b.all<Sweeper>();
    ASSERT_EQ(s.size(), 5u);
    const float zs[] = {-79, -88, -161, -167.5f, -174};
    // The last three speeds are the first lap's times 1.25: 1.5 becomes 1.875 and 1.7 becomes
    // 2.125. The sign alternates, so neighbouring arms turn opposite ways.
    const float speed[] = {1.5f, -1.7f, 1.875f, -2.125f, 1.875f};
    const float phase[] = {0.0f, 1.2f, 0.0f, 1.2f, 2.4f};
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s[i]->global_position().z, zs[i], 1e-4);
        EXPECT_NEAR(s[i]->speed, speed[i], 1e-5);
        // No step has run yet, so the angle is still the starting phase.
        EXPECT_NEAR(s[i]->angle(), phase[i], 1e-5);
        EXPECT_FLOAT_EQ(s[i]->arm_len, 5.4f);
        EXPECT_FLOAT_EQ(s[i]->height, 0.55f);
        EXPECT_EQ(s[i]->color, PAPER);
    }
    EXPECT_EQ(b.level->sweepers.size(), 5u);
}

TEST(LevelLibrary, TwoBuildsWithOneSeedGiveTheSameNetworkNodes) {
    // Fifteen nodes are the 4 pickups, 6 pushers and 5 sweepers counted in the tests above.
    course_test::expect_one_network_per_seed<Built>(15u);
    Built a(3);
    // Nodes are numbered along the course, not grouped by type: pickups, pushers and sweepers of
    // the first lap take 0 to 6, and index 7 begins again with a pickup. Host and client must
    // number them alike, since an index is how a node is looked up.
    EXPECT_EQ(typeid(*a.level->net_node(0)), typeid(Pickup));
    EXPECT_EQ(typeid(*a.level->net_node(2)), typeid(Pusher));
    EXPECT_EQ(typeid(*a.level->net_node(5)), typeid(Sweeper));
    EXPECT_EQ(typeid(*a.level->net_node(7)), typeid(Pickup));
}

TEST(LevelLibrary, ABookEventDropsABookOnAClientAndHostileOnesAreDropped) {
    Built client(5, false, false, true);
    // The fields are the tag, x, z, the delay in seconds and a colour index; index 3 gives the
    // ochre checked below.
    client.level->net_event({Value("book"), Value(2.0), Value(-30.0), Value(1.2), Value(3)});
    auto books = client.all<Bomb>();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->global_position(), glm::vec3(2.0f, 0.0f, -30.0f));
    EXPECT_FLOAT_EQ(books[0]->delay, 1.2f);
    EXPECT_FALSE(books[0]->host);
    ASSERT_TRUE(books[0]->heavy.has_value());
    EXPECT_EQ(*books[0]->heavy, OCHRE);
    // Most rows spoil one field of a good event: a NaN x, a colour index out of range or with a
    // fraction, a negative or huge delay, an x outside the hall, a z over the bridge, an infinite
    // z, an unknown tag. The others are empty, cut short or start with a number instead of a tag.
    const Value::Array hostile[] = {
        {},
        {Value("book")},
        {Value("book"), Value(std::nan("")), Value(-30.0), Value(1.2), Value(0)},
        {Value("book"), Value(2.0), Value(-30.0), Value(1.2), Value(5)},
        {Value("book"), Value(2.0), Value(-30.0), Value(1.2), Value(1.5)},
        {Value("book"), Value(2.0), Value(-30.0), Value(-1.0), Value(0)},
        {Value("book"), Value(2.0), Value(-30.0), Value(1e9), Value(0)},
        {Value("book"), Value(50.0), Value(-30.0), Value(1.2), Value(0)},
        {Value("book"), Value(0.0), Value(-60.0), Value(1.2), Value(0)},
        {Value("book"), Value(0.0), Value(INFINITY), Value(1.2), Value(0)},
        {Value("gift"), Value(2.0), Value(-30.0), Value(1.2), Value(0)},
        {Value(3.0), Value("x")},
    };
    for (const Value::Array& e : hostile) client.level->net_event(e);
    // Still the one book from the good event, so none of the rows added another.
    EXPECT_EQ(client.all<Bomb>().size(), 1u);
    // A book may come down 3 m past a hall's end, where it was aimed at a racer.
    client.level->net_event({Value("book"), Value(0.0), Value(-128.5), Value(1.2), Value(0)});
    EXPECT_EQ(client.all<Bomb>().size(), 2u);
    EXPECT_TRUE(client.level->net_level().as_array()->empty());
}

TEST(LevelLibrary, TheHazardNumbersReachAClientAndHostileOnesAreDropped) {
    Built host(5), client(5, false, false, true);
    // Both sides run the same 150 steps, so the hazards have left their starting poses before the
    // numbers are handed over.
    host.step(150);
    client.step(150);
    course_test::expect_takes_host_numbers(*client.level, *host.level);
    course_test::expect_hostile_numbers_dropped(*client.level);
}

}  // namespace
