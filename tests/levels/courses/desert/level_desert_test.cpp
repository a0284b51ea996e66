/*
 * Builds the desert course and compares it with tables of z positions, heights and speeds, then
 * drives its wind clock by hand. Lap 1 repeats lap 0 at -82.1 up to the glass, and from there at
 * -87.34, because its eight glass rows are two more than lap 0 has and add 2 * 2.62 metres. Wind
 * direction and flags both follow from the clock _t, so tests set _t and then run a frame or hand
 * in a network value. The real panes come from the seed, and builds as host, as non-host and
 * without decor must agree on them.
 */
#include "levels/courses/desert/level_desert.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/conveyor.h"
#include "hazards/glass_row.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

// Passing host as false sets only the build's flag; tests of the client's clock also call
// net_client() on the level.
struct Built : level_test::BuiltLevel<LevelDesert> {
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false)
        : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .ground_bottom = -13.0f}) {}
};

// One number for each row is enough, since exactly one of its two panes is real: 1 when it is pane
// 1, else 0. An entry that is not a GlassRow also gives 0.
std::vector<int> real_panes(LevelDesert& l) {
    std::vector<int> out;
    for (const NodeRef<Node>& n : l.door_walls) {
        const auto* row = dynamic_cast<const GlassRow*>(n.get());
        out.push_back(row && row->is_real(1) ? 1 : 0);
    }
    return out;
}

TEST(LevelDesert, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelDesert& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "DESERTUL DE STICLA");
    EXPECT_EQ(l.goal, "Doar un geam e adevarat!");
    EXPECT_EQ(l.record_key, "best_desert");
    EXPECT_NEAR(LevelDesert::FINISH_Z, -200.34f, 1e-4);
    EXPECT_NEAR(*l.finish_z(), -200.34f, 1e-4);
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.wall_color, glm::vec4(0.86f, 0.66f, 0.42f, 1.0f));
    EXPECT_EQ(l.dust_color, glm::vec4(0.97f, 0.85f, 0.6f, 0.9f));
    // The posts take the wall colour darkened to 0.85 in red, green and blue, while alpha stays 1.
    EXPECT_EQ(l.arch_post_color(), glm::vec4(0.86f * 0.85f, 0.66f * 0.85f, 0.42f * 0.85f, 1.0f));
    EXPECT_EQ(l._t, 0.0);
    EXPECT_EQ(l._wind_dir, 1);
}

TEST(LevelDesert, HasTheSevenCheckpointsOverSolidFloorAndTheEightSpawns) {
    Built b;
    struct Row {
        float trigger;
        glm::vec3 spawn;
    };
    const Row rows[] = {{999.0f, {0, 1, -4}},          {-41.0f, {0, 1, -43}},       {-63.1f, {0, 1, -64.1f}},
                        {-91.1f, {0, 1, -92.1f}},      {-123.1f, {0, 1, -125.1f}},  {-150.44f, {0, 1, -151.44f}},
                        {-186.94f, {0, 4, -188.44f}}};
    ASSERT_EQ(b.level->checkpoints.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Checkpoint& c = b.level->checkpoints[i];
        EXPECT_NEAR(c.trigger_z, rows[i].trigger, 1e-3);
        EXPECT_NEAR(c.spawn.x, rows[i].spawn.x, 1e-4);
        EXPECT_NEAR(c.spawn.y, rows[i].spawn.y, 1e-4);
        EXPECT_NEAR(c.spawn.z, rows[i].spawn.z, 1e-3);
        // Floor under the spawn and under the whole sideways spread of a respawn.
        for (float x : {-4.0f, 0.0f, 4.0f}) {
            // A spawn hangs one metre above its floor, so the last one, at y 4, expects the raised
            // platform at 3.
            EXPECT_NEAR(b.ground(x, c.spawn.z).value_or(-99.0f), c.spawn.y - 1.0f, 0.05f) << x;
        }
    }
    course_test::expect_start_grid_on_floor(b);
}

TEST(LevelDesert, LaysTheWaypointsOfBothLapsAndTheFinish) {
    Built b;
    struct Row {
        float z, spread, x, y;
    };
    // The dune point at -12 returns at -94.1, which is 82.1 further on, but the first station at
    // -66.1 returns at -153.44, which is 87.34 further: the two extra glass rows lie between. Each
    // station's x swings between -2.2 and 2.2.
    const Row rows[] = {
        {-7, 3, 0, 0},
        // Lap 0: dunes, glass, four stations and the field's end.
        {-12, 3, 0, 0}, {-21, 3, 0, 2}, {-30, 3, 0, 0}, {-40, 3, 0, 0}, {-45, 2, 0, 0}, {-63.5f, 2, 0, 0},
        {-66.1f, 1, -2.2f, 0}, {-72.1f, 1, 2.2f, 0}, {-78.1f, 1, -2.2f, 0}, {-84.1f, 1, 2.2f, 0}, {-88.1f, 3, 0, 0},
        // Lap 1.
        {-94.1f, 3, 0, 0}, {-103.1f, 3, 0, 2}, {-112.1f, 3, 0, 0}, {-122.1f, 3, 0, 0}, {-127.1f, 2, 0, 0},
        {-150.84f, 2, 0, 0}, {-153.44f, 1, -2.2f, 0}, {-159.44f, 1, 2.2f, 0}, {-165.44f, 1, -2.2f, 0},
        {-171.44f, 1, 2.2f, 0}, {-175.44f, 3, 0, 0},
        // The finish.
        {-179.44f, 3, 0, 0.5f}, {-185.44f, 3, 0, 2.5f}, {-204.44f, 3, 0, 3}};
    const auto& w = b.level->waypoints;
    ASSERT_EQ(w.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(w[i].pos.z, rows[i].z, 1e-3);
        EXPECT_FLOAT_EQ(w[i].w, rows[i].spread);
        EXPECT_FLOAT_EQ(w[i].pos.x, rows[i].x);
        EXPECT_FLOAT_EQ(w[i].pos.y, rows[i].y);
    }
    // No separate lane paths: the waypoints are the whole route of this course.
    EXPECT_TRUE(b.level->paths.empty());
}

TEST(LevelDesert, LaysTheDunesWithRampsAndStoneBlocks) {
    Built b;
    struct Row {
        float x, z, top;
    };
    // The ramps pass height 1 at z -15 and -27 on either side of the top at 2. Blocks stand 0.6
    // above the dune beside them, so the one at -19 reads 2.6. The lap 1 rows are the same places
    // moved by -82.1.
    const Row rows[] = {{0, -10, 0},  {0, -15, 1},     {0, -21, 2},     {5.9f, -21, 2},  {0, -27, 1},
                        {0, -35, 0},  {6.3f, -9, 0.6f}, {-6.3f, -19, 2.6f}, {6.3f, -33, 0.6f}, {-6.3f, -39, 0.6f},
                        {0, -103.1f, 2}, {0, -97.1f, 1}, {6.3f, -101.1f, 2.6f}, {0, -43, 0},  {4.9f, -43, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << ", " << r.z);
        EXPECT_NEAR(b.ground(r.x, r.z).value_or(-99.0f), r.top, 0.05f);
    }
    // The flat dune parts have no side walls; the ramps have.
    EXPECT_FALSE(b.ground(6.2f, -21.0f).has_value());
    // At this z the ramp itself is at height 1, so the wall rises one metre above it.
    EXPECT_NEAR(b.ground(6.2f, -15.0f).value_or(-99.0f), 2.0f, 0.1f);
    ASSERT_EQ(b.level->flags.size(), 8u);
    const glm::vec3 at = b.level->flags[0].get()->global_position();
    EXPECT_NEAR(at.x, -6.6f, 1e-4);
    EXPECT_NEAR(at.y, 3.2f, 1e-4);
    EXPECT_NEAR(at.z, -14.0f, 1e-4);
    EXPECT_NEAR(b.level->flags[7].get()->global_position().y, 2.6f, 1e-4);
    // The backdrop lies below the fall line and stops nothing.
    EXPECT_FALSE(b.ground(30.0f, -100.0f).has_value());
}

TEST(LevelDesert, BuildsSixAndEightGlassRowsWithOneRealPaneEach) {
    Built b;
    const auto rows = b.all<GlassRow>();
    ASSERT_EQ(rows.size(), 14u);
    ASSERT_EQ(b.level->door_walls.size(), 14u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // The first six rows belong to lap 0. Row 8 becomes k 2 of lap 1 and must lie at -82.1 -
        // 47.5 - 5.24 = -134.84.
        const size_t k = i < 6 ? i : i - 6;
        const float o = i < 6 ? 0.0f : -82.1f;
        EXPECT_EQ(b.level->door_walls[i].get(), rows[i]);
        EXPECT_NEAR(rows[i]->row_z(), o - 47.5f - 2.62f * static_cast<float>(k), 1e-3);
        ASSERT_EQ(rows[i]->door_count(), 2u);
        EXPECT_FLOAT_EQ(rows[i]->door_x(0), -1.4f);
        EXPECT_FLOAT_EQ(rows[i]->door_x(1), 1.4f);
        // Two booleans that differ mean exactly one real pane, neither none nor both.
        EXPECT_NE(rows[i]->is_real(0), rows[i]->is_real(1));
    }
    // Gaps: 0.2 m after the landing and before the field, 0.2 m between the panes.
    EXPECT_FALSE(b.ground(1.4f, -46.1f).has_value());
    EXPECT_FALSE(b.ground(0.0f, -50.0f).has_value());
    EXPECT_FALSE(b.ground(1.4f, -62.05f).has_value());
    EXPECT_NEAR(b.ground(0.0f, -62.2f).value_or(-99.0f), 0.0f, 1e-3);
    // The field of lap 1 begins just before this point, 87.34 after that of lap 0, so a changed
    // row count or spacing shows up here.
    EXPECT_NEAR(b.ground(0.0f, -149.5f).value_or(-99.0f), 0.0f, 1e-3);
    // The guide rails do not stop a fall.
    EXPECT_FALSE(b.ground(3.6f, -55.0f).has_value());
}

TEST(LevelDesert, TheSameSeedGivesEveryPeerTheSameRealPanes) {
    Built a(21), c(21, false), bare(21, true, true);
    EXPECT_EQ(real_panes(*a.level), real_panes(*c.level));
    EXPECT_EQ(real_panes(*a.level), real_panes(*bare.level));
    // And the scenery draws after them in the same number.
    EXPECT_EQ(a.tree.rng().randf(), bare.tree.rng().randf());
    bool differs = false;
    // A single other seed could give the same panes by chance, so up to five are tried and the
    // loop ends at the first that differs.
    for (uint64_t s = 1; s < 6 && !differs; ++s) differs = real_panes(*Built(s).level) != real_panes(*a.level);
    EXPECT_TRUE(differs);
}

TEST(LevelDesert, SetsCactiAndTwoThenFourQuicksandPatchesFasterInTheSecondLap) {
    Built b;
    const auto sands = b.all<Conveyor>();
    struct Row {
        float x, z, speed;
    };
    // Lap 0 has sand at its first and third stations, so both patches lie at x -2.2; lap 1 has it
    // at all four and alternates sides. Each patch is centred 2 metres past its station's
    // waypoint, as -68.1 is to -66.1.
    const Row rows[] = {{-2.2f, -68.1f, 3.3f},   {-2.2f, -80.1f, 3.3f},   {-2.2f, -155.44f, 3.9f},
                        {2.2f, -161.44f, 3.9f},  {-2.2f, -167.44f, 3.9f}, {2.2f, -173.44f, 3.9f}};
    ASSERT_EQ(sands.size(), std::size(rows));
    for (size_t i = 0; i < sands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(sands[i]->global_position().x, rows[i].x, 1e-4);
        EXPECT_NEAR(sands[i]->global_position().z, rows[i].z, 1e-3);
        EXPECT_NEAR(sands[i]->speed, rows[i].speed, 1e-5);
        EXPECT_FLOAT_EQ(sands[i]->width, 4.0f);
        EXPECT_FLOAT_EQ(sands[i]->length, 5.0f);
        std::vector<const MeshInstance*> meshes;
        for (const auto& c : sands[i]->children()) {
            if (const auto* m = dynamic_cast<const MeshInstance*>(c.get())) meshes.push_back(m);
        }
        // At least one mesh must follow the first, or the colour loop below would check nothing.
        // The order counts: the base comes first, the darker parts after it.
        ASSERT_GE(meshes.size(), 2u);
        EXPECT_EQ(meshes[0]->material()->albedo, glm::vec4(0.78f, 0.6f, 0.35f, 1.0f));
        for (size_t k = 1; k < meshes.size(); ++k) EXPECT_EQ(meshes[k]->material()->albedo, glm::vec4(0.68f, 0.5f, 0.3f, 1.0f));
    }
    // Cacti stand 2.4 m high, two per station, on the side away from the quicksand.
    for (float z : {-67.1f, -79.1f, -154.44f}) EXPECT_NEAR(b.ground(3.0f, z).value_or(-99.0f), 2.4f, 1e-3) << z;
    EXPECT_NEAR(b.ground(5.0f, -67.9f).value_or(-99.0f), 2.4f, 1e-3);
    EXPECT_NEAR(b.ground(-3.0f, -73.1f).value_or(-99.0f), 2.4f, 1e-3);
    EXPECT_NEAR(b.ground(-5.0f, -73.9f).value_or(-99.0f), 2.4f, 1e-3);
    // The field's stone side walls, 0.8 high, and its arms that stop nothing.
    EXPECT_NEAR(b.ground(6.2f, -75.0f).value_or(-99.0f), 0.8f, 1e-3);
    EXPECT_NEAR(b.ground(3.8f, -67.1f).value_or(-99.0f), 0.0f, 1e-3);
}

TEST(LevelDesert, RaisesTheStoneFinishPlatformBehindARamp) {
    Built b;
    EXPECT_NEAR(b.ground(0.0f, -177.0f).value_or(-99.0f), 0.0f, 0.05f);
    // Halfway up the ramp to the platform at 3; the slope calls for a wider tolerance than the
    // flat parts.
    EXPECT_NEAR(b.ground(0.0f, -181.94f).value_or(-99.0f), 1.5f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -190.0f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(4.9f, -200.34f).value_or(-99.0f), 3.0f, 1e-3);
    // With the probe at 4.9 this sets the platform's edge between 4.9 and 5.2, and shows that no
    // side wall stands there.
    EXPECT_FALSE(b.ground(5.2f, -200.34f).has_value());
    EXPECT_NEAR(b.ground(0.0f, -206.94f).value_or(-99.0f), 6.0f, 1e-3);
    EXPECT_FALSE(b.ground(0.0f, -207.6f).has_value());
    EXPECT_NEAR(b.ground(0.0f, 4.25f).value_or(-99.0f), 3.0f, 1e-3);
}

TEST(LevelDesert, TheWindBlowsRightThenLeftEveryFiveAndAHalfSeconds) {
    struct Row {
        double t;
        int dir;
    };
    // The times sit close around the turns: one lies between 5.71 and 5.72 s and the next between
    // 11.42 and 11.43. The last row is just after the third, when the wind blows left again.
    const Row rows[] = {{0.0, 1}, {5.71, 1}, {5.72, -1}, {11.42, -1}, {11.43, 1}, {17.14, -1}};
    for (const Row& r : rows) EXPECT_EQ(LevelDesert::wind_now(r.t), r.dir) << r.t;
}

TEST(LevelDesert, FindsTheWindZoneOfAPlaceWithItsPad) {
    struct Row {
        float z, pad;
        int zone;
    };
    // The pad does not widen both ends alike. With a pad of 2 the near edge moves by 4, from -8 to
    // -4, while the far edge moves by 2, from -40 to -42. The second zone, from -90.1 to -122.1,
    // behaves the same way.
    const Row rows[] = {{-7.9f, 0.0f, -1},  {-8.1f, 0.0f, 0},   {-39.9f, 0.0f, 0},  {-41.0f, 0.0f, -1},
                        {-41.0f, 2.0f, 0},  {-41.9f, 2.0f, 0},  {-42.1f, 2.0f, -1}, {-4.1f, 2.0f, 0},
                        {-3.9f, 2.0f, -1},  {-90.0f, 0.0f, -1}, {-90.2f, 0.0f, 1},  {-86.2f, 2.0f, 1},
                        {-124.0f, 2.0f, 1}, {-124.2f, 2.0f, -1}, {-122.2f, 0.0f, -1}, {-60.0f, 2.0f, -1}};
    for (const Row& r : rows) EXPECT_EQ(LevelDesert::_wind_zone(r.z, r.pad), r.zone) << r.z << " pad " << r.pad;
}

TEST(LevelDesert, AClientClockTakesTheHostsButNeverStepsBackAcrossAChangeOfWind) {
    Built b(7, false);
    b.level->net_client();
    LevelDesert& l = *b.level;
    struct Row {
        const char* what;
        double before;
        Value sent;
        double after;
    };
    // A small step back is taken while the wind stays the same, 3.0 to 2.9. From 5.8 to 5.65 it
    // would undo the turn and announce it again, so the clock keeps 5.8. Malformed, negative or
    // huge values leave the clock alone.
    const Row rows[] = {
        {"forward", 1.0, Value(Value::Array{Value(2.5)}), 2.5},
        {"back within the wind", 3.0, Value(Value::Array{Value(2.9)}), 2.9},
        {"forward across a change", 5.6, Value(Value::Array{Value(5.8)}), 5.8},
        {"back across a change", 5.8, Value(Value::Array{Value(5.65)}), 5.8},
        {"back across the second change", 11.5, Value(Value::Array{Value(11.35)}), 11.5},
        {"empty", 4.0, Value(Value::Array{}), 4.0},
        {"not an array", 4.0, Value(7.0), 4.0},
        {"a text", 4.0, Value(Value::Array{Value("x")}), 4.0},
        {"not a number", 4.0, Value(Value::Array{Value(std::nan(""))}), 4.0},
        {"infinite", 4.0, Value(Value::Array{Value(INFINITY)}), 4.0},
        {"negative", 4.0, Value(Value::Array{Value(-1.0)}), 4.0},
        {"beyond an hour", 4.0, Value(Value::Array{Value(1e9)}), 4.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The clock is set anew for each row, so one row's result cannot carry over into the next.
        l._t = r.before;
        l.net_level_set(r.sent);
        EXPECT_DOUBLE_EQ(l._t, r.after);
    }
    l._t = 3.25;
    const Value level = l.net_level();
    const Value::Array* sent = level.as_array();
    // The null test comes first, so a value that is not an array fails here instead of being
    // dereferenced.
    ASSERT_TRUE(sent && sent->size() == 1u);
    EXPECT_EQ((*sent)[0].as_real(), std::optional<double>(3.25));
}

TEST(LevelDesert, TheFlagsTurnAfterTheWindOnAClientTooTheShortWayRound) {
    Built client(7, false);
    client.level->net_client();
    LevelDesert& l = *client.level;
    EXPECT_FALSE(l.is_physics_processing());
    for (int i = 0; i < 60; ++i) client.tree.frame_update(1.0 / 60.0);
    // The client's clock runs on by its frames.
    EXPECT_NEAR(l._t, 1.0, 1e-6);
    // The wind still blows right at 1 s, so the flags have not moved from their starting angle.
    EXPECT_NEAR(l.flags[0].get()->rotation().y, 0.0f, 1e-6);
    l._t = 6.0;
    client.tree.frame_update(0.1);
    const float first = l.flags[0].get()->rotation().y;
    // One frame of 0.1 s covers 0.3 of the half turn. The sign is left open because both ways
    // round are equally long for a half turn.
    EXPECT_NEAR(std::abs(first), 0.3f * 3.14159265f, 1e-3);
    // Two more seconds bring the clock to about 8.1, still before the next turn, so the flags have
    // time to settle on the left.
    for (int i = 0; i < 120; ++i) client.tree.frame_update(1.0 / 60.0);
    for (const NodeRef<Node3D>& f : l.flags) {
        // Its cloth points toward -x now.
        const glm::vec3 cloth = f.get()->global_basis() * glm::vec3(1.0f, 0.0f, 0.0f);
        EXPECT_NEAR(cloth.x, -1.0f, 1e-3);
    }
}

TEST(LevelDesert, TwoBuildsWithOneSeedGiveTheSameNetworkNodesAndHostileNumbersAreDropped) {
    Built a(3), c(3, false), bare(3, false, true);
    c.level->net_client();
    // The 14 glass rows are the level's only network nodes; the loop below confirms their type.
    // Networking another hazard changes this count for every peer.
    course_test::expect_same_node_kinds(*a.level, {c.level, bare.level}, 14);
    for (size_t i = 0; i < a.level->net_node_count(); ++i) {
        EXPECT_EQ(typeid(*a.level->net_node(i)), typeid(GlassRow)) << i;
    }
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
    course_test::expect_hostile_numbers_dropped(*c.level, 14);
    // The course has no level events: hostile ones change nothing.
    course_test::expect_hostile_events_change_nothing(*c.level);
    // The clock was never advanced in this build, so any other value would have come from the
    // hostile input.
    EXPECT_EQ(c.level->_t, 0.0);
}

}  // namespace
