/*
 * Checks what the candy course builds, by reading the level's nodes and by casting rays for its
 * floor, walls and gaps. The course has two laps of the same stretch, the second 105 m further
 * along negative z, so most tests fold an index into one lap and add that offset. They depend on
 * nodes coming out in build order, first lap before second. Where the laps differ, as in speeds,
 * shake times or the number of candy sticks, the expected values differ too.
 */
#include "levels/courses/candy/level_candy.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bouncer.h"
#include "hazards/conveyor.h"
#include "hazards/falling_tile.h"
#include "hazards/gum.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

const glm::vec4 PINK{1.0f, 0.45f, 0.65f, 1.0f};
const glm::vec4 BLUE{0.45f, 0.8f, 1.0f, 1.0f};
const glm::vec4 YELLOW{1.0f, 0.85f, 0.3f, 1.0f};
const glm::vec4 GREEN{0.55f, 0.9f, 0.5f, 1.0f};
const glm::vec4 VIOLET{0.8f, 0.55f, 1.0f, 1.0f};
const glm::vec4 COOKIE{0.88f, 0.66f, 0.4f, 1.0f};
const glm::vec4 COOKIE2{0.8f, 0.58f, 0.34f, 1.0f};

// The rays go down to y -13, which is 1 m below the level's kill height of -12.
struct Built : level_test::BuiltLevel<LevelCandy> {
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false)
        : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .ground_bottom = -13.0f}) {}
};

// Looks at direct children only and keeps their order, which callers use to tell one part from
// another. The pointers belong to the node and last no longer than it does.
std::vector<const MeshInstance*> meshes_of(const Node& n) {
    std::vector<const MeshInstance*> out;
    for (const auto& c : n.children()) {
        if (const auto* m = dynamic_cast<const MeshInstance*>(c.get())) out.push_back(m);
    }
    return out;
}

TEST(LevelCandy, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelCandy& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "TARA DULCIURILOR");
    EXPECT_EQ(l.goal, "Urca pe tort!");
    EXPECT_EQ(l.record_key, "best_dulciuri");
    EXPECT_FLOAT_EQ(LevelCandy::FINISH_Z, -237.0f);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-237.0f));
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.wall_color, glm::vec4(1.0f, 0.72f, 0.82f, 1.0f));
    EXPECT_EQ(l.dust_color, glm::vec4(1.0f, 0.92f, 0.96f, 0.9f));
    // The wall colour with red, green and blue scaled by 0.85 and alpha left at 1.
    EXPECT_EQ(l.arch_post_color(), glm::vec4(0.85f, 0.72f * 0.85f, 0.82f * 0.85f, 1.0f));
}

TEST(LevelCandy, HasTheTwelveCheckpointsOverSolidFloorAndTheEightSpawns) {
    Built b;
    // Spread: the sideways room under the spawn.
    const course_test::CheckpointRow rows[] = {
        {999.0f, {0, 1, -4}, 4}, {-11.0f, {0, 1, -9}, 4}, {-30.0f, {0, 1, -32}, 4}, {-57.0f, {0, 1, -58}, 4},
        {-76.5f, {0, 1, -74}, 4}, {-96.0f, {0, 1, -97}, 2.9f}, {-116.0f, {0, 1, -114}, 2.9f},
        {-135.0f, {0, 1, -137}, 4}, {-162.0f, {0, 1, -163}, 4}, {-181.5f, {0, 1, -179}, 4},
        {-201.0f, {0, 1, -202}, 2.9f}, {-229.5f, {0, 4, -231}, 4},
    };
    // Second-lap triggers are those of the first lap less 105: -30 becomes -135 and -96 becomes
    // -201. The spread is 2.9 on the bridges, whose floor ends 3 m from the middle.
    course_test::expect_checkpoint_rows(b, rows);
    course_test::expect_start_grid(b.level->spawn_points);
}

TEST(LevelCandy, LaysTheWaypointsOfBothLapsAndTheFinish) {
    Built b;
    const course_test::LapPoint lap[] = {
        {-15.5f, 3, 0, 0}, {-21, 3, 0, 0}, {-26.5f, 3, 0, 0}, {-33, 4, 0, 0}, {-40, 4, 0, 0}, {-47, 4, 0, 0},
        {-54, 4, 0, 0}, {-60, 3, 0, 0}, {-68, 3, 0, 0}, {-75, 3, 0, 0}, {-81, 4, 0, 0}, {-88, 4, 0, 0}, {-94, 4, 0, 0},
        {-99, 1.4f, 0, 0}, {-106, 1.4f, 0, 0}, {-114, 1.4f, 0, 0},
    };
    // The last number rises with the ramp to 3, the height of the finish platform.
    const course_test::LapPoint finish[] = {{-224, 3, 0, 1}, {-233, 3, 0, 3}, {-243, 3, 0, 3}};
    course_test::expect_two_lap_waypoints(b, {-10, 3, 0, 0}, lap, -105.0f, finish);
}

TEST(LevelCandy, SetsNineTrampolinesALapInTheirCandyColours) {
    Built b;
    const auto pads = b.all<Bouncer>();
    ASSERT_EQ(pads.size(), 18u);
    // In build order: three pads across a row, then the next row. Pad 13 folds to 4, the middle of
    // the second row, so it is yellow and stands at x 0, z -126.
    const glm::vec4 colors[] = {PINK, VIOLET, YELLOW, GREEN, YELLOW, PINK, BLUE, PINK, GREEN};
    const float zs[] = {-15.5f, -21.0f, -26.5f};
    const float xs[] = {-3.6f, 0.0f, 3.6f};
    for (size_t i = 0; i < pads.size(); ++i) {
        SCOPED_TRACE(i);
        const Bouncer& p = *pads[i];
        const size_t k = i % 9;
        const float o = i < 9 ? 0.0f : -105.0f;
        EXPECT_NEAR(p.global_position().x, xs[k % 3], 1e-5);
        EXPECT_NEAR(p.global_position().z, o + zs[k / 3], 1e-4);
        EXPECT_FLOAT_EQ(p.power, 14.0f);
        EXPECT_EQ(p.push, glm::vec3(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(p.size, glm::vec2(3.4f, 3.4f));
        EXPECT_EQ(p.pad.get()->material()->albedo, colors[k]);
        for (const MeshInstance* m : meshes_of(p)) {
            // The pad itself has its own candy colour. The other meshes directly under the node
            // must all be brown.
            if (m != p.pad.get()) {
                EXPECT_EQ(m->material()->albedo, glm::vec4(0.45f, 0.25f, 0.14f, 1.0f));
            }
        }
    }
    // These two calls give the first and last colours of the table above, found by row and x.
    EXPECT_EQ(LevelCandy::pad_color(0, -3.6f), PINK);
    EXPECT_EQ(LevelCandy::pad_color(2, 3.6f), GREEN);
    // Gaps without floor round the pads: off the start, between rows, before the gum floor.
    for (float z : {-12.5f, -18.25f, -28.6f, -117.5f}) EXPECT_FALSE(b.ground(-1.8f, z).has_value()) << z;
    EXPECT_NEAR(b.ground(0.0f, -116.0f).value_or(-99.0f), 0.0f, 1e-3);  // the junction floor
}

TEST(LevelCandy, LaysGumAndCandySticksOneThenTwoTurningOppositeWays) {
    Built b;
    const auto gums = b.all<Gum>();
    ASSERT_EQ(gums.size(), 10u);
    // Four patches at the corners and one in the middle. Patch 7 folds to 2, the middle one, at z
    // -144.5.
    const glm::vec2 at[] = {{-4.6f, -35}, {4.6f, -35}, {0, -39.5f}, {-4.6f, -44}, {4.6f, -44}};
    for (size_t i = 0; i < gums.size(); ++i) {
        SCOPED_TRACE(i);
        const float o = i < 5 ? 0.0f : -105.0f;
        EXPECT_NEAR(gums[i]->global_position().x, at[i % 5].x, 1e-4);
        EXPECT_NEAR(gums[i]->global_position().z, o + at[i % 5].y, 1e-4);
        EXPECT_EQ(gums[i]->size, glm::vec2(3.6f, 3.6f));
    }
    const auto sticks = b.all<Sweeper>();
    ASSERT_EQ(sticks.size(), 3u);
    struct Row {
        float z, arm, speed, phase;
        glm::vec4 color;
    };
    // The negative speed turns the last stick the other way, and its start angle of 1.6 keeps the
    // pair from starting in line.
    const Row rows[] = {{-50, 6.4f, 1.3f, 0, PINK}, {-151, 6.0f, 1.5f, 0, PINK}, {-157.5f, 6.0f, -1.5f, 1.6f, BLUE}};
    ASSERT_EQ(b.level->sweepers.size(), 3u);
    for (size_t i = 0; i < sticks.size(); ++i) {
        SCOPED_TRACE(i);
        const Sweeper& s = *sticks[i];
        // The level's own list must point to the same nodes as the tree, in the same order.
        EXPECT_EQ(b.level->sweepers[i].get(), &s);
        EXPECT_NEAR(s.global_position().z, rows[i].z, 1e-4);
        EXPECT_FLOAT_EQ(s.arm_len, rows[i].arm);
        EXPECT_NEAR(s.speed, rows[i].speed, 1e-5);
        EXPECT_NEAR(s.angle(), rows[i].phase, 1e-5);
        EXPECT_FLOAT_EQ(s.height, 0.55f);
        EXPECT_EQ(s.color, rows[i].color);
        // Its own bar is hidden; the striped stick turns under the same pivot.
        const auto bars = meshes_of(*s.pivot.get());
        // At least two meshes are needed, or the first and last would be the same one and could
        // not be both hidden and visible.
        ASSERT_GE(bars.size(), 2u);
        EXPECT_FALSE(bars[0]->is_visible());
        EXPECT_TRUE(bars.back()->is_visible());
        EXPECT_FLOAT_EQ(bars.back()->material()->roughness, 0.25f);
        EXPECT_EQ(meshes_of(s)[0]->material()->albedo, glm::vec4(0.97f, 0.95f, 0.9f, 1.0f));
    }
    // The gum floor is 14 m wide and walled.
    EXPECT_NEAR(b.ground(6.9f, -40.0f).value_or(-99.0f), 0.0f, 1e-3);
    // At x 7.25 the ray lands on top of the wall, 1 m above the floor.
    EXPECT_NEAR(b.ground(7.25f, -40.0f).value_or(-99.0f), 1.0f, 1e-3);
}

TEST(LevelCandy, RunsAChocolateConveyorTowardTheStartFasterInTheSecondLap) {
    Built b;
    const auto belts = b.all<Conveyor>();
    ASSERT_EQ(belts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(belts[i]->global_position().z, -66.0f - 105.0f * static_cast<float>(i), 1e-4);
        EXPECT_FLOAT_EQ(belts[i]->width, 8.0f);
        EXPECT_FLOAT_EQ(belts[i]->length, 16.0f);
        // Both speeds are positive, so the second belt runs the same way as the first, 0.3 faster.
        EXPECT_NEAR(belts[i]->speed, i == 0 ? 3.6f : 3.9f, 1e-5);
        const auto parts = meshes_of(*belts[i]);
        ASSERT_GE(parts.size(), 2u);
        const Material& choc = *parts[0]->material();
        EXPECT_EQ(choc.albedo, glm::vec4(0.4f, 0.22f, 0.12f, 1.0f));
        EXPECT_FLOAT_EQ(choc.roughness, 0.25f);
        EXPECT_FLOAT_EQ(choc.specular, 0.8f);
        EXPECT_EQ(parts[1]->material()->albedo, glm::vec4(0.55f, 0.32f, 0.18f, 1.0f));
    }
}

TEST(LevelCandy, LaysSixRowsOfBiscuitTilesThatGiveWaySoonerInTheSecondLap) {
    Built b;
    const auto tiles = b.all<FallingTile>();
    ASSERT_EQ(tiles.size(), 48u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        const FallingTile& t = *tiles[i];
        // Tile 30 folds to 6, which is row 1, column 2: x 1.5, z -186.6. Row plus column is odd,
        // so it takes the second biscuit colour, as on a chessboard.
        const int row = static_cast<int>(i % 24) / 4, col = static_cast<int>(i % 4);
        const float o = i < 24 ? 0.0f : -105.0f;
        EXPECT_NEAR(t.global_position().x, -4.5f + 3.0f * col, 1e-4);
        EXPECT_NEAR(t.global_position().z, o - 78.6f - 3.0f * row, 1e-4);
        EXPECT_NEAR(t.shake_time, i < 24 ? 0.62f : 0.5f, 1e-5);
        EXPECT_TRUE(t.respawn);
        // Tiles are 2.9 m wide but 3 m apart, which leaves a gap of 0.1 m between neighbours.
        EXPECT_EQ(t.size, glm::vec3(2.9f, 0.4f, 2.9f));
        EXPECT_EQ(t.color, (row + col) % 2 == 0 ? COOKIE : COOKIE2);
    }
    // The rows span z -77.15 to -95.05, so these two rays fall in the open gaps just before and
    // just after them.
    EXPECT_FALSE(b.ground(0.0f, -76.6f).has_value());
    EXPECT_FALSE(b.ground(0.0f, -95.3f).has_value());
}

TEST(LevelCandy, SlidesThreePushersAcrossEachCreamBridge) {
    Built b;
    const auto pushers = b.all<Pusher>();
    ASSERT_EQ(pushers.size(), 6u);
    const glm::vec4 colors[] = {BLUE, YELLOW, GREEN, YELLOW, GREEN, VIOLET};
    const float zs[] = {-101, -107, -113};
    // The pushers are kept in the level's `pendulums` list, which must hold the same six nodes in
    // the same order.
    ASSERT_EQ(b.level->pendulums.size(), 6u);
    for (size_t i = 0; i < pushers.size(); ++i) {
        SCOPED_TRACE(i);
        const Pusher& p = *pushers[i];
        const size_t k = i % 3;
        const int h = i < 3 ? 0 : 1;
        EXPECT_EQ(b.level->pendulums[i].get(), &p);
        EXPECT_NEAR(p.global_position().z, zs[k] - 105.0f * static_cast<float>(h), 1e-4);
        EXPECT_FLOAT_EQ(p.travel, 3.0f);
        EXPECT_NEAR(p.speed, 1.7f + 0.15f * static_cast<float>(h), 1e-5);
        // Pusher 4 is the second of the second lap: phase 2 + 1 = 3, speed 1.85 and z -212.
        // Different phases keep the three on one bridge out of step.
        EXPECT_FLOAT_EQ(p.phase, 2.0f * static_cast<float>(k) + static_cast<float>(h));
        EXPECT_EQ(p.color, colors[i]);
    }
    // 6 m wide without walls.
    EXPECT_NEAR(b.ground(2.9f, -105.0f).value_or(-99.0f), 0.0f, 1e-3);
    EXPECT_FALSE(b.ground(3.2f, -105.0f).has_value());
    EXPECT_NEAR(b.ground(2.9f, -215.0f).value_or(-99.0f), 0.0f, 1e-3);
}

TEST(LevelCandy, RaisesThePinkFinishPlatformBehindACreamRamp) {
    Built b;
    // The tolerance is wide near the foot of the ramp. At z -225 the floor must be at 1.5, half
    // the platform's height.
    EXPECT_NEAR(b.ground(0.0f, -221.5f).value_or(-99.0f), 0.2f, 0.25f);
    EXPECT_NEAR(b.ground(0.0f, -225.0f).value_or(-99.0f), 1.5f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -235.0f).value_or(-99.0f), 3.0f, 1e-3);
    EXPECT_NEAR(b.ground(5.9f, -237.0f).value_or(-99.0f), 3.0f, 1e-3);
    // From here the rays meet walls rather than floor: the side wall's top is 1 m above the
    // platform and the back wall's is 3 m above it. Past the back wall there is nothing.
    EXPECT_NEAR(b.ground(6.25f, -240.0f).value_or(-99.0f), 4.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, -247.5f).value_or(-99.0f), 6.0f, 1e-3);
    EXPECT_FALSE(b.ground(0.0f, -248.2f).has_value());
    EXPECT_NEAR(b.ground(0.0f, 4.25f).value_or(-99.0f), 2.0f, 1e-3);
    // The chocolate sea stops no fall.
    EXPECT_FALSE(b.ground(30.0f, -110.0f).has_value());
    // The finish platform must be the last of the seven walled floors, as its height and half
    // width are read from the end of the list.
    ASSERT_EQ(b.level->_walled.size(), 7u);
    EXPECT_FLOAT_EQ(b.level->_walled.back().top, 3.0f);
    EXPECT_FLOAT_EQ(b.level->_walled.back().half, 6.0f);
}

// The sum is 85 nodes. The two conveyors are not part of it, so a new kind of networked hazard
// must be added to the count here.
TEST(LevelCandy, TwoBuildsWithOneSeedGiveTheSameNetworkNodesAndHostileNumbersAreDropped) {
    // Pads, gum, sticks, tiles and pushers.
    course_test::expect_client_mirrors_the_host<Built>(18 + 10 + 3 + 48 + 6);
}

}  // namespace
