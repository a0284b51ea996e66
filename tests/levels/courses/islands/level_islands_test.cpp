/*
 * Builds the floating-island course without a round and measures it: the fixed round islands, the
 * bobbing and sliding ones, trampolines, rope bridges with their bars, and the meshes that are
 * drawn. Hazards are fetched by type and compared with tables by index, so the build order matters
 * throughout. Up to the upper island the second lap repeats the first 92 m further on and 3 m
 * higher; after that the spacing differs. The closing tests build the level with different options
 * and require the same collision, and the same network nodes from the same seed.
 */
#include "levels/courses/islands/level_islands.h"

#include <cmath>
#include <functional>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/mesh_instance.h"
#include "hazards/bouncer.h"
#include "hazards/mover.h"
#include "hazards/sweeper.h"
#include "kit/props.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

// The two greens tell the moving islands apart: this one marks those that bob, the darker one
// those that slide.
const glm::vec4 GRASS{0.5f, 0.78f, 0.36f, 1.0f};
const glm::vec4 GRASS2{0.44f, 0.7f, 0.32f, 1.0f};

using Built = level_test::DeepCourse<LevelIslands>;

// Visits the node itself first and then everything below it, depth first, so a mesh on the root is
// counted too.
void each_node(Node& n, const std::function<void(Node&)>& f) {
    f(n);
    for (const auto& c : n.children()) each_node(*c, f);
}

// Triangles of the visible meshes below `root` whose world box holds the point; with `course`,
// only those outside the decor group that measurements switch off.
size_t drawn_at(Node& root, glm::vec3 p, bool course = false) {
    size_t tris = 0;
    each_node(root, [&](Node& n) {
        const auto* m = dynamic_cast<const MeshInstance*>(&n);
        // Visibility is taken through the whole tree, so a mesh below a hidden parent does not
        // count as drawn.
        if (!m || !m->mesh() || !m->is_visible_in_tree()) return;
        if (course && m->is_in_group(Props::DECOR)) return;
        // The mesh's bounds are turned into an axis-aligned box in the world. The test is
        // therefore coarse: a point near a round or turned mesh can lie in its box without
        // touching a triangle.
        const Aabb box = m->mesh()->bounds().transformed(m->global_transform());
        // An empty box is ruled out first, since its corners bound nothing; points exactly on a
        // face count as inside.
        const bool in = !box.empty && glm::all(glm::lessThanEqual(box.min, p)) && glm::all(glm::lessThanEqual(p, box.max));
        if (in) tris += m->mesh()->triangle_count();
    });
    return tris;
}

TEST(LevelIslands, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelIslands& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "ARHIPELAGUL PLUTITOR");
    EXPECT_EQ(l.goal, "Insule care plutesc!");
    EXPECT_EQ(l.record_key, "best_insule");
    EXPECT_FLOAT_EQ(LevelIslands::FINISH_Z, -216.0f);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-216.0f));
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    // These 4 m across are wider than some islands, such as the one with a radius of 2, so the
    // spread alone does not keep a respawn on the ground.
    EXPECT_EQ(l.respawn_spread, glm::vec2(4.0f, 1.0f));
    EXPECT_EQ(l.wall_color, glm::vec4(0.95f, 0.95f, 1.0f, 1.0f));
    EXPECT_EQ(l.dust_color, glm::vec4(0.9f, 1.0f, 0.85f, 0.8f));
    EXPECT_TRUE(l.pendulums.empty());
    EXPECT_TRUE(l.door_walls.empty());
    EXPECT_TRUE(l.paths.empty());
    EXPECT_FALSE(l.wp_by_dist);
}

TEST(LevelIslands, HasTenCheckpointsAndEightSpawnsOnTheStartIsland) {
    Built b;
    // Each one metre above the island it names.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}},    {-10.5f, {0, 1, -8}},    {-41.5f, {0, 1, -43}},     {-52.0f, {0, 4, -57}},
        {-80.0f, {0, 4, -82}},   {-102.5f, {0, 4, -100}}, {-133.5f, {0, 4, -135}},   {-144.0f, {0, 7, -149}},
        {-177.0f, {0, 7, -178.5f}}, {-193.0f, {0, 7, -195}}};
    // The second lap's spots follow the first's at first, as -43 - 92 = -135 and -57 - 92 = -149,
    // each 3 m higher.
    course_test::expect_checkpoint_rows(b, rows, std::nullopt, false, 1e-3f);
    course_test::expect_start_grid(b.level->spawn_points);
}

TEST(LevelIslands, LaysTwentyFourWaypoints) {
    Built b;
    // Each row holds z, width, x and height. The x of 1.2 belongs to every second bobbing island,
    // and the widths of 0.4 and 0.5 mark the sliding islands and the bridges.
    const course_test::LapPoint rows[] = {
        {-9, 3, 0, 0},
        // First lap.
        {-15.5f, 1, 0, 0}, {-22.5f, 1, 1.2f, 0}, {-29.5f, 1, 0, 0}, {-36.5f, 1, 1.2f, 0},
        {-46.5f, 1.5f, 0, 0}, {-57, 3, 0, 3}, {-68.5f, 0.4f, 0, 3}, {-75.5f, 0.4f, 0, 3},
        {-86, 0.5f, 0, 3}, {-98, 0.5f, 0, 3},
        // Second lap, 3 m higher.
        {-107.5f, 1, 0, 3}, {-114.5f, 1, 1.2f, 3}, {-121.5f, 1, 0, 3}, {-128.5f, 1, 1.2f, 3},
        {-138.5f, 1.5f, 0, 3}, {-149, 3, 0, 6}, {-160.5f, 0.4f, 0, 6}, {-167, 0.4f, 0, 6}, {-173.5f, 0.4f, 0, 6},
        {-178, 0.5f, 0, 6}, {-190, 0.5f, 0, 6},
        // Finish island.
        {-202, 3, 0, 6}, {-219, 3, 0, 6},
    };
    // Checks the table itself, so that a row lost in an edit shows up here and not as a shifted
    // comparison.
    ASSERT_EQ(std::size(rows), 24u);
    course_test::expect_waypoints(b, rows, 1e-5f, 1e-5f);
}

TEST(LevelIslands, NineStaticIslandsStandAtTheirHeightsWithTheirExactRims) {
    Built b;
    struct Row {
        float z, top, r;
    };
    const Row rows[] = {{-3, 0, 8},      {-45, 0, 4.2f},  {-57, 3, 6},   {-82, 3, 3},   {-100, 3, 3},
                        {-137, 3, 4.2f}, {-149, 6, 6},    {-178.5f, 6, 2}, {-206, 6, 14}};
    // The loop uses one index for both lists, so unequal lengths have to stop the test first.
    ASSERT_EQ(b.level->isles.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const LevelIslands::Isle& isle = b.level->isles[i];
        EXPECT_NEAR(isle.centre.z, rows[i].z, 1e-4);
        EXPECT_FLOAT_EQ(isle.centre.y, rows[i].top);
        EXPECT_FLOAT_EQ(isle.r, rows[i].r);
        // A round collision: floor just inside the rim across and 30 degrees toward the start,
        // none just outside (where neither a bridge nor a pad stands).
        const float in = rows[i].r - 0.05f;
        // The samples lie 5 cm to either side of the rim. For the start island, radius 8, they are
        // at 7.95 with floor and at 8.05 without.
        const float out = rows[i].r + 0.05f;
        EXPECT_NEAR(b.ground(in, rows[i].z).value_or(-99.0f), rows[i].top, 1e-3);
        // 0.866 and 0.5 are the cosine and sine of 30 degrees, so the point is as far from the
        // centre as the one before. A square collision would pass the inner check but fail the
        // outer one below.
        EXPECT_NEAR(b.ground(in * 0.866f, rows[i].z + in * 0.5f).value_or(-99.0f), rows[i].top, 1e-3);
        EXPECT_FALSE(b.ground(out, rows[i].z).has_value());
        EXPECT_FALSE(b.ground(out * 0.866f, rows[i].z + out * 0.5f).has_value());
    }
    // No wall behind the start, nothing beyond the finish island.
    EXPECT_FALSE(b.ground(0.0f, 5.1f).has_value());
    // The finish island's centre at z -206 and its radius of 14 put the far rim at -220; the start
    // island's rim behind the grid is at -3 + 8 = 5.
    EXPECT_FALSE(b.ground(0.0f, -220.1f).has_value());
}

TEST(LevelIslands, EightBobbingIslandsRiseAndSinkHigherFasterAndSmallerInTheSecondLap) {
    Built b;
    std::vector<Mover*> bob;
    for (Mover* m : b.all<Mover>()) {
        // The sideways part of the axis separates the two kinds: bobbing islands have none, and
        // the test of the sliding ones keeps the opposite case.
        if (m->axis.x == 0.0f) bob.push_back(m);
    }
    ASSERT_EQ(bob.size(), 8u);
    const float zs[] = {-15.5f, -22.5f, -29.5f, -36.5f, -107.5f, -114.5f, -121.5f, -128.5f};
    for (size_t i = 0; i < bob.size(); ++i) {
        SCOPED_TRACE(i);
        const Mover& m = *bob[i];
        const bool second = i >= 4;
        // Position within the lap, so x and phase start over with the second lap: the phases are
        // 0, 1.6, 3.2 and 4.8 both times.
        const size_t k = i % 4;
        EXPECT_NEAR(m.home().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(m.home().x, k % 2 == 0 ? 0.0f : 1.2f);
        EXPECT_FLOAT_EQ(m.home().y, second ? 3.0f : 0.0f);
        EXPECT_EQ(m.axis.x, 0.0f);
        EXPECT_NEAR(m.axis.y, second ? 0.9f : 0.75f, 1e-5);
        EXPECT_EQ(m.axis.z, 0.0f);
        EXPECT_NEAR(m.speed, second ? 1.35f : 1.2f, 1e-5);
        EXPECT_NEAR(m.phase, 1.6f * static_cast<float>(k), 1e-5);
        const float d = second ? 5.2f : 5.6f;
        EXPECT_NEAR(m.size.x, d, 1e-5);
        EXPECT_FLOAT_EQ(m.size.y, 0.8f);
        EXPECT_NEAR(m.size.z, d, 1e-5);
        EXPECT_TRUE(m.round_shape);
        EXPECT_EQ(m.color, GRASS);
        ASSERT_NE(m.mesh.get(), nullptr);
        // The mover's own mesh exists but stays hidden; the island that is seen comes from other
        // meshes below the node, which drawn_at() finds in a later test.
        EXPECT_FALSE(m.mesh.get()->is_visible());
    }
    // Open gaps between the rims: after the start island and between the first two islands.
    EXPECT_FALSE(b.ground(0.0f, -12.0f).has_value());
    // The start island ends at z -11 and the first bobbing one begins at -15.5 + 2.8 = -12.7, so
    // -12 is open. The next gap runs from -18.3 to -19.7 and holds -19.
    EXPECT_FALSE(b.ground(0.0f, -19.0f).has_value());
    // It moves 0.75 m above and below its home height.
    Mover& first = *bob[0];
    // The height follows a sine of speed times clock plus phase. This island's phase is 0, so a
    // quarter turn takes (π / 2) / 1.2 = 1.31 s and puts it at the top of its 0.75 m swing.
    first.set_clock((3.14159265 / 2.0 - 0.0) / 1.2);
    EXPECT_NEAR(first.global_position().y, 0.75f, 1e-3);
    EXPECT_NEAR(first.global_position().x, 0.0f, 1e-6);
}

TEST(LevelIslands, SlidingIslandsOfTheDarkerGrassCrossTheWaySideToSide) {
    Built b;
    std::vector<Mover*> slide;
    for (Mover* m : b.all<Mover>()) {
        if (m->axis.x != 0.0f) slide.push_back(m);
    }
    // Two in the first lap and three in the second, which is why the index splits the laps at 2
    // below.
    ASSERT_EQ(slide.size(), 5u);
    const float zs[] = {-68.5f, -75.5f, -160.5f, -167.0f, -173.5f};
    // Neighbours are 2.2 apart in phase; the second lap starts at 1.1 instead of 0.
    const float phases[] = {0.0f, 2.2f, 1.1f, 3.3f, 5.5f};
    for (size_t i = 0; i < slide.size(); ++i) {
        SCOPED_TRACE(i);
        const Mover& m = *slide[i];
        const bool second = i >= 2;
        EXPECT_NEAR(m.home().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(m.home().x, 0.0f);
        EXPECT_FLOAT_EQ(m.home().y, second ? 6.0f : 3.0f);
        EXPECT_NEAR(m.axis.x, second ? 2.6f : 2.4f, 1e-5);
        EXPECT_EQ(m.axis.y, 0.0f);
        EXPECT_EQ(m.axis.z, 0.0f);
        EXPECT_NEAR(m.speed, second ? 1.0f : 0.95f, 1e-5);
        EXPECT_NEAR(m.phase, phases[i], 1e-5);
        EXPECT_EQ(m.size, glm::vec3(5.2f, 0.8f, 5.2f));
        EXPECT_TRUE(m.round_shape);
        EXPECT_EQ(m.color, GRASS2);
    }
    // The movers in snapshot order: the first lap's bobbing islands, its sliders, then the second lap's.
    const auto movers = b.all<Mover>();
    // The total is 4 + 2 in the first lap and 4 + 3 in the second. Index 4 is therefore the first
    // slider, 6 the second lap's first bobbing island and 10 its first slider.
    ASSERT_EQ(movers.size(), 13u);
    EXPECT_EQ(movers[4], slide[0]);
    EXPECT_EQ(movers[6]->axis.x, 0.0f);
    EXPECT_EQ(movers[10], slide[2]);
}

TEST(LevelIslands, TwoTrampolinesPerLapThrowRacersUpToTheHigherIsland) {
    Built b;
    const auto pads = b.all<Bouncer>();
    ASSERT_EQ(pads.size(), 4u);
    // The pads stand in pairs 1.8 m to either side of the middle; the second pair is the first
    // moved by 92 m and raised by 3 m.
    const float zs[] = {-47.0f, -47.0f, -139.0f, -139.0f};
    const float xs[] = {-1.8f, 1.8f, -1.8f, 1.8f};
    for (size_t i = 0; i < pads.size(); ++i) {
        SCOPED_TRACE(i);
        const Bouncer& p = *pads[i];
        EXPECT_NEAR(p.global_position().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(p.global_position().x, xs[i]);
        EXPECT_FLOAT_EQ(p.global_position().y, i < 2 ? 0.0f : 3.0f);
        EXPECT_EQ(p.size, glm::vec2(3.2f, 3.2f));
        EXPECT_FLOAT_EQ(p.power, 17.0f);
        // The sideways part is zero and z is negative, so the pad pushes along the course and not
        // off the island.
        EXPECT_EQ(p.push, glm::vec3(0.0f, 0.0f, -1.5f));
    }
    // The upper island's rim: 1.8 m beyond the trampoline island's and 3 m higher.
    EXPECT_FALSE(b.ground(0.0f, -50.0f).has_value());
    // The trampoline island ends at -45 - 4.2 = -49.2 and the upper one begins at -57 + 6 = -51.
    // So -50 is open, and -51.1 is already floor 3 m up.
    EXPECT_NEAR(b.ground(0.0f, -51.1f).value_or(-99.0f), 3.0f, 1e-3);
}

TEST(LevelIslands, StripedBarsSweepTheRopeBridges) {
    Built b;
    const auto bars = b.all<Sweeper>();
    ASSERT_EQ(bars.size(), 3u);
    ASSERT_EQ(b.level->sweepers.size(), 3u);
    const float zs[] = {-92.0f, -183.0f, -189.5f};
    const float speeds[] = {1.7f, 1.7f, -1.7f};
    const float phases[] = {0.0f, 0.0f, 1.5f};
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        Sweeper& s = *bars[i];
        // The level's own list has to refer to the same nodes in the same order as the tree, not
        // to copies.
        EXPECT_EQ(b.level->sweepers[i].get(), &s);
        EXPECT_NEAR(s.global_position().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(s.global_position().y, i == 0 ? 3.0f : 6.0f);
        EXPECT_FLOAT_EQ(s.arm_len, 3.0f);
        EXPECT_FLOAT_EQ(s.speed, speeds[i]);
        EXPECT_FLOAT_EQ(s.height, 0.6f);
        // The level has not been stepped, so the angle is still the starting phase; the last bar
        // begins at 1.5 and turns the other way.
        EXPECT_NEAR(s.angle(), phases[i], 1e-6);
        EXPECT_TRUE(s.with_post);
        EXPECT_FLOAT_EQ(s.knock_force, 12.0f);
        // The plain bar is hidden; the striped pole turns on the same holder.
        std::vector<const MeshInstance*> on_pivot;
        // Guards the dereference in the loop header just below.
        ASSERT_NE(s.pivot.get(), nullptr);
        for (const auto& c : s.pivot.get()->children()) {
            if (auto* m = dynamic_cast<const MeshInstance*>(c.get())) on_pivot.push_back(m);
        }
        // Only direct children of the pivot are collected. The order counts: the plain bar comes
        // first and the striped pole second.
        ASSERT_EQ(on_pivot.size(), 2u);
        EXPECT_FALSE(on_pivot[0]->is_visible());
        EXPECT_TRUE(on_pivot[1]->is_visible());
        EXPECT_FLOAT_EQ(on_pivot[1]->material()->roughness, 0.3f);
        // An arm of 3 m to each side makes 6 m, and the balls add about 0.28 m at each end.
        EXPECT_NEAR(on_pivot[1]->mesh()->bounds().size().x, 6.56f, 0.06f);  // the pole and its end balls
    }
    // The bridge: 3 m wide, no side walls, at the lap's height + 3.
    for (float z : {-88.0f, -180.0f}) {
        SCOPED_TRACE(z);
        const float top = z > -100.0f ? 3.0f : 6.0f;
        // Half of 3 m is 1.5, so 1.45 still has floor and 1.6 has none. A side wall would show up
        // at 1.6 as a height.
        EXPECT_NEAR(b.ground(1.45f, z).value_or(-99.0f), top, 1e-3);
        EXPECT_FALSE(b.ground(1.6f, z).has_value());
    }
    // The first lap's bridge ends on the second lap's island, level with it.
    EXPECT_NEAR(b.ground(0.0f, -99.9f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, -100.1f).value_or(-99.0f), 3.0f, 1e-3);
}

// The islands and the bar poles are what racers stand on and dodge: drawn with "--nodecor" as
// well, and left out only on the room server; their collision is the same in every case.
TEST(LevelIslands, IslandsAndBarPolesAreDrawnWithoutDecorAndOnlyTheRoomServerSkipsThem) {
    // The same course three times: with everything, with decor switched off, and as on the
    // dedicated room server.
    Built full;
    Built bare({.decor_off = true});
    Built room({.dedicated = true});
    // Both points lie 0.2 m under an island's surface, at 0 for the start island and at 6 for the
    // finish, so they fall inside the grass cap's box.
    const glm::vec3 static_cap{0.0f, -0.2f, -3.0f};
    const glm::vec3 finish_cap{5.0f, 5.8f, -206.0f};
    for (Built* b : {&full, &bare}) {
        // Decor is left out of the count even in the full build; otherwise scenery around the
        // point could hide a missing island.
        EXPECT_GT(drawn_at(*b->level, static_cap, true), 0u);
        EXPECT_GT(drawn_at(*b->level, finish_cap, true), 0u);
        // Searches only below the mover, so a neighbouring mesh cannot satisfy the check.
        for (Mover* m : b->all<Mover>()) EXPECT_GT(drawn_at(*m, m->global_position() - glm::vec3(0, 0.2f, 0)), 0u);
        for (Sweeper* s : b->all<Sweeper>()) EXPECT_GT(drawn_at(*s->pivot.get(), s->pivot.get()->global_position()), 0u);
    }
    // Here decor counts as well, so zero means that nothing at all is drawn at the point.
    EXPECT_EQ(drawn_at(*room.level, static_cap), 0u);
    EXPECT_EQ(drawn_at(*room.level, finish_cap), 0u);
    for (Mover* m : room.all<Mover>()) EXPECT_EQ(drawn_at(*m, m->global_position() - glm::vec3(0, 0.2f, 0)), 0u);
    for (Sweeper* s : room.all<Sweeper>()) EXPECT_EQ(drawn_at(*s->pivot.get(), s->pivot.get()->global_position()), 0u);
    // Without decor the scenery (clouds, palms) is gone, the islands stay.
    EXPECT_GT(drawn_at(*full.level, {-6.2f, 2.0f, -4.0f}), drawn_at(*bare.level, {-6.2f, 2.0f, -4.0f}));
    for (float z : {-3.0f, -15.5f, -45.0f, -57.0f, -92.0f, -178.5f, -206.0f}) {
        SCOPED_TRACE(z);
        // At z -92 a bar has its hub in the middle of the bridge, so the floor is measured 1 m
        // beside it.
        const float x = z == -92.0f ? 1.0f : 0.0f;
        EXPECT_EQ(full.ground(x, z), bare.ground(x, z));
        EXPECT_EQ(full.ground(x, z), room.ground(x, z));
        // Two empty results would also compare equal, so the floor has to be shown to exist.
        EXPECT_TRUE(room.ground(x, z).has_value());
    }
}

TEST(LevelIslands, OneSeedGivesTheSameNodesAndDrawsOnEveryPeerAndTheLevelSendsNothing) {
    // The 20 nodes are 13 moving islands, 4 trampolines and 3 bars.
    course_test::expect_same_nodes_on_every_peer_and_no_events<Built>(20u);
}

}  // namespace
