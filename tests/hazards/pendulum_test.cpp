/*
 * Checks a swinging hammer or blade: where its head is at a given time, how it throws or splits a
 * racer, and which places it will endanger. The head's position is a pure function of time, so a
 * racer can be put where the head will be after the next step. That step then makes the hit, and
 * the racer's velocity and effect are read straight after it. A client follows the clock it is
 * sent and throws nobody.
 */
#include "hazards/pendulum.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/physics/area.h"

#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr float PI = std::numbers::pi_v<float>;

struct SwingScene {
    SwingScene(bool blade, float speed, float phase, float racer_dx, float amp = 1.05f) {
        swing = level.add<Pendulum>({2.0f, 0.0f, 0.0f});
        swing->blade = blade;
        swing->setup(amp, speed, phase, {1, 0.5f, 0, 1});
        // The head is met after one step, so its place is taken at DT, not at 0. With speed 0 it
        // hangs at the same place at both times.
        head = 2.0f + swing->head_x(speed == 0.0f ? 0.0 : DT);
        racer = level.racer({head + racer_dx, 0.0f, 0.0f});
        // Keeps the racer's own movement from changing the velocity that the hit gives it.
        racer->set_physics_processing(false);
    }
    Level level;
    Pendulum* swing = nullptr;
    Racer* racer = nullptr;
    float head = 0.0f;
};

TEST(Pendulum, HeadFollowsTheSwingFormula) {
    Level level;
    Pendulum* p = level.add<Pendulum>();
    p->setup(1.05f, 2.0f, 0.3f, {1, 1, 1, 1});
    for (double t : {0.0, 0.4, 1.7}) {
        SCOPED_TRACE(t);
        // The angle is amp * sin(t * speed + phase), and the sine of that angle times the arm of
        // 5.6 m gives x.
        EXPECT_NEAR(p->head_x(t), 5.6f * std::sin(1.05f * std::sin(t * 2.0 + 0.3)), 1e-5f);
    }
    EXPECT_NEAR(p->pivot.get()->rotation().z, 1.05f * std::sin(0.3f), 1e-6f);
}

TEST(Pendulum, HammerMidSwingThrowsAlongTheSwing) {
    SwingScene s(false, 2.0f, 0.0f, -0.4f);  // moving toward +x; the racer stands just behind
    s.level.step();
    // The racer is 0.4 m on the -x side of the head, so a throw away from the head would give -13;
    // the swing's direction decides instead.
    EXPECT_FLOAT_EQ(s.racer->velocity.x, 13.0f);
    EXPECT_FLOAT_EQ(s.racer->velocity.y, 6.5f);
    EXPECT_FLOAT_EQ(s.racer->velocity.z, 0.0f);
}

TEST(Pendulum, HammerAtTheEndOfItsSwingThrowsAwayFromTheHead) {
    struct Case {
        const char* what;
        float dx;
        float expected_vx;
    };
    // With no swing speed to go by, the side on which the racer stands decides, and a tie goes to
    // +x.
    const Case cases[] = {
        {"right of the head", 0.3f, 13.0f},
        {"left of the head", -0.3f, -13.0f},
        {"in line with the head", 0.0f, 13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held still at the end of a small swing, so the head hangs low enough to meet the racer.
        SwingScene s(false, 0.0f, PI / 2.0f, c.dx, 0.1f);
        s.level.step();
        EXPECT_FLOAT_EQ(s.racer->velocity.x, c.expected_vx);
    }
}

TEST(Pendulum, BladeSplitsAndProtectsAndRenewsTheProtection) {
    SwingScene s(true, 2.0f, 0.0f, 0.0f);
    s.level.step();
    EXPECT_FLOAT_EQ(s.racer->velocity.x, 2.0f);
    EXPECT_FLOAT_EQ(s.racer->velocity.y, 1.5f);
    EXPECT_EQ(s.racer->fx, Racer::FX_SPLIT);
    EXPECT_FLOAT_EQ(s.racer->protect, 2.2f);
    // Met again while still protected: no throw, no new split, but the protection starts over.
    s.racer->velocity = glm::vec3(0.0f);
    // The stun has to go, because a stunned racer is skipped and its protection would not be
    // renewed.
    s.racer->stun = 0.0f;
    s.racer->fx_t = 0.5f;
    s.racer->protect = 1.0f;
    // Puts the swing back, so that the next step brings the head to the same place, where the
    // racer still stands.
    s.swing->set_clock(0.0);
    s.level.step();
    EXPECT_EQ(s.racer->velocity, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(s.racer->fx_t, 0.5f);
    EXPECT_FLOAT_EQ(s.racer->protect, 2.2f);
}

TEST(Pendulum, StunnedRacerIsSkipped) {
    SwingScene s(false, 2.0f, 0.0f, 0.0f);
    s.racer->stun = 0.2f;
    s.level.step();
    EXPECT_EQ(s.racer->velocity, glm::vec3(0.0f));
}

TEST(Pendulum, DangerCoversTheHeadsPathInTheWindow) {
    struct Case {
        const char* what;
        float x;
        float t0, t1;
        bool expected;
    };
    // Origin at x = 2; the head passes 2 at t = 0 and reaches 2 + 4.84 at t = pi / 4.
    const Case cases[] = {
        {"under the head now", 2.0f, 0.0f, 0.1f, true},
        {"far side, short window", 6.8f, 0.0f, 0.1f, false},
        {"far side, window spans the end of the swing", 6.8f, 0.0f, 1.0f, true},
        {"window before now counts from now", 6.8f, -5.0f, 0.1f, false},
        {"empty window", 2.0f, 0.5f, 0.4f, false},
        {"beyond the swing", 9.0f, 0.0f, 4.0f, false},
    };
    Level level;
    Pendulum* p = level.add<Pendulum>({2.0f, 0.0f, 0.0f});
    p->setup(1.05f, 2.0f, 0.0f, {1, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(p->danger(c.x, c.t0, c.t1), c.expected);
    }
}

TEST(Pendulum, NetSetFarAheadGivesTheHostsPoseAndAClientNeverThrows) {
    Level level;
    Pendulum* host = level.add<Pendulum>();
    host->setup(1.05f, 2.0f, 0.7f, {1, 1, 1, 1});
    Pendulum* client = level.add<Pendulum>({0.0f, 0.0f, -20.0f});
    client->setup(1.05f, 2.0f, 0.7f, {1, 1, 1, 1});
    client->net_client();
    Racer* r = level.racer({0.0f, 0.0f, -20.0f});
    r->set_physics_processing(false);
    level.step(600);
    client->net_set(host->net_get());
    // Compared exactly: after 600 steps the number sent must give the very same pose, not one
    // close to it.
    EXPECT_EQ(client->pivot.get()->rotation(), host->pivot.get()->rotation());
    client->net_set(12345.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(client->clock), 12345.5f);
    // The phase was given as a float, so the same rounded value is widened here.
    EXPECT_NEAR(client->pivot.get()->rotation().z, 1.05f * std::sin(12345.5 * 2.0 + static_cast<double>(0.7f)), 1e-5);
    level.step(60);
    EXPECT_FLOAT_EQ(static_cast<float>(client->clock), 12345.5f);
    EXPECT_EQ(r->velocity, glm::vec3(0.0f));
}

}  // namespace
