/*
 * Builds the titan level alone, without running a round, and checks its settings, its ground and
 * the acid that floods it. The acid's height is a pure function of the level clock, so most checks
 * compare acid_at with worked numbers. Where the built level matters, a test sets the clock
 * through the network mirror and steps once, and the level then derives its acid height, fall line
 * and status text from that clock.
 */
#include "levels/party/titan/level_titan.h"

#include <cmath>
#include <numbers>
#include <optional>

#include <gtest/gtest.h>

#include "levels/built_level.h"
#include "levels/party/arena_checks.h"

namespace {

constexpr double PI = std::numbers::pi;

struct Built : level_test::BuiltLevel<LevelTitan> {
    explicit Built(bool decor_off = false) : BuiltLevel({.seed = 7, .decor_off = decor_off, .ground_top = 4.0f}) {}

    // The level clock at t, and one step to set the acid from it.
    void at_clock(double t) {
        // The clock goes in by the same one-value array that a client receives. The step is needed
        // because acid_y and kill_y are compared with this clock only after the level has
        // recomputed them.
        level->net_level_set(Value(Value::Array{Value(t)}));
        step();
    }
};

TEST(LevelTitan, SetsTheArenaSettings) {
    Built b;
    const LevelTitan& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 60.0,
                                    .title = "INTERIORUL TITANULUI", .goal = "Urca pe movile cand vine acidul!",
                                    .cam_offset = glm::vec3(0.0f, 9.5f, 10.5f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
    EXPECT_EQ(l.dust_color, glm::vec4(0.85f, 1.0f, 0.5f, 0.7f));
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 3.0f, 0.0f));
    // The acid low and still before the round, the fall line 0.35 m under it.
    EXPECT_FLOAT_EQ(l.acid_y, -0.9f);
    EXPECT_FLOAT_EQ(l.kill_y, -1.25f);
    EXPECT_EQ(l.clock(), 0.0);
    EXPECT_EQ(l.beat_timer(), 1.5);
    // The clock is all that is mirrored, since the acid height follows from it.
    EXPECT_EQ(l.net_level(), Value(Value::Array{Value(0.0)}));
    ASSERT_EQ(l.spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // The angle is measured from +z, so sine gives x and cosine z: spawn 0 lies at about
        // (1.95, 4.61).
        const double a = 2.0 * PI * i / 8.0 + 0.4;
        const glm::vec3 s = l.spawn_points[static_cast<size_t>(i)];
        EXPECT_NEAR(s.x, 5.0 * std::sin(a), 1e-4);
        EXPECT_NEAR(s.z, 5.0 * std::cos(a), 1e-4);
        EXPECT_EQ(s.y, 0.6f);
    }
}

TEST(LevelTitan, RaisesNineMoundsOnARoundFloorOfFlesh) {
    Built b;
    const auto& spots = b.level->spots;
    ASSERT_EQ(spots.size(), 9u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // 0.785 is about an eighth of a turn, which puts the outer mounds between the inner ones:
        // mound 0 lies at about (4.67, 4.67), where a probe below expects height 1.
        const double outer = 2.0 * PI * i / 4.0 + 0.785;
        const double inner = 2.0 * PI * i / 4.0;
        EXPECT_NEAR(spots[static_cast<size_t>(i)].pos.x, 6.6 * std::sin(outer), 1e-4);
        EXPECT_NEAR(spots[static_cast<size_t>(i)].pos.z, 6.6 * std::cos(outer), 1e-4);
        EXPECT_EQ(spots[static_cast<size_t>(i)].pos.y, 1.0f);
        EXPECT_EQ(spots[static_cast<size_t>(i)].r, 1.9f);
        // The inner ring takes indexes 4 to 7 and sits on the axes, so spots[5] is at (2.7, 0).
        EXPECT_NEAR(spots[static_cast<size_t>(i + 4)].pos.x, 2.7 * std::sin(inner), 1e-4);
        EXPECT_NEAR(spots[static_cast<size_t>(i + 4)].pos.z, 2.7 * std::cos(inner), 1e-4);
        EXPECT_EQ(spots[static_cast<size_t>(i + 4)].pos.y, 1.0f);
        EXPECT_EQ(spots[static_cast<size_t>(i + 4)].r, 1.0f);
    }
    EXPECT_EQ(spots[8].pos, glm::vec3(0.0f, 1.95f, 0.0f));
    EXPECT_EQ(spots[8].r, 1.6f);
    const arena_test::FloorProbe probes[] = {
        {0.0f, 0.0f, 1.95f}, {2.7f, 0.3f, 1.0f}, {4.667f, 4.67f, 1.0f}, {0.0f, -5.0f, 0.0f}, {9.9f, 0.0f, 0.0f},
        {10.2f, 0.0f, std::nullopt}, {0.0f, 14.0f, std::nullopt}, {12.5f, 0.0f, std::nullopt},
    };
    arena_test::expect_floor_probes([&](float x, float z) { return b.ground(x, z); }, probes);
}

TEST(LevelTitan, TheAcidSurgesEveryElevenSecondsOnARisingBase) {
    EXPECT_FLOAT_EQ(LevelTitan::acid_at(0.0), -0.9f);
    // The surge peaks.
    const double peaks[][2] = {{5.5, 0.2379}, {16.5, 0.6138}, {27.5, 0.9896}, {38.5, 1.3654}, {49.5, 1.7413}};
    for (const auto& [t, y] : peaks) {
        SCOPED_TRACE(t);
        EXPECT_NEAR(LevelTitan::acid_at(t), y, 1e-3);
        EXPECT_GT(LevelTitan::acid_at(t), LevelTitan::acid_at(t - 0.1));
        EXPECT_GT(LevelTitan::acid_at(t), LevelTitan::acid_at(t + 0.1));
    }
    // Between surges only the base.
    EXPECT_NEAR(LevelTitan::acid_at(2.75), -0.9 + 2.05 * 2.75 / 60.0, 1e-5);
    EXPECT_NEAR(LevelTitan::acid_at(11.0), -0.9 + 2.05 * 11.0 / 60.0, 1e-5);
    // The floor (0.35) first floods a little before 16 s; the centre mound (2.3) never.
    float highest = -10.0f;
    // Negative means not flooded yet, so only the first crossing is kept.
    double first_flood = -1.0;
    for (int i = 0; i <= 6000; ++i) {
        const double t = i * 0.01;
        const float y = LevelTitan::acid_at(t);
        highest = std::max(highest, y);
        if (first_flood < 0.0 && y > 0.35f) first_flood = t;
    }
    // The first peak, 0.238, stays under 0.35, so the crossing belongs to the rise towards the
    // second peak at 16.5 s.
    EXPECT_GT(first_flood, 15.5);
    EXPECT_LT(first_flood, 16.0);
    EXPECT_LT(highest, 2.3f);
    EXPECT_GT(highest, 1.95f);
    // From about 38.4 s the low mounds (1.35) go under at the peaks.
    EXPECT_LT(LevelTitan::acid_at(38.3), 1.35f);
    // A narrow margin: the peak of 1.3654 clears the mounds' limit by only 0.015.
    EXPECT_GT(LevelTitan::acid_at(38.5), 1.35f);
}

TEST(LevelTitan, TheStatusWarnsBeforeTheFloorFloodsAndWhileItIs) {
    Built b;
    struct Case {
        double t;
        const char* text;
    };
    // At 45 s no surge is near its peak, but the base alone is -0.9 + 2.05 * 45 / 60 = 0.64, above
    // 0.35, so the floor stays flooded.
    const Case cases[] = {{1.0, "Ai grija la valul de acid!"},
                          {8.5, ""},
                          {13.0, "Vine valul de acid! Urca pe o movila!"},
                          {16.5, "Acid pe jos! Stai sus!"},
                          {45.0, "Acid pe jos! Stai sus!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        b.at_clock(c.t);
        EXPECT_FLOAT_EQ(b.level->acid_y, LevelTitan::acid_at(c.t));
        EXPECT_FLOAT_EQ(b.level->kill_y, LevelTitan::acid_at(c.t) - 0.35f);
        EXPECT_EQ(b.level->status_text(), c.text);
    }
    // The look-ahead takes the highest acid every quarter second.
    b.at_clock(3.0);
    // The window's far end counts: ten quarter steps from 3.0 reach the peak at exactly 5.5.
    EXPECT_FLOAT_EQ(b.level->_peak(2.5), LevelTitan::acid_at(5.5));
    // A window shorter than a quarter second holds just the sample at the present clock.
    EXPECT_FLOAT_EQ(b.level->_peak(0.1), LevelTitan::acid_at(3.0));
}

}  // namespace
