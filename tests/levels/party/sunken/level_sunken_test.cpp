/*
 * Checks the tower as it stands right after building, with no round running: settings, spawns,
 * stairs, water curve, status text, camera, step lookups, network clock and brick events. Each
 * test builds its own Built and probes surfaces by asking for the ground below a point. No time is
 * stepped; a test that needs a later moment writes the clock through the network setter and the
 * water beside it. Tests that build with and without decor hold decor to being a matter of looks,
 * which must not disturb network state or random draws.
 */
#include "levels/party/sunken/level_sunken.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/mesh_instance.h"
#include "hazards/bomb.h"
#include "hazards/falling_tile.h"
#include "levels/built_level.h"
#include "levels/party/arena_checks.h"

namespace {

// The tower built on its own: a collision world, the tree and the global generator.
struct Built : level_test::BuiltLevel<LevelSunken> {
    explicit Built(uint64_t seed = 7, bool decor_off = false)
        : BuiltLevel({.seed = seed, .decor_off = decor_off, .ground_top = 40.0f}) {}

    // Puts the level at t seconds without stepping. The clock goes in as a one-number array, the
    // form net_level_set accepts, and the water is set from the curve at the same t so that the
    // two agree.
    void at_clock(double t) {
        level->net_level_set(Value(Value::Array{Value(t)}));
        level->set_water(LevelSunken::water_at(t));
    }
};

TEST(LevelSunken, SetsTheArenaSettings) {
    Built b;
    const LevelSunken& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 3, .round_time = 70.0,
                                    .title = "ORASUL SCUFUNDAT", .goal = "Urca repede pe scara turnului!",
                                    .cam_offset = glm::vec3(0.0f, 7.0f, 10.0f),
                                    .cam_look = glm::vec3(0.0f, 0.5f, -1.5f)});
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].trigger_z, 0.0f);
    // The spawn lies 1 m above the crown, whose top is at 28 m.
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 29.0f, 0.0f));
    EXPECT_EQ(l.water_y, -1.2f);
    // The kill height is half a metre under the water: -1.2 - 0.5 = -1.7.
    EXPECT_FLOAT_EQ(l.kill_y, -1.7f);
    EXPECT_EQ(l.clock(), 0.0);
    EXPECT_EQ(l.brick_timer(), 0.0);
    EXPECT_TRUE(l.bricks.empty());
}

TEST(LevelSunken, PlacesEightSpawnsInThreeGroupsOnThePlaza) {
    Built b;
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // i % 3 picks one of three bearings 120 degrees apart and i / 3 the place within the
        // group, so the groups hold 3, 3 and 2 racers. For i = 7 that is 2.094 - 0.55 - 0.70 =
        // 0.844 rad. The 0.55 puts the spawn behind a staircase's bottom step, as the steps climb
        // towards greater bearings.
        const double a = 2.0 * M_PI * (i % 3) / 3.0 - 0.55 - 0.35 * (i / 3);
        const glm::vec3 s = b.level->spawn_points[static_cast<size_t>(i)];
        EXPECT_NEAR(s.x, std::sin(a) * 7.0, 1e-4);
        EXPECT_NEAR(s.z, std::cos(a) * 7.0, 1e-4);
        // The probe starts at 0.5 m, below the top of the lowest steps, so it finds the plaza and
        // not a stair winding overhead.
        EXPECT_NEAR(*b.ground(s.x, s.z, 0.5f), 0.0f, 1e-3);
    }
}

TEST(LevelSunken, BuildsThreeStaircasesOfThirtyStepsWithSevenCrackedEach) {
    Built b;
    const auto& blocks = b.level->blocks;
    ASSERT_EQ(blocks.size(), 90u);
    int cracked = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto& s = blocks[i];
        SCOPED_TRACE(i);
        // Blocks are stored staircase by staircase, bottom to top, so the index is helix * 30 + k.
        // Other tests rely on this, for example blocks[60 + 12].
        EXPECT_EQ(s.helix, static_cast<int>(i / 30));
        EXPECT_EQ(s.k, static_cast<int>(i % 30));
        // Twelve steps turn 6.24 rad, almost a full circle, so step 12 hangs nearly over step 0
        // but 10.8 m higher.
        const double a = 2.0 * M_PI * s.helix / 3.0 + 0.52 * s.k;
        EXPECT_NEAR(s.pos.x, std::sin(a) * 5.6, 1e-4);
        EXPECT_NEAR(s.pos.y, 1.0 + 0.9 * s.k, 1e-4);
        EXPECT_NEAR(s.pos.z, std::cos(a) * 5.6, 1e-4);
        // Steps 3, 7, 11, 15, 19, 23 and 27 are cracked, seven to a staircase and 21 in all. No
        // two are neighbours, and the bottom and top steps are solid.
        const bool crack = s.k % 4 == 3;
        EXPECT_EQ(s.tile.get() != nullptr, crack);
        if (const FallingTile* t = s.tile.get()) {
            ++cracked;
            EXPECT_EQ(t->size, glm::vec3(2.8f, 0.5f, 2.8f));
            EXPECT_EQ(t->color, glm::vec4(0.6f, 0.6f, 0.58f, 1.0f));
            EXPECT_EQ(t->shake_time, 0.8f);
            EXPECT_TRUE(t->respawn);
            EXPECT_TRUE(t->armed);
        }
        // Something to stand on at the step's middle, at its top.
        const auto top = b.ground(s.pos.x, s.pos.z, s.pos.y + 0.2f);
        ASSERT_TRUE(top.has_value());
        EXPECT_NEAR(*top, s.pos.y, 1e-3);
    }
    EXPECT_EQ(cracked, 21);
    // The top step is at 1.0 + 0.9 * 29 = 27.1 m, which leaves one more climb of 0.9 m to the
    // crown.
    EXPECT_NEAR(blocks[29].pos.y, 27.1f, 1e-4);
}

TEST(LevelSunken, ThePlazaColumnAndCrownStandWhereTheyShould) {
    Built b;
    struct Row {
        float x, z, from;
        std::optional<float> top;
    };
    // An empty top means that nothing is found below the point. The pair at 8.9 and 9.1 m brackets
    // the plaza's edge, and the start at 28.5 m lands on the crown away from its middle.
    const Row rows[] = {{3.0f, 0.0f, 0.5f, 0.0f},    {0.0f, -8.9f, 0.5f, 0.0f},       {9.1f, 0.0f, 0.5f, std::nullopt},
                        {0.0f, 0.0f, 40.0f, 28.0f},  {3.1f, 0.0f, 28.5f, 28.0f},
                        {0.0f, 20.0f, 40.0f, std::nullopt}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << ", " << r.z << " from " << r.from);
        const auto top = b.ground(r.x, r.z, r.from);
        ASSERT_EQ(top.has_value(), r.top.has_value());
        if (top) {
            EXPECT_NEAR(*top, *r.top, 1e-3);
        }
    }
}

TEST(LevelSunken, TheWaterWaitsSixSecondsAndReachesItsTopAtSixtySix) {
    struct Row {
        double t;
        float y;
    };
    // The rise runs from 6 s to 66 s as -1.2 + 26 * ((t - 6) / 60) ^ 1.1 and is held at both ends.
    // At 36 s half the time has gone, 0.5 ^ 1.1 is about 0.467, and the water stands near 10.9 m.
    const Row rows[] = {{0.0, -1.2f}, {6.0, -1.2f}, {36.0, -1.2f + 26.0f * static_cast<float>(std::pow(0.5, 1.1))},
                        {66.0, 24.8f}, {70.0, 24.8f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        EXPECT_NEAR(LevelSunken::water_at(r.t), r.y, 1e-4);
        Built b;
        b.at_clock(r.t);
        EXPECT_NEAR(b.level->kill_y, r.y - 0.5f, 1e-4);
    }
}

TEST(LevelSunken, StatusTextTellsToClimbWarnsOfBricksAndShowsTheWater) {
    struct Row {
        double t;
        std::string text;
    };
    // Times come in pairs on either side of each change of text. The brick warning covers 18 s to
    // 21 s, around the first brick at 20 s. The water is shown in rounded metres and not below
    // zero: -1.2 at 6 s reads 0, about 3.2 at 17.9 s reads 3, and 24.8 reads 25.
    const Row rows[] = {{0.0, "Urca pe scara! Apa vine!"},   {5.9, "Urca pe scara! Apa vine!"},
                        {6.0, "Apa: 0 m   (coroana: 28 m)"}, {17.9, "Apa: 3 m   (coroana: 28 m)"},
                        {18.0, "Atentie: cad caramizi!"},    {20.9, "Atentie: cad caramizi!"},
                        {21.0, "Apa: 4 m   (coroana: 28 m)"}, {66.0, "Apa: 25 m   (coroana: 28 m)"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        Built b;
        b.at_clock(r.t);
        EXPECT_EQ(b.level->status_text(), r.text);
    }
}

TEST(LevelSunken, TheCameraCirclesOutsideTheRacer) {
    Built b;
    const LevelSunken& l = *b.level;
    const glm::vec3 o = l.cam_offset_for({3.0f, 10.0f, 4.0f});
    // The horizontal distance from the axis is 5, so the outward direction is (0.6, 0.8), scaled
    // to 9.5 m. The racer's own height plays no part in the offset.
    EXPECT_NEAR(o.x, 0.6f * 9.5f, 1e-4);
    EXPECT_NEAR(o.y, 5.5f, 1e-4);
    EXPECT_NEAR(o.z, 0.8f * 9.5f, 1e-4);
    // Only 0.36 m from the axis the outward direction would swing wildly with small moves, so a
    // fixed offset along +z is used.
    EXPECT_EQ(l.cam_offset_for({0.2f, 28.0f, -0.3f}), glm::vec3(0.0f, 5.5f, 9.5f));
}

TEST(LevelSunken, StepLookupsFindTheStepUnderAPointAndTheOneAbove) {
    Built b;
    const LevelSunken& l = *b.level;
    const auto& s = l.blocks[12];
    EXPECT_EQ(l._block_under(s.pos + glm::vec3(0.5f, 0.5f, 0.0f)), &s);
    // Two metres up is too far above the step to count as standing on it.
    EXPECT_EQ(l._block_under(s.pos + glm::vec3(0.0f, 2.0f, 0.0f)), nullptr);
    EXPECT_EQ(l._block_under({0.0f, 0.5f, 8.0f}), nullptr);
    EXPECT_EQ(l._next(s), &l.blocks[13]);
    // blocks[30] follows in the vector but is the bottom of the next staircase, so the lookup has
    // to stop at k = 29.
    EXPECT_EQ(l._next(l.blocks[29]), nullptr);
    EXPECT_EQ(l._next(l.blocks[30]), &l.blocks[31]);
}

TEST(LevelSunken, TheClockFromTheNetworkDropsHostileNumbers) {
    Built b;
    b.at_clock(21.5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In order: not a number, negative, far too large, text, an empty array, and a bare number
    // without its array. Each must leave the clock at 21.5.
    const Value hostile[] = {Value(Value::Array{Value(nan)}), Value(Value::Array{Value(-1.0)}),
                             Value(Value::Array{Value(1.0e9)}), Value(Value::Array{Value("x")}), Value(Value::Array{}),
                             Value(3.0)};
    for (const Value& v : hostile) b.level->net_level_set(v);
    EXPECT_EQ(b.level->clock(), 21.5);
    EXPECT_EQ(b.level->net_level().as_array()->front().as_real(), 21.5);
}

TEST(LevelSunken, BrickEventsDropHeavyGreyBlocksAndHostileOnesAreDropped) {
    Built b;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A brick event is the tag and then x, y, z. Each row breaks one thing: a NaN, a height or an
    // x far out of range, a missing coordinate, text for a number, another tag, and nothing at
    // all.
    const Value::Array hostile[] = {
        {Value("brick"), Value(nan), Value(3.0), Value(1.0)},
        {Value("brick"), Value(1.0), Value(1.0e7), Value(1.0)},
        {Value("brick"), Value(1.0e6), Value(3.0), Value(1.0)},
        {Value("brick"), Value(1.0), Value(3.0)},
        {Value("brick"), Value("x"), Value(3.0), Value(1.0)},
        {Value("rock"), Value(1.0), Value(3.0), Value(1.0)},
        {},
    };
    for (const Value::Array& e : hostile) b.level->net_event(e);
    EXPECT_TRUE(b.level->bricks.empty());
    b.level->net_event({Value("brick"), Value(2.0), Value(5.5), Value(-3.0)});
    ASSERT_EQ(b.level->bricks.size(), 1u);
    const Bomb& brick = *b.level->bricks[0].get();
    ASSERT_TRUE(brick.heavy.has_value());
    EXPECT_EQ(*brick.heavy, glm::vec4(0.55f, 0.5f, 0.45f, 1.0f));
    EXPECT_EQ(brick.delay, 1.3f);
    // The node stands at the event's point from the moment it is dropped, though it lands only
    // after the delay.
    EXPECT_EQ(brick.global_position(), glm::vec3(2.0f, 5.5f, -3.0f));
}

TEST(LevelSunken, OneSeedBuildsTheSameNetworkNodesAndDrawsWithOrWithoutDecor) {
    Built a(99), b(99), c(99, true);
    EXPECT_EQ(a.level->net_node_count(), 21u);  // the cracked steps
    EXPECT_EQ(a.level->net_state(), b.level->net_state());
    // Peers may differ in their decor setting, so the state array must come out the same either
    // way.
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
    EXPECT_EQ(a.tree.rng().state(), b.tree.rng().state());
    // Decor must leave the shared generator where it was, or later draws would depend on a display
    // setting.
    EXPECT_EQ(a.tree.rng().state(), c.tree.rng().state());
}

TEST(LevelSunken, WithoutDecorTheStepsKeepTheirPlainMeshesSoTheStairsShow) {
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off);
        Built b(7, off);
        int steps = 0;
        for (const auto& c : b.level->children()) {
            if (c->name() != "step") continue;
            ++steps;
            for (const auto& m : c->children()) {
                if (auto* mesh = dynamic_cast<MeshInstance*>(m.get())) {
                    // With decor the plain meshes are hidden; without it they are all there is to
                    // see of a step.
                    EXPECT_EQ(mesh->is_visible(), off);
                }
            }
        }
        // The 90 blocks less the 21 cracked ones, which are falling tiles and not nodes named
        // "step".
        EXPECT_EQ(steps, 69);
    }
}

}  // namespace
