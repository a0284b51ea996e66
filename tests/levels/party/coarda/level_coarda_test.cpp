/*
 * Checks the jump-rope level without running a round: its settings, the floor, what varies by
 * world, and the rope's geometry. The rope rests on static functions that form a chain. Race time
 * gives an angle, the angle gives the span's height and z, and the hit test compares that span
 * with a racer's feet. Because these depend on nothing but their arguments, they are tested
 * directly with numbers, while a built level is used for the nodes, the ground and the texts.
 */
#include "levels/party/coarda/level_coarda.h"

#include <cmath>
#include <numbers>
#include <optional>

#include <gtest/gtest.h>

#include "engine/render/environment.h"
#include "engine/render/world_environment.h"
#include "kit/themes.h"
#include "levels/built_level.h"
#include "levels/party/arena_checks.h"

namespace {

constexpr double PI = std::numbers::pi;

// Builds the level alone, with no round or racers. World 0 is the default, and the seed is fixed
// so that levels built for different worlds or decor settings can be compared.
struct Built : level_test::BuiltLevel<LevelCoarda> {
    explicit Built(int world = 0, bool decor_off = false)
        : BuiltLevel({.seed = 7, .decor_off = decor_off, .world = world, .ground_top = 3.0f}) {}
};

TEST(LevelCoarda, SetsTheArenaSettings) {
    Built b;
    const LevelCoarda& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 3, .round_time = 100.0, .kill_y = -1.0f,
                                    .title = "COARDA", .goal = "Poiana: Sari cand coarda trece pe jos!",
                                    .cam_offset = glm::vec3(0.0f, 6.5f, 11.0f),
                                    .cam_look = glm::vec3(0.0f, 1.0f, 0.0f)});
    ASSERT_NE(l.env.get(), nullptr);
    EXPECT_EQ(l.env.get()->environment().fog_begin, 55.0f);
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].trigger_z, 0.0f);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, 0.0f));
    ASSERT_EQ(l.spawn_points.size(), 8u);
    // Eight marks 2 m apart, from −7 to 7, all on the strip's centre line.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(l.spawn_points[static_cast<size_t>(i)], glm::vec3(-7.0f + 2.0f * i, 0.5f, 0.0f));
    // Nothing travels but the round clock.
    EXPECT_EQ(l.net_level(), Value(Value::Array{}));
    EXPECT_EQ(l.net_node_count(), 0u);
}

TEST(LevelCoarda, LaysANarrowStripWithKerbsAndNothingSolidBeyond) {
    Built b;
    // Each row is x, z and the expected ground height, with nullopt where there is no ground. The
    // strip is solid at |x| = 7.9 and gone at 8.2. Its kerbs stand 0.35 m high at |z| = 1.65, and
    // by z = 1.9 there is nothing.
    const arena_test::FloorProbe probes[] = {
        {0.0f, 0.0f, 0.0f}, {7.9f, 1.4f, 0.0f}, {-7.9f, -1.4f, 0.0f}, {3.0f, 1.65f, 0.35f}, {-3.0f, -1.65f, 0.35f},
        {8.2f, 0.0f, std::nullopt}, {0.0f, 1.9f, std::nullopt}, {0.0f, -5.0f, std::nullopt},
        {10.9f, 0.0f, std::nullopt},
    };
    arena_test::expect_floor_probes([&](float x, float z) { return b.ground(x, z); }, probes);
}

TEST(LevelCoarda, EachWorldGivesItsStripRopeColourAndSecondRopeTheSameOnEveryPeer) {
    const glm::vec4 ropes[] = {{1.0f, 0.35f, 0.45f, 1.0f}, {0.3f, 0.6f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f},
                               {0.5f, 0.95f, 0.4f, 1.0f}};
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Built a(w);
        Built bare(w, true);
        EXPECT_EQ(a.level->v, w);
        EXPECT_EQ(a.level->C_FLOOR, Themes::pick(w).floor);
        // The four colours repeat over the ten worlds, so world 5 has the second and world 8 the
        // first again.
        EXPECT_EQ(a.level->C_ROPE, ropes[w % 4]);
        if (w == 0) {
            EXPECT_EQ(a.level->double_at, 45.0);
        } else {
            EXPECT_GE(a.level->double_at, 35.0);
            // World 0 keeps the fixed 45 s. The others start their second rope somewhere from 35 s
            // up to, but not including, 55 s.
            EXPECT_LT(a.level->double_at, 55.0);
        }
        EXPECT_EQ(a.level->double_at, bare.level->double_at);
        // Peers may differ in whether they show decor. Equal generator states show that building
        // it takes nothing from the level's own generator, otherwise later draws would differ
        // between them.
        EXPECT_EQ(a.level->rng.state(), bare.level->rng.state());
    }
}

TEST(LevelCoarda, TheRopeSpeedsUpFromTwoToFourPointSixRadiansAndItsAngleIsContinuous) {
    // Times before the start are held at the starting angle, which keeps the rope at the top
    // during the countdown.
    EXPECT_EQ(LevelCoarda::angle_at(-3.0), PI);
    EXPECT_EQ(LevelCoarda::angle_at(0.0), PI);
    // The angle is the integral of a speed that rises evenly from 2 to 4.6 rad/s in 80 s. At 10 s
    // that is 20 + 1.625 rad past the start. At 80 s it is 160 + 104 = 264 rad, and after that
    // each second adds 4.6.
    EXPECT_NEAR(LevelCoarda::angle_at(10.0), PI + 20.0 + 0.5 * (2.6 / 80.0) * 100.0, 1e-9);
    EXPECT_NEAR(LevelCoarda::angle_at(80.0), PI + 264.0, 1e-9);
    // Approaches 80 s from below, where the accelerating part meets the steady one. A gap between
    // the two formulas would make the rope jump.
    EXPECT_NEAR(LevelCoarda::angle_at(80.0 - 1e-7), PI + 264.0, 1e-5);
    EXPECT_NEAR(LevelCoarda::angle_at(90.0), PI + 264.0 + 46.0, 1e-9);
    // 42 turns in the first 80 s.
    EXPECT_EQ(static_cast<int>((LevelCoarda::angle_at(80.0) - PI) / (2.0 * PI)), 42);
    EXPECT_EQ(LevelCoarda::speed_at(0.0), 2.0);
    EXPECT_NEAR(LevelCoarda::speed_at(40.0), 3.3, 1e-12);
    EXPECT_EQ(LevelCoarda::speed_at(80.0), 4.6);
    EXPECT_EQ(LevelCoarda::speed_at(95.0), 4.6);
    // At the top at the start, 0.15 m over the strip at every whole turn.
    EXPECT_NEAR(LevelCoarda::span_at(PI).x, 4.95f, 1e-5);
    EXPECT_NEAR(LevelCoarda::span_at(2.0 * PI).x, 0.15f, 1e-5);
    EXPECT_NEAR(LevelCoarda::span_at(2.0 * PI + PI / 2.0).y, 2.4f, 1e-5);
}

TEST(LevelCoarda, TheRopeHitsWhoeverItsSpanTouches) {
    struct Case {
        glm::vec3 feet;
        bool crouching;
        double a;
        bool hit;
    };
    // Angle 2π puts the span at the bottom, 0.15 m up. In the last two rows it has moved on: at
    // 0.15 rad past the bottom it is 2.4·sin(0.15), about 0.36 m, from the line and still hits,
    // while at 0.2 rad it is about 0.48 m away and misses.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, false, 2.0 * PI, true},     // standing on the middle line
        {{0.0f, 0.0f, 0.0f}, true, 2.0 * PI, true},      // crouching does not help
        {{0.0f, 0.6f, 0.0f}, false, 2.0 * PI, false},    // feet 0.6 m up clear it
        {{0.0f, 0.59f, 0.0f}, false, 2.0 * PI, true},
        {{0.0f, 0.0f, 1.0f}, false, 2.0 * PI, false},    // the rope is not there yet
        {{0.0f, 0.0f, 0.0f}, false, PI, false},          // it is at the top
        {{0.0f, 3.4f, 0.0f}, false, PI, true},           // a racer high up meets it there
        {{0.0f, 0.0f, 0.0f}, false, 2.0 * PI + 0.15, true},
        {{0.0f, 0.0f, 0.0f}, false, 2.0 * PI + 0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feet.y << " " << c.feet.z << " " << c.a);
        EXPECT_EQ(LevelCoarda::hits(c.feet, c.crouching, c.a), c.hit);
    }
}

TEST(LevelCoarda, TheRopesTurnAboutTheAxleAndTheSecondWaitsHidden) {
    Built b;
    const Node3D& a = *b.level->rope_a.get();
    const Node3D& second = *b.level->rope_b.get();
    EXPECT_FALSE(second.is_visible());
    // The span's local point at the bottom of the circle, where the holders turn it.
    const glm::vec3 span = a.global_position() + a.global_basis() * glm::vec3(0.0f, -2.4f, 0.0f);
    EXPECT_NEAR(span.y, 4.95f, 1e-4);
    EXPECT_NEAR(span.z, 0.0f, 1e-4);
    EXPECT_EQ(a.global_position(), glm::vec3(0.0f, 2.55f, 0.0f));
}

TEST(LevelCoarda, WithoutARoundTheTextsAreThoseOfTheStart) {
    Built b;
    EXPECT_EQ(b.level->status_text(), "Stati pe fasie. Sari cand coarda trece pe jos!");
    EXPECT_EQ(b.level->center_text(), "");
}

}  // namespace
