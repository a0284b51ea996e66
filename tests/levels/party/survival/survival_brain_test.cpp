/*
 * Drives a SurvivalBrain by hand on a real racer and island, to check how it walks to its home
 * point and when it jumps the low bar. Rig holds the round; a test makes its own brain on it,
 * calls update with steps of 1/60 s and reads the racer's move_input and want_jump. Home, redraw
 * timer, bar angle and floor state are set directly, so that one decision can be judged at a time.
 */
#include "levels/party/survival/survival_brain.h"

#include <cmath>

#include <gtest/gtest.h>

#include "hazards/sweeper.h"
#include "levels/party/arena_round.h"
#include "levels/party/survival/level_survival.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;

constexpr double DT = 1.0 / 60.0;

struct Rig {
    Rig() : a(LevelSurvival::ID, [] { return make_level_survival(); }, 11) {}
    LevelSurvival& level() { return a.level<LevelSurvival>(); }
    Racer& racer() { return *a.main().racers().front(); }
    ArenaRound a;
};

TEST(SurvivalBrain, WalksHomeFastWhenFarSlowlyWhenNearAndStopsOnIt) {
    Rig rig;
    Racer& r = rig.racer();
    SurvivalBrain brain(rig.a.main(), rig.level(), 0.5);
    // Drawn timers stay below 3.5 s, so 100 keeps the brain from replacing the home points set
    // below.
    brain._home_t = 100.0;
    struct Row {
        glm::vec3 home;
        float strength;
    };
    const glm::vec3 at = r.global_position();
    // The distances 3, 1.5 and 0.4 m fall into the three bands: fast, slow and close enough to
    // stand still.
    const Row rows[] = {{at + glm::vec3(3.0f, 0.0f, 0.0f), 0.9f},
                        {at + glm::vec3(0.0f, 0.0f, -1.5f), 0.5f},
                        {at + glm::vec3(0.4f, 0.0f, 0.0f), 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strength);
        brain.home = row.home;
        brain.update(r, DT);
        EXPECT_NEAR(glm::length(r.move_input), row.strength, 1e-4);
        if (row.strength > 0.0f) {
            // The stick's y points forward, which is -z in the world, hence the sign change. A
            // home 1.5 m towards -z asks for (0, 1).
            const glm::vec2 want = glm::normalize(glm::vec2(row.home.x - at.x, -(row.home.z - at.z)));
            EXPECT_NEAR(glm::dot(glm::normalize(r.move_input), want), 1.0f, 1e-4);
        }
    }
}

TEST(SurvivalBrain, HomePointsStayInsideTheSafeRadiusAndAreRedrawnAfterTheDrop) {
    Rig rig;
    Racer& r = rig.racer();
    SurvivalBrain brain(rig.a.main(), rig.level(), 0.5);
    for (int i = 0; i < 200; ++i) {
        brain._pick_home();
        const float d = glm::length(glm::vec2(brain.home.x, brain.home.z));
        // The lower bound keeps bots off the middle, where the bar's post stands.
        EXPECT_GE(d, 1.8f);
        EXPECT_LE(d, 8.0f);
        EXPECT_GE(brain._home_t, 1.5);
        EXPECT_LT(brain._home_t, 3.5);
    }
    // 7.5 m is inside the first safe radius of 8 but outside the later 5.3, so this home must
    // survive the first update and not the one after the clock passes the mark.
    brain.home = {0.0f, 0.0f, 7.5f};
    brain._home_t = 100.0;
    brain.update(r, DT);
    EXPECT_EQ(brain.home, glm::vec3(0.0f, 0.0f, 7.5f));
    rig.level().net_level_set(Value(Value::Array{Value(27.5)}));
    brain.update(r, DT);
    EXPECT_LE(glm::length(glm::vec2(brain.home.x, brain.home.z)), 5.3f);
    // A short timer shows that a new home was really drawn, although the old one had nearly 100 s
    // left.
    EXPECT_LT(brain._home_t, 3.5);
}

TEST(SurvivalBrain, NeverJumpsDuringTheCountdownOrInTheAir) {
    Rig rig;
    Racer& r = rig.racer();
    // With skill this high a permitted jump is almost certain, so its absence means that the brain
    // held back.
    SurvivalBrain brain(rig.a.main(), rig.level(), 0.99);
    // Countdown: the bar sweeps over the spawn but the racer may not move.
    for (int i = 0; i < 60 * 2; ++i) {
        rig.a.h.step();
        brain.update(r, DT);
        ASSERT_FALSE(r.want_jump && !r.can_control);
    }
    ASSERT_TRUE(rig.a.to_running());
    r.set_mirrored_floor(false);
    // Control is granted so that being off the floor is the only thing left to stop a jump.
    r.can_control = true;
    for (int i = 0; i < 200; ++i) {
        r.want_jump = false;
        brain.update(r, DT);
        ASSERT_FALSE(r.want_jump);
    }
    // No judgement was made in the air, so no pause is running when the racer lands.
    EXPECT_EQ(brain._decided, 0.0);
}

TEST(SurvivalBrain, JudgesTheLowBarOncePerHalfSecondAndMostlyJumpsIt) {
    Rig rig;
    ASSERT_TRUE(rig.a.to_running());
    Racer& r = rig.racer();
    Sweeper& low = *rig.level().low_bar.get();
    r.can_control = true;
    r.set_mirrored_floor(true);
    int judged = 0, jumps = 0;
    for (int trial = 0; trial < 400; ++trial) {
        // A new brain each time has no pause running, which makes the 400 judgements independent.
        SurvivalBrain brain(rig.a.main(), rig.level(), 0.99);
        brain._home_t = 100.0;
        brain.home = r.global_position();
        const glm::vec3 p = r.global_position();
        // The bar just about to reach the racer's bearing.
        const double bearing = std::atan2(-p.z, p.x);
        low.speed = 1.0f;
        // The bar is 0.1 rad short of the racer and turns at 1 rad/s, so it is due in 0.1 s.
        low.set_angle(bearing - 0.1);
        r.want_jump = false;
        brain.update(r, DT);
        if (brain._decided > 0.0) ++judged;
        jumps += r.want_jump ? 1 : 0;
        // Within the pause nothing is judged again.
        r.want_jump = false;
        // 25 updates make about 0.42 s, inside the half second. The world is not stepped, so the
        // bar stays just as close and only the pause holds the brain back.
        for (int i = 0; i < 25; ++i) brain.update(r, DT);
        EXPECT_FALSE(r.want_jump);
    }
    EXPECT_EQ(judged, 400);
    // lerp(0.55, 0.93, 0.99) = 0.926.
    EXPECT_NEAR(static_cast<double>(jumps) / 400.0, 0.926, 0.05);
}

}  // namespace
