/*
 * Checks the layout of the sewing-table course as data: its fields, floors, checkpoints, waypoints
 * and hazards, and finally its network state. Each test builds its own level, gathers hazards by
 * type and compares them by index, so the order in which they are found is part of what is
 * checked. Floors are probed with ground(x, z), which gives a height or nothing, and the points
 * are chosen just inside and just outside an edge. Most expected numbers rest on two laps, the
 * second lying 80 m further toward -z with faster hazards.
 */
#include "levels/courses/cloth/level_cloth.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bouncer.h"
#include "hazards/conveyor.h"
#include "hazards/mover.h"
#include "hazards/pendulum.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

const glm::vec4 PINK{0.95f, 0.55f, 0.65f, 1.0f};

// The network check in course_net.h builds this type as Built(3), Built(3, false) and Built(3,
// true, true). Host and decor_off are both bools, so swapping them would still compile but build
// the wrong peers.
struct Built : level_test::BuiltLevel<LevelCloth> {
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false)
        : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .ground_bottom = -13.0f}) {}
};

TEST(LevelCloth, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelCloth& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "LUMEA DE PANZA");
    EXPECT_EQ(l.goal, "Nasturi, foarfece si fermoar!");
    EXPECT_EQ(l.record_key, "best_panza");
    EXPECT_FLOAT_EQ(LevelCloth::FINISH_Z, -192.0f);
    // The constant and the method must agree, as they are read separately.
    EXPECT_EQ(l.finish_z(), std::optional<float>(-192.0f));
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.dust_color, glm::vec4(1.0f, 0.95f, 0.98f, 0.9f));
    EXPECT_EQ(l.arch_post_color(), glm::vec4(0.5f, 0.33f, 0.2f, 1.0f));
}

TEST(LevelCloth, HasTheEightCheckpointsOverSolidFloorAndTheEightSpawns) {
    Built b;
    // Rows 1 to 3 come back 80 m further on as rows 4 to 6, for example trigger -43 and spawn -44
    // as -123 and -124. The last spawn is at height 4 because its floor is at 3 and the default
    // lift is 1. The spread of 3.4 stays just inside the 3.5 m half width of the scissors quilt.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}, 4}, {-12.0f, {0, 1, -10}, 4}, {-43.0f, {0, 1, -44}, 3.4f}, {-71.0f, {0, 1, -72}, 4},
        {-92.0f, {0, 1, -90}, 4}, {-123.0f, {0, 1, -124}, 3.4f}, {-151.0f, {0, 1, -152}, 4}, {-179.5f, {0, 4, -181}, 4},
    };
    course_test::expect_checkpoint_rows(b, rows);
    course_test::expect_start_grid(b.level->spawn_points);
    // No back wall: the start quilt's rear edge is open.
    EXPECT_NEAR(b.ground(0.0f, 3.9f).value_or(-99.0f), 0.0f, 1e-3);
    EXPECT_FALSE(b.ground(0.0f, 4.3f).has_value());
}

TEST(LevelCloth, LaysTheWaypointsOfBothLapsAndTheFinish) {
    Built b;
    // Given for the first lap only, as z, width, x and height. The first five points are the
    // button centres, so a moved button needs its waypoint moved too.
    const course_test::LapPoint lap[] = {
        {-15.5f, 0.8f, 0, 0}, {-21.5f, 0.8f, -2.2f, 0}, {-27.5f, 0.8f, 1.8f, 0}, {-33.5f, 0.8f, -1, 0},
        {-39.5f, 0.8f, 1.5f, 0}, {-46, 1.4f, 0, 0}, {-54, 1.4f, 0, 0}, {-62, 1.4f, 0, 0}, {-69, 1.4f, 0, 0},
        {-74, 4, 0, 0}, {-84, 4, 0, 0}, {-90, 4, 0, 0},
    };
    const course_test::LapPoint finish[] = {{-174, 2, 0, 0}, {-184, 3, 0, 3}, {-200, 3, 0, 3}};
    // The total is exact: 1 start point, 12 for each of two laps and 3 at the finish make 28. The
    // second lap's last point falls at -90 - 80 = -170, just before the finish row at -174.
    course_test::expect_two_lap_waypoints(b, {-10, 3, 0, 0}, lap, -80.0f, finish);
}

TEST(LevelCloth, SpinsTwoThenThreeOfTheFiveButtonsOthersStandStill) {
    Built b;
    const auto spinning = b.all<Mover>();
    struct Row {
        float x, z, speed;
    };
    // Two buttons turn in the first lap, three in the second; -101.5 is -21.5 moved by -80. The
    // sign of the speed gives the direction, and only the middle button of the second lap turns
    // the other way.
    const Row rows[] = {{-2.2f, -21.5f, 1.0f},    {-1.0f, -33.5f, 1.0f},  {-2.2f, -101.5f, 1.25f},
                        {1.8f, -107.5f, -1.25f}, {-1.0f, -113.5f, 1.25f}};
    // Stops the test on a wrong count, as the loop indexes rows by the hazards found.
    ASSERT_EQ(spinning.size(), std::size(rows));
    for (size_t i = 0; i < spinning.size(); ++i) {
        SCOPED_TRACE(i);
        const Mover& m = *spinning[i];
        EXPECT_EQ(m.kind, Mover::Kind::SPIN);
        EXPECT_NEAR(m.global_position().x, rows[i].x, 1e-4);
        EXPECT_NEAR(m.global_position().z, rows[i].z, 1e-4);
        EXPECT_NEAR(m.speed, rows[i].speed, 1e-5);
        EXPECT_FLOAT_EQ(m.radius(), 2.6f);
        EXPECT_EQ(m.teeth, 0);
    }
    EXPECT_EQ(spinning[0]->color, glm::vec4(0.55f, 0.75f, 0.95f, 1.0f));  // button 1 of lap 0
    // Every button is 2.6 m round with its top at 0, with 0.8 m gaps between them.
    for (float o : {0.0f, -80.0f}) {
        for (const glm::vec2& at : LevelCloth::BUTTONS) {
            // A missing floor becomes -99, which fails the comparison instead of reading an empty
            // optional. The second probe, 2.5 m out, lies 0.1 m inside the rim. Still buttons are
            // covered as well.
            EXPECT_NEAR(b.ground(at.x, o + at.y).value_or(-99.0f), 0.0f, 1e-3) << o + at.y;
            EXPECT_NEAR(b.ground(at.x + 2.5f, o + at.y).value_or(-99.0f), 0.0f, 1e-3) << o + at.y;
        }
    }
    for (float z : {-12.45f, -18.5f, -42.25f}) EXPECT_FALSE(b.ground(0.0f, z).has_value()) << z;
    // The arguments are button index and lap, both from 0. Button 2 turns only in the second lap,
    // while the first and last buttons stand still even there.
    EXPECT_TRUE(LevelCloth::spins(2, 1));
    EXPECT_FALSE(LevelCloth::spins(2, 0));
    EXPECT_FALSE(LevelCloth::spins(0, 1));
    EXPECT_FALSE(LevelCloth::spins(4, 1));
}

TEST(LevelCloth, SwingsThreeThenFourScissorBladesOverTheNarrowQuilt) {
    Built b;
    const auto blades = b.all<Pendulum>();
    const float zs[] = {-50, -58, -66, -128.5f, -134.5f, -140.5f, -146.5f};
    ASSERT_EQ(blades.size(), std::size(zs));
    ASSERT_EQ(b.level->pendulums.size(), std::size(zs));
    for (size_t i = 0; i < blades.size(); ++i) {
        SCOPED_TRACE(i);
        const Pendulum& p = *blades[i];
        // The phase count starts again with each lap: blade 4 has k = 1 and phase 2.2, the same as
        // blade 1.
        const size_t k = i < 3 ? i : i - 3;
        // The level's list must point at the very nodes found in the tree, in the same order, not
        // at equal ones.
        EXPECT_EQ(b.level->pendulums[i].get(), &p);
        EXPECT_NEAR(p.global_position().z, zs[i], 1e-4);
        EXPECT_TRUE(p.blade);
        EXPECT_FLOAT_EQ(p.amp, 0.95f);
        EXPECT_NEAR(p.speed, i < 3 ? 2.0f : 2.25f, 1e-5);
        EXPECT_NEAR(p.phase, 2.2f * static_cast<float>(k), 1e-5);
        EXPECT_EQ(p.color, glm::vec4(0.75f, 0.78f, 0.85f, 1.0f));
    }
    // The quilt is 7 m wide without walls.
    EXPECT_NEAR(b.ground(3.4f, -55.0f).value_or(-99.0f), 0.0f, 1e-3);
    EXPECT_FALSE(b.ground(3.7f, -55.0f).has_value());
}

TEST(LevelCloth, RunsTheZipFastenerBackTowardTheStartFasterInTheSecondLap) {
    Built b;
    const auto zips = b.all<Conveyor>();
    ASSERT_EQ(zips.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(zips[i]->global_position().z, -81.0f - 80.0f * static_cast<float>(i), 1e-4);
        EXPECT_FLOAT_EQ(zips[i]->width, 4.0f);
        EXPECT_FLOAT_EQ(zips[i]->length, 16.0f);
        EXPECT_NEAR(zips[i]->speed, i == 0 ? 4.0f : 4.6f, 1e-5);
        std::vector<const MeshInstance*> parts;
        // Keeps the mesh children in the order they were added, skipping other kinds; the colours
        // below depend on that order.
        for (const auto& c : zips[i]->children()) {
            if (const auto* m = dynamic_cast<const MeshInstance*>(c.get())) parts.push_back(m);
        }
        ASSERT_GE(parts.size(), 2u);
        EXPECT_EQ(parts[0]->material()->albedo, glm::vec4(0.35f, 0.35f, 0.45f, 1.0f));
        EXPECT_EQ(parts[1]->material()->albedo, glm::vec4(0.75f, 0.75f, 0.8f, 1.0f));
    }
    // Its quilt is 10 m wide with 0.8 m walls.
    EXPECT_NEAR(b.ground(4.9f, -80.0f).value_or(-99.0f), 0.0f, 1e-3);
    EXPECT_NEAR(b.ground(5.3f, -80.0f).value_or(-99.0f), 0.8f, 1e-3);
}

TEST(LevelCloth, OnlyTwoTrampolinesReachTheRaisedFinishQuilt) {
    Built b;
    const auto pads = b.all<Bouncer>();
    ASSERT_EQ(pads.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pads[i]->global_position().x, i == 0 ? -2.5f : 2.5f, 1e-5);
        EXPECT_NEAR(pads[i]->global_position().z, -174.0f, 1e-4);
        EXPECT_FLOAT_EQ(pads[i]->power, 15.5f);
        EXPECT_EQ(pads[i]->size, glm::vec2(4.6f, 3.6f));
        // The push is toward -z, the way to the finish; the power above is the upward speed the
        // race test measures.
        EXPECT_EQ(pads[i]->push, glm::vec3(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(pads[i]->pad.get()->material()->albedo, PINK);
    }
    // The 3.2 m gap before the finish quilt, whose floor lies 3 m up, and its end wall.
    EXPECT_FALSE(b.ground(0.0f, -177.0f).has_value());
    EXPECT_NEAR(b.ground(0.0f, -180.0f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(5.9f, -192.0f).value_or(-99.0f), 3.0f, 1e-3);
    // The probe meets the top of the end wall, 3 m above the quilt's own floor.
    EXPECT_NEAR(b.ground(0.0f, -204.5f).value_or(-99.0f), 6.0f, 1e-3);
    EXPECT_FALSE(b.ground(0.0f, -205.2f).has_value());
    EXPECT_FALSE(b.ground(30.0f, -100.0f).has_value());
}

TEST(LevelCloth, ShadesTheTableclothAsGingham) {
    struct Row {
        int i, j, shade;
    };
    // The rows cover all four parities: equal parity gives 0, even i with odd j gives 1, odd i
    // with even j gives 2. Row 15 shows the pattern holds far from the origin.
    const Row rows[] = {{0, 0, 0}, {0, 1, 1}, {2, 3, 1}, {1, 0, 2}, {1, 1, 0}, {15, 40, 2}, {15, 41, 0}};
    for (const Row& r : rows) EXPECT_EQ(LevelCloth::gingham(r.i, r.j), r.shade) << r.i << ", " << r.j;
}

TEST(LevelCloth, TwoBuildsWithOneSeedGiveTheSameNetworkNodesAndHostileNumbersAreDropped) {
    // The sum must be the exact count of 14 network nodes. The two zip belts are not in it, so a
    // new hazard changes it only if it is a network node.
    course_test::expect_client_mirrors_the_host<Built>(5 + 7 + 2);  // spinning buttons, blades, trampolines
}

}  // namespace
