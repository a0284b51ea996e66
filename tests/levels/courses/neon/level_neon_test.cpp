/*
 * Builds the neon course as a static level, with no round running, and compares its fields,
 * hazards, roof heights and network nodes with literal tables. A Built fixture owns the level;
 * b.all<T>() lists its hazards, and b.ground(x, z) probes for a floor and gives an empty optional
 * over a gap. The course is two laps, the second being the first moved 106 m toward -z with harder
 * numbers, so the tables and index formulas follow that offset. A change to the layout usually has
 * to be made in several of these tables at once.
 */
#include "levels/courses/neon/level_neon.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "hazards/conveyor.h"
#include "hazards/laser_gate.h"
#include "hazards/train.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

// Compared with exact equality below, so these components must be the same float literals as the
// level's, not merely close ones.
const glm::vec4 PINK{1.0f, 0.2f, 0.7f, 1.0f};
const glm::vec4 CYAN{0.2f, 0.95f, 1.0f, 1.0f};
const glm::vec4 VIOLET{0.75f, 0.35f, 1.0f, 1.0f};
const glm::vec4 YELLOW{1.0f, 0.85f, 0.2f, 1.0f};

struct Built : level_test::BuiltLevel<LevelNeon> {
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false)
        : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .ground_bottom = -30.0f}) {}
};

TEST(LevelNeon, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelNeon& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "METROPOLA NEON");
    EXPECT_EQ(l.goal, "Masini zburatoare si lasere!");
    EXPECT_EQ(l.record_key, "best_neon");
    EXPECT_FLOAT_EQ(LevelNeon::FINISH_Z, -242.0f);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-242.0f));
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.wall_color, glm::vec4(0.26f, 0.24f, 0.34f, 1.0f));
    EXPECT_EQ(l.dust_color, glm::vec4(0.6f, 0.9f, 1.0f, 0.7f));
    EXPECT_TRUE(l.sweepers.empty());
    EXPECT_TRUE(l.paths.empty());
}

// The 999 trigger lies above every z on the course, so it holds from the start. The next trigger
// is at -43, past the first lap's cars at -18 to -34, which is why a fall among them leads back to
// the start. The second lap has a row at -118.5, just before its cars.
TEST(LevelNeon, HasNineCheckpointsOverSolidRoofsAndNoneAtTheFirstLapsCars) {
    Built b;
    // The second lap's first roof is 0.2 m higher than the first's, under the same spawn height.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}},    {-43.0f, {0, 1, -44}},   {-69.5f, {0, 1.6f, -71}},
        {-103.5f, {0, 1, -105}}, {-118.5f, {0, 1, -120}}, {-149.0f, {0, 1, -150}},
        {-175.5f, {0, 1.6f, -177}, 0.0f, 0.8f},           {-209.5f, {0, 1, -211}},
        {-232.5f, {0, 4, -234}}};
    course_test::expect_checkpoint_rows(b, rows);
    course_test::expect_start_grid_on_floor(b);
}

TEST(LevelNeon, LaysThirtyOneWaypoints) {
    Built b;
    std::vector<course_test::LapPoint> rows = {{-10, 3}};
    const float tops[2][4] = {{0.6f, 1.2f, 0.4f, 1.0f}, {0.8f, 1.6f, 0.5f, 1.4f}};
    for (int h = 0; h < 2; ++h) {
        // The same offset places each lap: the hop roof waypoint at -72 in the first lap becomes
        // -178 in the second.
        const float o = -106.0f * static_cast<float>(h);
        for (float z : {-14.0f, -22.0f, -30.0f, -40.0f, -46.0f, -52.0f, -58.0f, -64.0f}) rows.push_back({o + z, 4});
        const float hz[] = {-72.0f, -80.5f, -89.0f, -97.5f};
        // The second lap's hop points take 2 instead of 3 because its roofs are narrower; the last
        // value is the height of the roof's top.
        for (int k = 0; k < 4; ++k) rows.push_back({o + hz[k], h == 0 ? 3.0f : 2.0f, 0, tops[h][k]});
        rows.push_back({o - 106.0f, 4});
        rows.push_back({o - 116.0f, 4});
    }
    rows.push_back({-227, 3, 0, 1});
    rows.push_back({-248, 3, 0, 3});
    // One start point, 14 for each of the two laps and two for the finish make 31. The assert
    // guards the table built here before it is compared with the level.
    ASSERT_EQ(rows.size(), 31u);
    course_test::expect_waypoints(b, rows, 0.0f, 1e-5f);
}

TEST(LevelNeon, RunsSixFlyingCarLinesFasterAndLongerInTheSecondLap) {
    Built b;
    const auto trains = b.all<Train>();
    ASSERT_EQ(trains.size(), 6u);
    const float zs[] = {-18, -26, -34, -124, -132, -140};
    const float periods[] = {3.6f, 4.0f, 4.4f, 3.3f, 3.7f, 4.1f};
    for (size_t i = 0; i < trains.size(); ++i) {
        SCOPED_TRACE(i);
        const Train& t = *trains[i];
        // Place within the lap; phase and direction repeat with it, so the middle line of each lap
        // runs opposite to its neighbours.
        const size_t k = i % 3;
        EXPECT_NEAR(t.global_position().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(t.global_position().x, 0.0f);
        EXPECT_EQ(t.cars, i < 3 ? 2 : 3);
        EXPECT_FLOAT_EQ(t.speed, i < 3 ? 11.5f : 13.5f);
        EXPECT_FLOAT_EQ(t.span, 14.0f);
        EXPECT_NEAR(t.period, periods[i], 1e-5);
        EXPECT_NEAR(t.phase, 1.1f * static_cast<float>(k), 1e-5);
        EXPECT_FLOAT_EQ(t.dir, k % 2 == 0 ? -1.0f : 1.0f);
        // The level fills pendulums lap by lap: three trains, three gates, three trains, three
        // gates. Train 4 is therefore at index 7. The order matters to code that addresses a
        // hazard by index.
        EXPECT_EQ(b.level->pendulums[i < 3 ? i : i + 3].get(), &t);
        // The roof is 14 m wide under the cars.
        EXPECT_NEAR(b.ground(6.9f, zs[i]).value_or(-99.0f), 0.0f, 1e-3);
    }
    EXPECT_EQ(trains[0]->colors[0], PINK);
    EXPECT_EQ(trains[1]->colors[0], CYAN);
    EXPECT_EQ(trains[2]->colors[2], PINK);
}

TEST(LevelNeon, BlinksSixLaserFencesOnLongerInTheSecondLap) {
    Built b;
    const auto gates = b.all<LaserGate>();
    ASSERT_EQ(gates.size(), 6u);
    const float zs[] = {-48, -54, -60, -154, -160, -166};
    const float periods[] = {2.2f, 2.4f, 2.6f, 2.0f, 2.2f, 2.4f};
    for (size_t i = 0; i < gates.size(); ++i) {
        SCOPED_TRACE(i);
        const LaserGate& g = *gates[i];
        EXPECT_NEAR(g.global_position().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(g.width, 12.0f);
        EXPECT_NEAR(g.period, periods[i], 1e-5);
        EXPECT_NEAR(g.on_frac, i < 3 ? 0.52f : 0.58f, 1e-5);
        EXPECT_NEAR(g.phase, 0.7f * static_cast<float>(i % 3), 1e-5);
        EXPECT_EQ(g.color, i % 3 == 1 ? CYAN : PINK);
        EXPECT_EQ(g.beams.size(), 3u);
        // Gates follow the three trains of their lap, so gate 1 is at index 4 and gate 4 at index
        // 10.
        EXPECT_EQ(b.level->pendulums[i < 3 ? i + 3 : i + 6].get(), &g);
    }
    // Six trains and six gates fill the list, so the two belts are not in it.
    ASSERT_EQ(b.level->pendulums.size(), 12u);
    // On for the first 52 % of the period, 35 % opaque in the last 0.4 s before.
    LaserGate& g = *gates[0];
    // Gate 0 has phase 0 and period 2.2 s, so it is on until 0.52 * 2.2 = 1.144 s: 1.1 is just
    // inside and 1.2 just outside. At 2.0 s, 0.2 s remain before it lights again, which is within
    // the warning time.
    EXPECT_TRUE(g.is_on(0.1));
    EXPECT_TRUE(g.is_on(1.1));
    EXPECT_FALSE(g.is_on(1.2));
    EXPECT_FLOAT_EQ(g.beam_alpha(2.0), 0.35f);
}

TEST(LevelNeon, HopRoofsStandAtTheirHeightsWithGapsBetween) {
    Built b;
    const float tops[2][4] = {{0.6f, 1.2f, 0.4f, 1.0f}, {0.8f, 1.6f, 0.5f, 1.4f}};
    for (int h = 0; h < 2; ++h) {
        const float o = -106.0f * static_cast<float>(h);
        // Half the roof's width: 5 m in the first lap and 4.5 m in the second.
        const float half = (10.0f - static_cast<float>(h)) * 0.5f;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(h * 4 + k);
            // The roof's edge nearer the start. For k = 1 in the first lap it is -77.5, so the
            // probes 3 m further on hit z = -80.5, the waypoint of that roof, and the probe 1 m
            // before it falls in the gap.
            const float z0 = o - 69.0f - 8.5f * static_cast<float>(k);
            EXPECT_NEAR(b.ground(0.0f, z0 - 3.0f).value_or(-99.0f), tops[h][k], 1e-3);
            EXPECT_NEAR(b.ground(half - 0.1f, z0 - 3.0f).value_or(-99.0f), tops[h][k], 1e-3);
            EXPECT_FALSE(b.ground(half + 0.3f, z0 - 3.0f).has_value());  // no parapet
            EXPECT_FALSE(b.ground(0.0f, z0 + 1.0f).has_value()) << "gap before";
        }
        EXPECT_FALSE(b.ground(0.0f, o - 101.75f).has_value()) << "gap after";
    }
}

TEST(LevelNeon, TheBeltRunsBackTowardTheStartAndTheFinishRoofIsRaised) {
    Built b;
    const auto belts = b.all<Conveyor>();
    ASSERT_EQ(belts.size(), 2u);
    const float zs[] = {-111, -217};
    const float speeds[] = {4.2f, 4.8f};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(belts[i]->global_position().z, zs[i], 1e-4);
        EXPECT_FLOAT_EQ(belts[i]->width, 12.0f);
        EXPECT_FLOAT_EQ(belts[i]->length, 12.0f);
        EXPECT_FLOAT_EQ(belts[i]->speed, speeds[i]);
    }
    // This point is on the slope up to the 3 m finish roof, hence the wider tolerance than on the
    // flat roofs.
    EXPECT_NEAR(b.ground(0.0f, -228.0f).value_or(-99.0f), 1.5f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -240.0f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(6.25f, -240.0f).value_or(-99.0f), 3.6f, 1e-3);  // parapet
    EXPECT_NEAR(b.ground(0.0f, -252.5f).value_or(-99.0f), 6.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, 4.25f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(7.25f, -20.0f).value_or(-99.0f), 0.6f, 1e-3);  // car roof parapet
}

TEST(LevelNeon, TheRoofEdgeColourFollowsTheRoofsStartingZ) {
    EXPECT_EQ(LevelNeon::roof_neon(4.0f), PINK);
    EXPECT_EQ(LevelNeon::roof_neon(-12.0f), PINK);
    EXPECT_EQ(LevelNeon::roof_neon(-42.0f), VIOLET);
    EXPECT_EQ(LevelNeon::roof_neon(-103.0f), YELLOW);
    EXPECT_EQ(LevelNeon::roof_neon(-69.0f), CYAN);
    // Ordered comparisons with NaN are false, so this fixes the colour given when no range
    // matches.
    EXPECT_EQ(LevelNeon::roof_neon(std::nanf("")), PINK);
}

TEST(LevelNeon, OneSeedGivesTheSameNetworkNodesWithAndWithoutScenery) {
    course_test::expect_one_network_per_seed<Built>(12u);
    Built a(3);
    // The level itself adds no state of its own to a snapshot, but it must still return an array,
    // since the result is dereferenced here.
    EXPECT_TRUE(a.level->net_level().as_array()->empty());
}

}  // namespace
