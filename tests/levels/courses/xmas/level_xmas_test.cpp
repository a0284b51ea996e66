/*
 * Builds the Christmas course without a round or racers and checks it in two ways. The first tests
 * compare a fresh build with tables: fields, checkpoints, waypoints, hazards, floors and friction.
 * The later ones let it run or call it directly: a host build is stepped and its events are read
 * from `sent`, while a client build is fed events and state as if they came from a host. The
 * second lap lies 120 m further along -z and 5 m higher, but has more hazards, so their tables
 * spell out both laps.
 */
#include "levels/courses/xmas/level_xmas.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bomb.h"
#include "hazards/boulder.h"
#include "hazards/pendulum.h"
#include "hazards/pickup.h"
#include "hazards/train.h"
#include "kit/mesh_cache.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"

namespace {

constexpr glm::vec4 SNOW{0.95f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 RED{0.85f, 0.12f, 0.15f, 1.0f};
constexpr glm::vec4 BROWN{0.55f, 0.38f, 0.22f, 1.0f};

// The course built on its own, as a host (events recorded) or as a client.
struct Built : level_test::BuiltLevel<LevelXmas> {
    // One flag sets both roles, so a build is either host or client, never both or neither.
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false) : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .meshes = true, .client = !host}) {}
};

// Finds the stripe mesh among the children of the log's rolling part by its node name. Null means
// there is no such child, or that it is not a mesh, so callers check the result before using it.
const MeshInstance* rings_of(const RollingLog& log) {
    for (const auto& c : log.roll.get()->children()) {
        if (c->name() == "rings") return dynamic_cast<const MeshInstance*>(c.get());
    }
    return nullptr;
}

TEST(LevelXmas, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelXmas& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "SATUL LUI MOS CRACIUN");
    EXPECT_EQ(l.goal, "Ajunge la horn!");
    EXPECT_EQ(l.record_key, "best_craciun");
    EXPECT_FLOAT_EQ(l.finish_line_z, -270.0f);
    EXPECT_EQ(l.finish_z(), -270.0f);
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.lives, 0);
    EXPECT_EQ(l.round_time, 0.0);
    EXPECT_EQ(l.respawn_spread, glm::vec2(4.0f, 1.0f));
    EXPECT_FLOAT_EQ(l.lap_start, -14.0f);
    EXPECT_FLOAT_EQ(l.lap_len, 120.0f);
    EXPECT_FLOAT_EQ(l.lap_rise, 5.0f);
    EXPECT_EQ(l.slope_color, SNOW);
    EXPECT_EQ(l.wall_color, glm::vec4(0.6f, 0.38f, 0.22f, 1.0f));
    EXPECT_EQ(l.dust_color, glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(l._drop_t, 1.0f);
    // No level array of its own.
    EXPECT_TRUE(l.net_level().as_array()->empty());
}

TEST(LevelXmas, HasTheThirteenCheckpointsOverSolidFloor) {
    Built b;
    // The five rows from -47 to -117 return in the second lap 120 m further and 5 m higher: -47 at
    // height 6 becomes -167 at height 11. With the start, the row between the laps and the one at
    // the finish that makes 1 + 5 + 1 + 5 + 1 = 13. Heights on the laps are 1 m above the floor.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}}, {-47.0f, {0, 6, -51}}, {-57.0f, {0, 6, -58}}, {-81.0f, {0, 6, -82}},
        {-95.0f, {0, 6, -96}}, {-117.0f, {0, 6, -118}}, {-134.5f, {0, 6, -132}}, {-167.0f, {0, 11, -171}},
        {-177.0f, {0, 11, -178}}, {-201.0f, {0, 11, -202}}, {-215.0f, {0, 11, -216}}, {-237.0f, {0, 11, -238}},
        {-262.5f, {0, 14, -264}},
    };
    course_test::expect_checkpoint_rows(b, rows, std::nullopt, true);
    course_test::expect_start_grid(b.level->spawn_points);
}

TEST(LevelXmas, LaysTheWaypointsOfBothLaps) {
    Built b;
    // A sample of the 38 waypoints, with the index first. A lap has 17 of them, so waypoint 4 at z
    // -45 and height 4.9 has its twin at 21, z -165 and height 9.9. One start point and three at
    // the finish complete the count: 1 + 34 + 3.
    const course_test::WaypointRow rows[] = {
        {0, -10, 4, 0}, {1, -20, 4, 0.9f}, {4, -45, 4, 4.9f}, {5, -51, 4, 5}, {6, -60, 4, 5}, {8, -77, 4, 5},
        {9, -86, 4, 5}, {10, -92, 2, 5}, {11, -97, 1, 5}, {14, -115, 1, 5}, {15, -120, 4, 5}, {17, -133, 3, 5},
        {18, -140, 4, 5.9f}, {21, -165, 4, 9.9f}, {22, -171, 4, 10}, {27, -212, 2, 10}, {31, -235, 1, 10},
        {34, -253, 3, 10}, {35, -257, 3, 11}, {37, -276, 3, 13},
    };
    course_test::expect_waypoint_rows(b, 38u, rows, 0.2f);
    for (const auto& r : rows) EXPECT_EQ(b.level->waypoints[r.i].pos.x, 0.0f) << r.i;
}

TEST(LevelXmas, PlacesPickupsTrainsAndPendulumsInSyncOrder) {
    Built b;
    const auto pickups = b.all<Pickup>();
    ASSERT_EQ(pickups.size(), 6u);
    for (size_t i = 0; i < pickups.size(); ++i) {
        SCOPED_TRACE(i);
        // Three pickups per lap, left to right: number 4 is the middle one of the second lap, at x
        // 0, height 10 and z -171.5.
        const float lap = i < 3 ? 0.0f : 1.0f;
        EXPECT_EQ(pickups[i]->global_position(), glm::vec3(-4.0f + 4.0f * static_cast<float>(i % 3), 5.0f + 5.0f * lap,
                                                           -51.5f - 120.0f * lap));
    }
    struct TrainRow {
        float z, speed, period, phase, dir, y;
    };
    // The second lap is no plain copy of the first: it has three trains instead of two, they run
    // at 12 instead of 10, and their z values are not the first lap's moved by 120.
    const TrainRow trains[] = {{-63, 10, 4.2f, 0, 1, 5},        {-72, 10, 4.8f, 1.7f, -1, 5},
                               {-182, 12, 3.8f, 0, 1, 10},      {-188.5f, 12, 4.4f, 1.7f, -1, 10},
                               {-195, 12, 5.0f, 3.4f, 1, 10}};
    const auto ts = b.all<Train>();
    ASSERT_EQ(ts.size(), std::size(trains));
    for (size_t i = 0; i < ts.size(); ++i) {
        SCOPED_TRACE(i);
        const TrainRow& r = trains[i];
        EXPECT_EQ(ts[i]->global_position(), glm::vec3(0.0f, r.y, r.z));
        EXPECT_EQ(ts[i]->cars, 3);
        EXPECT_FLOAT_EQ(ts[i]->speed, r.speed);
        EXPECT_FLOAT_EQ(ts[i]->span, 14.0f);
        EXPECT_NEAR(ts[i]->period, r.period, 1e-5);
        EXPECT_NEAR(ts[i]->phase, r.phase, 1e-5);
        EXPECT_EQ(ts[i]->dir, r.dir);
        ASSERT_EQ(ts[i]->colors.size(), 3u);
        EXPECT_EQ(ts[i]->colors[0], BROWN);
        EXPECT_EQ(ts[i]->colors[1], BROWN);
        EXPECT_EQ(ts[i]->colors[2], RED);
    }
    struct SwingRow {
        float z, speed, phase, y;
        bool red;
    };
    // Phases climb by 2.1 and speeds by 0.2 along each lap. Both start over in the second, as does
    // the colour pattern, which begins with red again.
    const SwingRow swings[] = {{-99, 2.1f, 0, 5, true},        {-106, 2.3f, 2.1f, 5, false},
                               {-113, 2.5f, 4.2f, 5, true},    {-218.5f, 2.4f, 0, 10, true},
                               {-223.5f, 2.6f, 2.1f, 10, false}, {-228.5f, 2.8f, 4.2f, 10, true},
                               {-233.5f, 3.0f, 6.3f, 10, false}};
    const auto ps = b.all<Pendulum>();
    ASSERT_EQ(ps.size(), std::size(swings));
    for (size_t i = 0; i < ps.size(); ++i) {
        SCOPED_TRACE(i);
        const SwingRow& r = swings[i];
        EXPECT_EQ(ps[i]->global_position(), glm::vec3(0.0f, r.y, r.z));
        EXPECT_NEAR(ps[i]->speed, r.speed, 1e-5);
        EXPECT_NEAR(ps[i]->phase, r.phase, 1e-5);
        EXPECT_FLOAT_EQ(ps[i]->amp, 1.0f);
        EXPECT_FALSE(ps[i]->blade);
        EXPECT_EQ(ps[i]->color, r.red ? RED : SNOW);
    }
    // Trains and pendulums answer the bot's danger query.
    EXPECT_EQ(b.level->pendulums.size(), 12u);
    // Per lap: three pickups, the trains, the pendulums.
    const char* order = "PPPTTSSSPPPTTTSSSS";
    // Eight nodes in the first lap and ten in the second. The order matters as much as the count,
    // since state values carry no names and host and client can only match them by position.
    ASSERT_EQ(b.level->net_node_count(), 18u);
    for (size_t i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        const Node* n = b.level->net_node(i);
        // 'S' is whatever is neither a pickup nor a train. The counts above, 6 pickups and 5
        // trains out of 18, leave exactly seven places for the seven pendulums.
        const char kind = dynamic_cast<const Pickup*>(n) ? 'P' : dynamic_cast<const Train*>(n) ? 'T' : 'S';
        EXPECT_EQ(kind, order[i]);
    }
}

TEST(LevelXmas, BuildsTwoSnowSlopesBridgesAndTheChimneyFinish) {
    Built b;
    struct Row {
        float z1, y1, every, speed, big;
    };
    const Row rows[] = {{-46, 5, 1.3f, 5.7f, 0.45f}, {-166, 10, 1.1f, 6.3f, 0.55f}};
    ASSERT_EQ(b.level->slopes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const LevelLogs::Slope& s = b.level->slopes[i];
        EXPECT_FLOAT_EQ(s.z1, rows[i].z1);
        EXPECT_FLOAT_EQ(s.y1, rows[i].y1);
        EXPECT_NEAR(s.every, rows[i].every, 1e-5);
        EXPECT_NEAR(s.speed, rows[i].speed, 1e-5);
        EXPECT_NEAR(s.big, rows[i].big, 1e-5);
        // Each slope climbs 5 m over 32 m of z, so its surface is sqrt(32² + 5²) = 32.39 m long
        // and tilted by atan(5 / 32) = 8.88 degrees.
        EXPECT_NEAR(s.len, 32.39f, 0.01f);
        EXPECT_NEAR(std::atan2(s.n.z, s.n.y), glm::radians(8.88f), 1e-3);
    }
    struct Floor {
        float x, z, top;
    };
    // Several probes sit in pairs on both sides of an edge: at z -125 the floor at x 5.9 is 5 m
    // high and the rim at 6.2 is 1 m higher. At -258 the probe is halfway up the last ramp,
    // between 10 and 13.
    const Floor floors[] = {{0, 4.25f, 2},     {0, -51, 5},     {0, -87, 5},     {2.4f, -100, 5}, {5.9f, -125, 5},
                            {6.2f, -125, 6},   {0, -207, 10},   {0, -258, 11.5f}, {0, -270, 13},  {0, -280.5f, 16},
                            {4.9f, -275, 13},  {5.2f, -275, 14}};
    for (const Floor& f : floors) {
        SCOPED_TRACE(f.z);
        EXPECT_NEAR(b.ground(f.x, f.z).value_or(-99.0f), f.top, 1e-3);
    }
    // The bridge is 5 m wide and the ground slab far below is scenery.
    EXPECT_FALSE(b.ground(2.6f, -100.0f).has_value());
    EXPECT_FALSE(b.ground(30.0f, -130.0f).has_value());
    struct Hgt {
        float z, h;
    };
    // Within a slope the height follows z in a straight line: -30 is 16 m into the 32 m climb, so
    // 2.5, and -150 is the same spot one lap on, so 5 + 2.5. The finish adds 3 m to the second
    // lap's 10.
    const Hgt hs[] = {{0, 0}, {-14, 0}, {-30, 2.5f}, {-46, 5}, {-100, 5}, {-133.9f, 5}, {-134, 8}, {-150, 7.5f}, {-166, 10},
                      {-200, 10}, {-270, 13}};
    for (const Hgt& h : hs) {
        SCOPED_TRACE(h.z);
        EXPECT_NEAR(b.level->_hgt(h.z), h.h, 1e-4);
    }
}

TEST(LevelXmas, TheRinksAreSlipperyOnlyOnTheCourse) {
    Built b;
    struct Row {
        glm::vec3 pos;
        float want;
    };
    // The ice reaches from z -80 to -94 and, one lap on, from -200 to -214; the rows at -79.9 and
    // -94.1 are just off its ends. Height counts too: a point well below the rink's floor gets the
    // normal 1.0, even in the right z range.
    const Row rows[] = {{{0, 5.6f, -87}, 0.18f},     {{0, 5.6f, -79.9f}, 1.0f},  {{0, 3, -87}, 1.0f},
                        {{0, 5.6f, -93.9f}, 0.18f},  {{0, 5.6f, -94.1f}, 1.0f},  {{4, 10.6f, -207}, 0.18f},
                        {{0, 10.6f, -199.9f}, 1.0f}, {{0, 10.6f, -214.1f}, 1.0f}, {{0, 4.4f, -207}, 1.0f},
                        {{0, 5.6f, -125}, 1.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pos.z);
        EXPECT_FLOAT_EQ(b.level->friction_at(r.pos), r.want);
    }
}

TEST(LevelXmas, LogsAreCandyCanesOrSnowballs) {
    Built b;
    // Six seconds at 60 steps each. With a log about every 1.3 s on one slope and every 1.1 s on
    // the other, that gives enough events for both kinds to turn up.
    b.step(60 * 6);
    ASSERT_GT(b.sent.size(), 6u);
    bool cane = false, ball = false;
    for (const Value& v : b.sent) {
        const Value::Array& a = *v.as_array();
        // A log event carries its kind, the slope's index, x, radius, half length and speed.
        // Anything else sent in this time, such as a gift event with its five values, stops the
        // test here.
        ASSERT_EQ(a.size(), 6u);
        ASSERT_EQ(*a[0].as_text(), "log");
        const auto si = static_cast<size_t>(*a[1].as_int());
        const float x = static_cast<float>(*a[2].as_real());
        const float r = static_cast<float>(*a[3].as_real());
        const float half = static_cast<float>(*a[4].as_real());
        const float speed = static_cast<float>(*a[5].as_real());
        const float base = b.level->slopes[si].speed;
        // The speed varies by up to a tenth around the slope's own: 5.7 gives 5.13 to 6.27.
        EXPECT_GE(speed, base * 0.9f - 1e-4f);
        EXPECT_LT(speed, base * 1.1f + 1e-4f);
        // 0.6 lies between the canes' fixed 0.42 and the smallest snowball's 0.85, so the radius
        // alone tells the two apart.
        if (r > 0.6f) {
            ball = true;
            EXPECT_GE(r, 0.85f);
            EXPECT_LT(r, 1.05f);
            EXPECT_GE(x, -5.5f);
            EXPECT_LT(x, 5.5f);
            EXPECT_NEAR(half, 0.8f * r, 1e-5);
        } else {
            cane = true;
            EXPECT_FLOAT_EQ(r, 0.42f);
            // A cane either spans the slope, 13.4 m around x 0, or covers one side only: centred
            // at 3.5 with half length 3.2 it reaches from 0.3 to 6.7 and leaves the other side
            // open.
            const bool whole = std::abs(half - 6.7f) < 1e-5f && x == 0.0f;
            const bool halfway = std::abs(half - 3.2f) < 1e-5f && std::abs(x) == 3.5f;
            EXPECT_TRUE(whole || halfway);
        }
    }
    EXPECT_TRUE(cane);
    EXPECT_TRUE(ball);
    for (const auto& ref : b.level->logs) {
        const RollingLog* log = ref.get();
        ASSERT_TRUE(log);
        if (log->radius > 0.6f) {
            // The kind has to follow from the radius on the node itself as well: a snowball is a
            // Boulder, a cane a plain RollingLog.
            ASSERT_TRUE(dynamic_cast<const Boulder*>(log));
            // Snow white, its darker band hidden.
            const auto& parts = log->roll.get()->children();
            // The order of the rolling part's children counts here: the ball comes first and the
            // band last.
            EXPECT_FALSE(dynamic_cast<const Node3D*>(parts.back().get())->is_visible());
            EXPECT_EQ(dynamic_cast<const MeshInstance*>(parts.front().get())->material()->albedo, SNOW);
        } else {
            EXPECT_FALSE(dynamic_cast<const Boulder*>(log));
            EXPECT_EQ(dynamic_cast<const MeshInstance*>(log->roll.get()->children().front().get())->material()->albedo,
                      RED);
            ASSERT_TRUE(rings_of(*log));
        }
    }
}

TEST(LevelXmas, CaneRingsAreBuiltOncePerShapeAndTurnWithTheLog) {
    // A client build that is never stepped rolls no logs itself, so `logs` holds just the three
    // made below, in this order.
    Built b(3, false);
    b.level->_make_log(0, 0.0f, 0.42f, 6.7f, 6.0f);
    b.level->_make_log(1, 0.0f, 0.42f, 6.7f, 6.0f);
    b.level->_make_log(0, 3.5f, 0.42f, 3.2f, 6.0f);
    ASSERT_EQ(b.level->logs.size(), 3u);
    const MeshInstance* long0 = rings_of(*b.level->logs[0].get());
    const MeshInstance* long1 = rings_of(*b.level->logs[1].get());
    const MeshInstance* short0 = rings_of(*b.level->logs[2].get());
    ASSERT_TRUE(long0 && long1 && short0);
    // Same pointer, not merely equal shape: the cache key is made of half length and radius, so
    // logs on different slopes share one mesh and each new shape adds one.
    EXPECT_EQ(long0->mesh(), long1->mesh());
    EXPECT_EQ(b.cache.fetch("cane_6.70_0.42"), long0->mesh());
    EXPECT_EQ(b.cache.fetch("cane_3.20_0.42"), short0->mesh());
    EXPECT_EQ(long0->material()->albedo, glm::vec4(1.0f));
    // 19 rings on the long log and 9 on the short one, of 1.03 x the radius, 0.24 m wide.
    const size_t per_ring = short0->mesh()->triangle_count() / 9;
    // The division above rounds down, so multiplying back shows that the nine rings share the
    // triangles evenly before the long log is measured by them.
    EXPECT_EQ(short0->mesh()->triangle_count(), per_ring * 9);
    EXPECT_EQ(long0->mesh()->triangle_count(), per_ring * 19);
    const Aabb& box = long0->mesh()->bounds();
    // 19 equal steps of about 0.705 m fill the log's 13.4 m, with a ring in the middle of each.
    // The first centre is at -6.7 + 0.353 = -6.347, and half a ring's width further out is the
    // mesh's edge at -6.467.
    const float step = 13.4f / 19.0f;
    EXPECT_NEAR(box.min.x, -6.7f + 0.5f * step - 0.12f, 1e-3);
    EXPECT_NEAR(box.max.x, 6.7f - 0.5f * step + 0.12f, 1e-3);
    // The rings' many sides reach out to their radius.
    for (float reach : {box.max.y, box.max.z, -box.min.y, -box.min.z}) {
        // A ring with flat sides touches its full radius only at the corners, so in a given
        // direction it may reach a little less: between 0.411 and 0.4326 here.
        EXPECT_LE(reach, 1.03f * 0.42f + 1e-4f);
        EXPECT_GT(reach, 0.95f * 1.03f * 0.42f);
    }
    // The rings hang under the rolling part.
    EXPECT_EQ(long0->parent(), b.level->logs[0].get()->roll.get());
    // Without decor the rings are an empty mesh.
    Built bare(3, false, true);
    // The rings node is still there without scenery and only its mesh is empty, so code that looks
    // it up finds it either way.
    bare.level->_make_log(0, 0.0f, 0.42f, 6.7f, 6.0f);
    const MeshInstance* none = rings_of(*bare.level->logs[0].get());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->mesh()->is_empty());
}

TEST(LevelXmas, CanesCallForAJumpAndSnowballsForADodge) {
    Built b(3, false);
    b.level->_make_log(0, 0.0f, 0.42f, 6.7f, 5.0f);
    b.level->_make_log(1, 2.0f, 0.95f, 0.76f, 5.0f);
    const glm::vec3 cane = b.level->logs[0].get()->global_position();
    const glm::vec3 ball = b.level->logs[1].get()->global_position();
    // The point is 5 m to the side of the cane's centre, still within its half length of 6.7, so
    // there is no way round it.
    EXPECT_TRUE(b.level->log_jump(cane + glm::vec3(5.0f, 0.0f, 2.0f), 0.25f));
    EXPECT_FALSE(b.level->log_jump(ball + glm::vec3(0.0f, 0.0f, 1.0f), 10.0f));
    // The answer is the snowball's own x, 2, not the asking point's 2.5, which leaves the choice
    // of side to the caller.
    const std::optional<float> dodge = b.level->big_log_ahead(ball + glm::vec3(0.5f, 0.0f, 8.0f));
    ASSERT_TRUE(dodge.has_value());
    EXPECT_NEAR(*dodge, 2.0f, 1e-4);
}

TEST(LevelXmas, GiftEventsMakeHeavyPictureBoxesOnAClient) {
    Built client(5, false);
    struct Row {
        float x, z, delay;
        int c;
        float base;
    };
    // A gift event carries x, z, delay and an index into GIFTS, but no height. The client works
    // that out from z, so the same kind of event lands at 5 in the first lap and at 10 in the
    // second.
    const Row rows[] = {{1.5f, -120.0f, 1.2f, 0, 5.0f}, {-4.0f, -131.0f, 1.4f, 3, 5.0f},
                        {0.0f, -240.0f, 1.1f, 2, 10.0f}, {3.0f, -251.0f, 1.3f, 1, 10.0f}};
    for (const Row& r : rows) client.level->net_event({Value("gift"), Value(r.x), Value(r.z), Value(r.delay), Value(r.c)});
    const auto gifts = client.all<Bomb>();
    ASSERT_EQ(gifts.size(), std::size(rows));
    for (size_t i = 0; i < gifts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gifts[i]->global_position(), glm::vec3(rows[i].x, rows[i].base, rows[i].z));
        EXPECT_NEAR(gifts[i]->delay, rows[i].delay, 1e-5);
        ASSERT_TRUE(gifts[i]->heavy.has_value());
        EXPECT_EQ(*gifts[i]->heavy, LevelXmas::GIFTS[static_cast<size_t>(rows[i].c)]);
        // A gift made from an event must not count as the host's own, or a client would decide
        // hits by itself.
        EXPECT_FALSE(gifts[i]->host);
        EXPECT_FALSE(gifts[i]->icicle);
    }
    // Receiving a gift must not send one on.
    EXPECT_TRUE(client.sent.empty());
    // The host's own gifts do flatten.
    Built host(5);
    host.level->_gift(0.0f, -125.0f, 1.2f, 1);
    ASSERT_EQ(host.all<Bomb>().size(), 1u);
    EXPECT_TRUE(host.all<Bomb>()[0]->host);
}

TEST(LevelXmas, HostileGiftAndLogEventsAreDropped) {
    // NaN needs rows of its own, because each ordered comparison with it is false: a check written
    // as "below the minimum or above the maximum" would let it through.
    const double nan = std::nan("");
    // Nearly every gift row spoils one thing in an otherwise good event: a missing value, a NaN,
    // an index outside 0 to 3 or not a whole number, a place off the gift floors or an impossible
    // delay. z -60 is on the course but has no gifts. The log rows do the same for slope index,
    // radius and length, and the last ones have an unknown kind, a number as kind, or nothing at
    // all.
    const Value::Array cases[] = {
        {Value("gift"), Value(0.0), Value(-125.0), Value(1.2)},
        {Value("gift"), Value(nan), Value(-125.0), Value(1.2), Value(0)},
        {Value("gift"), Value(0.0), Value(nan), Value(1.2), Value(0)},
        {Value("gift"), Value(0.0), Value(-125.0), Value(nan), Value(0)},
        {Value("gift"), Value(0.0), Value(-125.0), Value(1.2), Value(4)},
        {Value("gift"), Value(0.0), Value(-125.0), Value(1.2), Value(-1)},
        {Value("gift"), Value(0.0), Value(-125.0), Value(1.2), Value(1.5)},
        {Value("gift"), Value(0.0), Value(-125.0), Value(1.2), Value("1")},
        {Value("gift"), Value(1.0e9), Value(-125.0), Value(1.2), Value(0)},
        {Value("gift"), Value(0.0), Value(-60.0), Value(1.2), Value(0)},
        {Value("gift"), Value(0.0), Value(-1.0e9), Value(1.2), Value(0)},
        {Value("gift"), Value(0.0), Value(-125.0), Value(-1.0), Value(0)},
        {Value("gift"), Value(0.0), Value(-125.0), Value(1.0e6), Value(0)},
        {Value("log"), Value(7), Value(0.0), Value(0.42), Value(6.7), Value(6.0)},
        {Value("log"), Value(0), Value(0.0), Value(nan), Value(6.7), Value(6.0)},
        {Value("log"), Value(0), Value(0.0), Value(0.42), Value(6.7)},
        {Value("wave"), Value(0.0), Value(-125.0), Value(1.2), Value(0)},
        {Value(3), Value(0.0), Value(-125.0), Value(1.2), Value(0)},
        {},
    };
    Built client(3, false);
    const size_t children = client.level->children().size();
    for (const Value::Array& c : cases) client.level->net_event(c);
    // An unchanged child count shows that no event built a node, not even one missing from `logs`.
    EXPECT_EQ(client.level->children().size(), children);
    EXPECT_TRUE(client.level->logs.empty());
    // Sound ones still go through, each to its own handler.
    client.level->net_event({Value("gift"), Value(0.0), Value(-125.0), Value(1.2), Value(0)});
    // Good events close to the dropped ones show that those fell to their one bad value, not to a
    // handler that refuses everything.
    client.level->net_event({Value("log"), Value(1), Value(-3.5), Value(0.42), Value(3.2), Value(6.3)});
    EXPECT_EQ(client.all<Bomb>().size(), 1u);
    EXPECT_EQ(client.level->logs.size(), 1u);
}

TEST(LevelXmas, APeerWithoutScenerySpendsTheSameDrawsAndHasTheSameSyncedNodes) {
    Built full(13), bare(13, true, true);
    // Equal generator states after the build mean that the bare build made the same draws although
    // it shows no scenery. Otherwise later random choices would drift apart between the two peers.
    EXPECT_EQ(full.tree.rng().state(), bare.tree.rng().state());
    ASSERT_EQ(full.level->net_node_count(), bare.level->net_node_count());
    for (size_t i = 0; i < full.level->net_node_count(); ++i)
        EXPECT_EQ(full.level->net_node(i)->name(), bare.level->net_node(i)->name());
    for (size_t i = 0; i < full.level->slopes.size(); ++i) EXPECT_EQ(full.level->slopes[i].t, bare.level->slopes[i].t);
}

TEST(LevelXmas, TwoBuildsFromOneSeedAgreeAndTheStateReachesAClient) {
    Built a(11), c(11), client(11, false);
    ASSERT_EQ(a.level->slopes.size(), c.level->slopes.size());
    for (size_t i = 0; i < a.level->slopes.size(); ++i) EXPECT_EQ(a.level->slopes[i].t, c.level->slopes[i].t);
    EXPECT_EQ(a.level->children().size(), c.level->children().size());
    ASSERT_EQ(a.level->net_node_count(), c.level->net_node_count());
    for (size_t i = 0; i < a.level->net_node_count(); ++i) {
        EXPECT_EQ(a.level->net_node(i)->name(), c.level->net_node(i)->name());
        // The place among the siblings has to agree as well as the name, so both builds added
        // their nodes in the same order.
        EXPECT_EQ(a.level->net_node(i)->index_in_parent(), c.level->net_node(i)->index_in_parent());
    }
    a.step(60 * 3);
    // The host has run for three seconds, so its state has moved on from that of a fresh build and
    // the equality below can only come from applying it.
    client.level->apply_net_state(a.level->net_state());
    EXPECT_EQ(client.level->net_state(), a.level->net_state());
    // The client's own step runs nothing: no logs and no events of its own.
    client.step(60);
    EXPECT_TRUE(client.level->logs.empty());
    EXPECT_TRUE(client.sent.empty());
    const std::vector<float> kept = client.level->net_state();
    // One NaN for each of the 18 synced nodes. The state has to stay as it was, and as NaN never
    // equals itself, the comparison would fail if even one had got in.
    client.level->apply_net_state(std::vector<float>(18, std::nanf("")));
    EXPECT_EQ(client.level->net_state(), kept);
}

}  // namespace
