/*
 * Builds the steam level and compares its fields, decks, waypoints and hazards with fixed tables.
 * The course is two laps 72 m apart, each with vent rows, two sliding gondolas and a narrow
 * propeller deck, then a ramp up to a finish deck 3 m high. No test here steps the level itself,
 * so platforms and bars are read where their phases place them at time 0. The vent timings come
 * from the level's seeded random stream, and the tests replay that stream or compare peers to show
 * that options such as missing scenery do not shift it.
 */
#include "levels/courses/steam/level_steam.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "hazards/geyser.h"
#include "hazards/mover.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

// Compared exactly with the level's own colours: WOOD on the gondolas, WOOD2 on the walls, COPPER
// on the propeller bars and STEAM_WHITE in the vents.
const glm::vec4 WOOD{0.62f, 0.42f, 0.25f, 1.0f};
const glm::vec4 WOOD2{0.5f, 0.33f, 0.2f, 1.0f};
const glm::vec4 COPPER{0.78f, 0.45f, 0.26f, 1.0f};
const glm::vec4 STEAM_WHITE{0.95f, 0.97f, 1.0f, 1.0f};

using Built = level_test::DeepCourse<LevelSteam>;

TEST(LevelSteam, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelSteam& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "MAHALAUA DIN NORI");
    EXPECT_EQ(l.goal, "Abur, dirijabile si elice!");
    EXPECT_EQ(l.record_key, "best_nori");
    EXPECT_FLOAT_EQ(LevelSteam::FINISH_Z, -194.0f);
    // An empty optional would compare unequal, so this also checks that the course has a finish
    // line.
    EXPECT_EQ(l.finish_z(), std::optional<float>(-194.0f));
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.respawn_spread, glm::vec2(4.0f, 1.0f));
    EXPECT_EQ(l.wall_color, WOOD2);
    EXPECT_EQ(l.dust_color, glm::vec4(0.9f, 0.85f, 0.75f, 0.8f));
    EXPECT_TRUE(l.door_walls.empty());
    EXPECT_TRUE(l.paths.empty());
    EXPECT_FALSE(l.wp_by_dist);
    // The deck colour is WOOD2 at 0.7 of its brightness, for example 0.33 * 0.7 = 0.231 for green.
    EXPECT_NEAR(LevelSteam::deck_color().r, 0.35f, 1e-5);
    EXPECT_NEAR(LevelSteam::deck_color().g, 0.231f, 1e-5);
    EXPECT_NEAR(LevelSteam::deck_color().b, 0.14f, 1e-5);
}

TEST(LevelSteam, HasSixCheckpointsAndNoneAtTheGondolas) {
    Built b;
    // The second lap repeats the first 72 m on: -12.5 becomes -84.5 and -54.5 becomes -126.5. The
    // last spawn has y 4 because the finish deck is 3 m up; each spawn is thus 1 m above its deck.
    // No trigger lies between -12.5 and -54.5, the stretch that holds the gondolas.
    const course_test::CheckpointRow rows[] = {{999.0f, {0, 1, -4}},  {-12.5f, {0, 1, -14}},   {-54.5f, {0, 1, -56}},
                                               {-84.5f, {0, 1, -86}}, {-126.5f, {0, 1, -128}}, {-176.5f, {0, 4, -178}}};
    course_test::expect_checkpoint_rows(b, rows, std::nullopt, false, 1e-3f);
    course_test::expect_start_grid(b.level->spawn_points);
}

TEST(LevelSteam, LaysTwentyThreeWaypoints) {
    Built b;
    // One waypoint at the start, nine in each lap and four at the end make 1 + 2 * 9 + 4 = 23.
    std::vector<course_test::LapPoint> rows = {{-10, 3}};
    for (float o : {0.0f, -72.0f}) {
        for (float z : {-14.0f, -21.0f, -28.0f, -34.0f}) rows.push_back({o + z, 4});
        // These two are the centres of the gondolas, -41.5 and -49.5, and -113.5 and -121.5 in the
        // second lap.
        for (float z : {-41.5f, -49.5f}) rows.push_back({o + z, 0.6f});
        for (float z : {-58.0f, -68.0f, -80.0f}) rows.push_back({o + z, 1.2f});
    }
    rows.push_back({-162, 4});
    rows.push_back({-171, 3, 0, 1});
    rows.push_back({-182, 3, 0, 3});
    // The last waypoint lies 6 m past the finish line at -194, so the route does not end on the
    // line itself.
    rows.push_back({-200, 3, 0, 3});
    ASSERT_EQ(rows.size(), 23u);
    course_test::expect_waypoints(b, rows, 0.0f, 1e-5f);
}

TEST(LevelSteam, DecksHaveRailsGirdersAndTheirGapsOverTheVoid) {
    Built b;
    struct Row {
        float z, half, top;
        bool rails;
    };
    // `half` is half the deck's width: 12 m decks have rails, while the two 7 m propeller decks
    // have open sides.
    const Row rows[] = {{-4, 6, 0, true},     {-24, 6, 0, true},    {-70, 3.5f, 0, false}, {-96, 6, 0, true},
                        {-140, 3.5f, 0, false}, {-160, 6, 0, true}, {-190, 6, 3, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.z);
        EXPECT_NEAR(b.ground(0.0f, r.z).value_or(-99.0f), r.top, 1e-3);
        EXPECT_NEAR(b.ground(r.half - 0.05f, r.z).value_or(-99.0f), r.top, 1e-3);
        if (r.rails) {
            // A rail stands 0.9 m above its own deck, so on the finish deck its top is at 3.9. It
            // covers the point 0.15 m outside the edge and has ended by 0.35 m.
            EXPECT_NEAR(b.ground(r.half + 0.15f, r.z).value_or(-99.0f), r.top + 0.9f, 1e-3);
            EXPECT_FALSE(b.ground(r.half + 0.35f, r.z).has_value());
        } else {
            EXPECT_FALSE(b.ground(r.half + 0.05f, r.z).has_value());
        }
    }
    // The girder under the deck stops no one: a ray beside the slab meets nothing below it.
    EXPECT_FALSE(b.ground(0.0f, -24.0f, -0.7f).has_value());
    // Open gaps: 3 m before the first gondola, 3 m between them, 2 m to the propeller deck.
    for (float o : {0.0f, -72.0f}) {
        // A gondola is 5 m long, so the first covers z -39 to -44 and the second -47 to -52. The
        // probes fall between these spans, at -37.5, -45.5 and -53, and the gondolas slide only
        // across, so they cannot enter them.
        for (float z : {-37.5f, -45.5f, -53.0f}) EXPECT_FALSE(b.ground(6.0f, o + z).has_value()) << o + z;
    }
    // The back walls: 3 m at the start, up to 6 behind the finish deck.
    EXPECT_NEAR(b.ground(0.0f, 4.25f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, -204.5f).value_or(-99.0f), 6.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, -172.0f).value_or(-99.0f), 1.5f, 0.05f);  // the ramp
    ASSERT_EQ(b.level->_decks.size(), 7u);
}

TEST(LevelSteam, SevenVentRowsOfSteamWithTimingsDrawnAfterTheClouds) {
    Built b({.seed = 11});
    const auto rows = b.all<Geyser>();
    ASSERT_EQ(rows.size(), 7u);
    const float zs[] = {-17, -24, -31, -88, -93.5f, -99, -104.5f};
    Random rng(11);
    // The vent timings come after 81 earlier draws from the same stream. A draw added to or
    // removed from the level before the vents shifts every timing, and this count must then change
    // with it.
    for (int i = 0; i < 81; ++i) rng.randf();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Geyser& g = *rows[i];
        // The first three rows belong to the first lap and the other four to the second, where the
        // rows stand 5.5 m apart instead of 7 m and the periods are drawn from a shorter range.
        const bool second = i >= 3;
        EXPECT_NEAR(g.global_position().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(g.global_position().x, 0.0f);
        EXPECT_TRUE(g.steam);
        EXPECT_EQ(g.hot, STEAM_WHITE);
        // The level also lists the vent rows in `pendulums`, in creation order, so the index must
        // match here.
        EXPECT_EQ(b.level->pendulums[i].get(), &g);
        EXPECT_NEAR(b.level->_vents[i], zs[i], 1e-4);
        ASSERT_EQ(g.vents.size(), 4u);
        const float xs[] = {-4.2f, -1.4f, 1.4f, 4.2f};
        for (size_t v = 0; v < 4; ++v) {
            SCOPED_TRACE(v);
            EXPECT_FLOAT_EQ(g.vents[v].x, xs[v]);
            // The order of the draws is part of the check: row by row, left to right, the period
            // before the phase. Swapping these two lines would compare every vent with the wrong
            // numbers.
            const double period = second ? rng.randf_range(3.4, 4.3) : rng.randf_range(3.6, 4.6);
            const double phase = rng.randf_range(0.0, 3.0);
            EXPECT_FLOAT_EQ(g.vents[v].period, static_cast<float>(period));
            EXPECT_FLOAT_EQ(g.vents[v].phase, static_cast<float>(phase));
        }
    }
    ASSERT_EQ(b.level->pendulums.size(), 7u);
}

// Since the timings follow other draws in the stream, a peer without scenery must still use up the
// same numbers. Otherwise its steam would blow at other times than on the peers that show the
// scenery.
TEST(LevelSteam, TheVentTimingsAgreeWithoutDecorAndOnTheRoomServerAndDifferBySeed) {
    Built a({.seed = 5}), bare({.seed = 5, .decor_off = true}), room({.seed = 5, .dedicated = true});
    Built other({.seed = 6});
    const auto va = a.all<Geyser>(), vb = bare.all<Geyser>(), vr = room.all<Geyser>(), vo = other.all<Geyser>();
    ASSERT_EQ(va.size(), 7u);
    bool differs = false;
    for (size_t i = 0; i < va.size(); ++i) {
        for (size_t v = 0; v < 4; ++v) {
            EXPECT_EQ(va[i]->vents[v].period, vb[i]->vents[v].period);
            EXPECT_EQ(va[i]->vents[v].phase, vr[i]->vents[v].phase);
            // One unequal phase is enough, as two seeds may still agree on a single vent.
            differs = differs || va[i]->vents[v].phase != vo[i]->vents[v].phase;
        }
    }
    EXPECT_TRUE(differs);
}

TEST(LevelSteam, GondolasSlideSideToSideUnderRedThenBlueBalloons) {
    Built b;
    const auto gondolas = b.all<Mover>();
    ASSERT_EQ(gondolas.size(), 4u);
    const float zs[] = {-41.5f, -49.5f, -113.5f, -121.5f};
    // Each phase sets where a gondola starts. The second stands at 2.2 * sin(2.4), about 1.49 m to
    // the side, which the last line of the test checks as a plain number.
    const float phases[] = {0.0f, 2.4f, 1.2f, 3.6f};
    for (size_t i = 0; i < gondolas.size(); ++i) {
        SCOPED_TRACE(i);
        Mover& m = *gondolas[i];
        const bool second = i >= 2;
        EXPECT_NEAR(m.home().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(m.home().x, 0.0f);
        EXPECT_FLOAT_EQ(m.home().y, 0.0f);
        EXPECT_NEAR(m.axis.x, second ? 2.4f : 2.2f, 1e-5);
        EXPECT_EQ(m.axis.y, 0.0f);
        EXPECT_NEAR(m.speed, second ? 1.17f : 1.05f, 1e-5);
        EXPECT_NEAR(m.phase, phases[i], 1e-5);
        EXPECT_EQ(m.size, glm::vec3(5.5f, 0.6f, 5.0f));
        EXPECT_FALSE(m.round_shape);
        EXPECT_EQ(m.color, WOOD);
        // Its clock starts at 0: it stands at 2.2 sin(phase) across.
        EXPECT_NEAR(m.global_position().x, m.axis.x * std::sin(phases[i]), 1e-4);
        // The balloon and two ropes ride on it: 5.12 m across, from the ropes' feet 0.7 m above
        // the platform to the balloon's top 7.7 m above it.
        std::vector<MeshInstance*> rig;
        // The platform's own mesh is left out. Exactly one other must remain, because the balloon
        // and both ropes share a single mesh.
        for (const auto& c : m.children()) {
            auto* mi = dynamic_cast<MeshInstance*>(c.get());
            if (mi && mi != m.mesh.get()) rig.push_back(mi);
        }
        ASSERT_EQ(rig.size(), 1u);
        const Aabb box = rig[0]->mesh()->bounds();
        EXPECT_NEAR(box.size().x, 5.12f, 0.02f);
        EXPECT_NEAR(box.size().z, 3.2f, 0.05f);
        EXPECT_NEAR(box.min.y, 0.7f, 1e-4);
        EXPECT_NEAR(box.max.y, 7.7f, 0.02f);
        const glm::vec4 balloon = second ? glm::vec4(0.35f, 0.55f, 0.85f, 1.0f) : glm::vec4(0.85f, 0.35f, 0.25f, 1.0f);
        size_t balloon_verts = 0, rope_verts = 0;
        for (const Vertex& v : rig[0]->mesh()->vertices()) {
            // With everything in one mesh, only the vertex colour tells the parts apart. A rope
            // vertex must also lie within 0.031 m of x 2.4 or -2.4, which is inside the platform's
            // half width of 2.75.
            balloon_verts += v.color == balloon;
            rope_verts += v.color == glm::vec4(0.3f, 0.3f, 0.33f, 1.0f) && std::abs(std::abs(v.position.x) - 2.4f) < 0.031f;
        }
        EXPECT_GT(balloon_verts, 100u);
        EXPECT_GT(rope_verts, 8u);
    }
    EXPECT_NEAR(gondolas[1]->global_position().x, 1.49f, 0.01f);
}

TEST(LevelSteam, CopperPropellerBarsTurnFasterInTheSecondLapAndThrowLess) {
    Built b;
    const auto bars = b.all<Sweeper>();
    ASSERT_EQ(bars.size(), 4u);
    ASSERT_EQ(b.level->sweepers.size(), 4u);
    const float zs[] = {-62, -74, -134, -146};
    // The second lap turns 1.1 times as fast: 1.8 becomes 1.98 and -2.0 becomes -2.2. The signs
    // alternate, so the two bars on one deck turn opposite ways.
    const float speeds[] = {1.8f, -2.0f, 1.98f, -2.2f};
    const float phases[] = {0.0f, 1.4f, 1.0f, 2.4f};
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        const Sweeper& s = *bars[i];
        EXPECT_EQ(b.level->sweepers[i].get(), &s);
        EXPECT_NEAR(s.global_position().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(s.arm_len, 4.3f);
        EXPECT_NEAR(s.speed, speeds[i], 1e-5);
        EXPECT_FLOAT_EQ(s.height, 0.6f);
        EXPECT_EQ(s.color, COPPER);
        EXPECT_NEAR(s.angle(), phases[i], 1e-5);
        EXPECT_TRUE(s.with_post);
        // This is weaker than the 12 used by the bars of the space course.
        EXPECT_FLOAT_EQ(s.knock_force, 8.0f);
        // The 8.6 m bar reaches past both edges of the 7 m deck.
        EXPECT_GT(2.0f * s.arm_len, 7.0f);
    }
}

TEST(LevelSteam, TheAirshipHullBesideTheFinishIsDrawnWithoutDecorToo) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off);
        Built b({.decor_off = off});
        const MeshInstance* hull = nullptr;
        // The hull is found by its exact position, so moving it in the level means changing this
        // line too.
        for (MeshInstance* m : b.all<MeshInstance>()) {
            if (m->position() == glm::vec3(14.0f, 12.0f, -192.0f)) hull = m;
        }
        ASSERT_NE(hull, nullptr);
        EXPECT_TRUE(hull->is_visible());
        // The bounds are those of the mesh before its node is turned, so the length of the hull
        // shows up in y.
        const glm::vec3 size = hull->mesh()->bounds().size();
        EXPECT_NEAR(size.x, 6.0f, 0.05f);
        EXPECT_NEAR(size.y, 16.0f, 0.05f);  // along the turned axis, 10 + 2 × 3
        // A ray down through the hull's centre meets nothing, so the hull is only drawn and stops
        // no one.
        EXPECT_FALSE(b.ground(14.0f, -192.0f).has_value());
    }
}

// The 15 nodes are 7 vent rows, 4 gondolas and 4 propeller bars.
TEST(LevelSteam, OneSeedGivesTheSameNodesOnEveryPeerAndTheLevelSendsNothing) {
    course_test::expect_same_nodes_on_every_peer_and_no_events<Built>(15u);
}

}  // namespace
