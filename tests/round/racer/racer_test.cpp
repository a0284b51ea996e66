/*
 * Drives single racers through fixed physics steps and checks movement, jumps, dives, crouching,
 * knocks, effects, respawning and voices. Input comes either from a brain that rewrites the
 * requests each time it runs or from fields the test sets directly, and the next step consumes it.
 * Most tests first settle the racer on the floor, since steering and floor actions depend on that.
 * Expected speeds are written as base values times factors, and a vertical speed read after a jump
 * or dive already includes one step of gravity.
 */
#include "round/racer/racer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "round/brains/brain.h"
#include "round/racer_test_fixture.h"

namespace {

using racer_test::DT;
using racer_test::flat_speed;
using racer_test::Stage;

// Holds the stick where a test put it and asks for the requests a test arms.
class HoldBrain final : public Brain {
public:
    // Overwrites the racer's input on every update, so tests change this brain and not the racer.
    // Jump and dive are disarmed after being passed on, so arming one gives a single request;
    // stick and crouch stay as set.
    void update(Racer& racer, double /*delta*/) override {
        racer.move_input = stick;
        racer.want_crouch = crouch;
        racer.want_jump = jump;
        racer.want_dive = dive;
        jump = dive = false;
        ++updates;
    }
    glm::vec2 stick{0.0f};
    bool crouch = false;
    bool jump = false;
    bool dive = false;
    int updates = 0;
};

struct SpeedCase {
    glm::vec2 stick;
    float expected;
};

// The stick's length scales the speed but counts as at most 1: the diagonal has length 1.41 and
// still gives 7.5, while half a stick gives 3.75.
TEST(Racer, RunSpeedFollowsStickAndCapsDiagonal) {
    const SpeedCase cases[] = {
        {{1.0f, 0.0f}, 7.5f}, {{1.0f, 1.0f}, 7.5f}, {{0.0f, -1.0f}, 7.5f}, {{0.5f, 0.0f}, 3.75f}, {{0.0f, 0.0f}, 0.0f},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stick.x) + "," + std::to_string(c.stick.y));
        Stage s;
        Racer* r = s.add_racer({0, 0, 0});
        s.settle(*r);
        HoldBrain brain;
        brain.stick = c.stick;
        r->brain = &brain;
        s.step(60);
        EXPECT_NEAR(flat_speed(*r), c.expected, 0.05f);
        EXPECT_TRUE(r->is_on_floor());
    }
}

TEST(Racer, StickForwardMovesTowardNegativeZ) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    r->move_input = {0.0f, 1.0f};  // kept without a brain
    s.step(30);
    EXPECT_LT(r->position().z, -1.0f);
    EXPECT_NEAR(r->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(r->pose.yaw, 0.0f, 0.05f);
}

TEST(Racer, NoSteeringBeforeControl) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    // Plain steps land the racer without handing over control, so the stick and the jump below
    // must have no effect.
    s.step(10);
    r->move_input = {1.0f, 0.0f};
    r->want_jump = true;
    s.step(30);
    EXPECT_NEAR(flat_speed(*r), 0.0f, 1e-4f);
    EXPECT_TRUE(r->is_on_floor());
}

TEST(Racer, BurningRacerRunsOnWithStickReleased) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    r->effect(Racer::FX_FIRE, 10.0);
    s.step(60);
    // Burning multiplies the run speed by 1.3: 7.5 × 1.3 = 9.75.
    EXPECT_NEAR(flat_speed(*r), 9.75f, 0.05f);
    EXPECT_LT(r->velocity.z, -9.7f);  // yaw 0 faces negative z
}

TEST(Racer, BurningRacerStandsStillWhileRespawnProtectionLasts) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    // Respawning starts the protection. Fire still takes hold during it, but it must not make the
    // racer run by itself.
    r->respawn_at({0.0f, 0.5f, 0.0f});
    s.settle(*r);
    ASSERT_GT(r->protect, 0.0f);
    r->effect(Racer::FX_FIRE, 10.0);
    s.step(20);
    // Guards the check that follows: once protection ran out, the racer would start running and
    // the speed would say nothing about the rule.
    ASSERT_GT(r->protect, 0.0f);
    EXPECT_LT(flat_speed(*r), 0.05f);
    // Steering still works, at the burning speed.
    r->move_input = {1.0f, 0.0f};
    s.step(30);
    EXPECT_NEAR(flat_speed(*r), 9.75f, 0.05f);
}

TEST(Racer, StickySlowsRunAndJump) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    r->move_input = {1.0f, 0.0f};
    for (int i = 0; i < 60; ++i) {
        r->sticky = 0.12f;  // a gum patch refreshes it every step of contact
        s.step();
    }
    // Gum leaves 0.4 of the run speed: 7.5 × 0.4 = 3.0.
    EXPECT_NEAR(flat_speed(*r), 3.0f, 0.05f);
    r->sticky = 0.12f;
    r->want_jump = true;
    s.step();
    // The jump is cut to 0.55 of its strength: 11 × 0.55 = 6.05, less 0.53 of gravity, leaves
    // about 5.52.
    EXPECT_NEAR(r->velocity.y, 11.0f * 0.55f - 32.0f * static_cast<float>(DT), 0.01f);
}

TEST(Racer, BoostAndSpeedMultScaleTheTarget) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    r->move_input = {1.0f, 0.0f};
    r->speed_mult = 0.8f;
    for (int i = 0; i < 60; ++i) {
        // Renewed before each step so that the boost does not run out before top speed is reached:
        // 7.5 × 0.8 × 1.55 = 9.3.
        r->boost_t = 1.0f;
        s.step();
    }
    EXPECT_NEAR(flat_speed(*r), 7.5f * 0.8f * 1.55f, 0.05f);
}

TEST(Racer, JumpsOnTheFloorAndNotAgainWhileRising) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    r->want_jump = true;
    s.step();
    EXPECT_NEAR(r->velocity.y, 11.0f - 32.0f * static_cast<float>(DT), 0.01f);
    EXPECT_FALSE(r->is_on_floor());
    const float vy = r->velocity.y;
    r->want_jump = true;
    s.step();
    EXPECT_NEAR(r->velocity.y, vy - 32.0f * static_cast<float>(DT), 0.01f);
    EXPECT_FALSE(r->want_jump);  // cleared, served or not
}

TEST(Racer, NoJumpWhileRisingFasterThanOneMetrePerSecond) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    ASSERT_TRUE(r->is_on_floor());
    // The racer still counts as on the floor but is already moving up. A granted jump would give
    // about 10.5, far over the bound of 2 below.
    r->velocity.y = 1.5f;
    r->want_jump = true;
    s.step();
    EXPECT_LT(r->velocity.y, 2.0f);
}

struct LedgeCase {
    int air_steps;  // steps after leaving the ledge before the request
    bool jumps;
};

// The grace period ends between the fifth and the eighth step in the air, that is between about
// 0.08 and 0.13 s.
TEST(Racer, JumpStillCountsJustAfterLeavingALedge) {
    const LedgeCase cases[] = {{1, true}, {5, true}, {8, false}, {20, false}};
    for (const LedgeCase& c : cases) {
        SCOPED_TRACE(c.air_steps);
        Stage s;
        s.add_box({0.0f, 9.5f, 0.0f}, {1.0f, 0.5f, 1.0f});  // a small block with its top at 10 m
        Racer* r = s.add_racer({0.0f, 10.0f, 0.0f});
        s.settle(*r);
        ASSERT_TRUE(r->is_on_floor());
        r->move_input = {1.0f, 0.0f};
        // The limit of 240 steps ends the loop if the racer never leaves the block; the assertion
        // after it then fails instead of the test hanging.
        int guard = 0;
        while (r->is_on_floor() && guard++ < 240) s.step();
        ASSERT_FALSE(r->is_on_floor());
        r->move_input = {0.0f, 0.0f};
        // The step that left the ledge counts as the first one in the air, so a case of 1 adds no
        // steps here.
        s.step(c.air_steps - 1);
        r->want_jump = true;
        s.step();
        EXPECT_EQ(r->velocity.y > 5.0f, c.jumps);
    }
}

TEST(Racer, CrouchedUnderCeilingStaysDownCannotJumpButDives) {
    Stage s;
    // Ceiling whose underside is at 0.95 m, from z = -1 to z = -11.
    s.add_box({0.0f, 1.45f, -6.0f}, {5.0f, 0.5f, 5.0f});
    // Starts in the open, half a metre before z = 0, and has to crouch first to fit under the
    // ceiling.
    Racer* r = s.add_racer({0.0f, 0.0f, 0.5f});
    s.settle(*r);
    HoldBrain brain;
    r->brain = &brain;
    brain.crouch = true;
    brain.stick = {0.0f, 1.0f};
    s.step(60);
    ASSERT_TRUE(r->crouching);
    // The racer must be well inside, or it could stand up at the edge and the checks below would
    // prove nothing.
    ASSERT_LT(r->position().z, -3.0f);
    brain.stick = {0.0f, 0.0f};
    s.step(30);
    // The request ends but there is no headroom, so crouching stays on. It describes the actual
    // state, not the wish.
    brain.crouch = false;
    s.step(5);
    EXPECT_TRUE(r->crouching);
    brain.jump = true;
    s.step();
    EXPECT_TRUE(r->crouching);
    EXPECT_LE(r->velocity.y, 1.0f);
    // A dive needs no room to stand up, so it is allowed where the jump was refused.
    brain.dive = true;
    s.step();
    EXPECT_GT(r->dive_time, 0.0f);
}

TEST(Racer, StandsUpWhenCrouchReleasedInTheOpen) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    // Without a brain nothing rewrites the crouch request, so it stays until the test clears it.
    r->want_crouch = true;
    s.step();
    EXPECT_TRUE(r->crouching);
    EXPECT_TRUE(r->is_crouched());
    r->want_crouch = false;
    s.step();
    EXPECT_FALSE(r->crouching);
    EXPECT_FALSE(r->is_crouched());
}

TEST(Racer, CrouchAtSpeedSlidesFasterThanAWalk) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    r->move_input = {1.0f, 0.0f};
    s.step(60);
    r->want_crouch = true;
    s.step(10);
    EXPECT_GT(flat_speed(*r), 7.5f);  // slide: toward 9.75
    // The slide is only a burst. When it has died down, the crouched walk remains: 7.5 × 0.55 =
    // 4.125.
    s.step(60);
    EXPECT_NEAR(flat_speed(*r), 7.5f * 0.55f, 0.05f);
}

TEST(Racer, AirDiveLiftsAndCanRepeatAfterItEnds) {
    Stage s;
    // High enough that the floor is not reached during the test, so both dives happen in the air.
    Racer* r = s.add_racer({0.0f, 200.0f, 0.0f});
    r->can_control = true;
    s.step(10);
    ASSERT_LT(r->velocity.y, 0.0f);
    r->want_dive = true;
    s.step();
    // The dive replaces the falling speed and does not add to it: 2.5 less one step of gravity is
    // about 1.97, however fast the racer fell before.
    EXPECT_NEAR(r->velocity.y, 2.5f - 32.0f * static_cast<float>(DT), 0.01f);
    EXPECT_NEAR(flat_speed(*r), 11.5f, 0.01f);
    EXPECT_FLOAT_EQ(r->dive_time, 0.75f);
    r->want_dive = true;  // refused while the dive runs
    s.step();
    EXPECT_LT(r->dive_time, 0.75f);
    // With the refused step above this makes 45 steps, or 0.75 s, exactly the length of the dive.
    // The next request may then start a new one.
    s.step(44);
    r->want_dive = true;
    s.step();
    EXPECT_FLOAT_EQ(r->dive_time, 0.75f);
}

TEST(Racer, FloorDiveGoesUpAtFourMetresPerSecond) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    r->want_dive = true;
    s.step();
    // From the floor the lift is 4.0 and not the 2.5 of an air dive, which leaves about 3.47 after
    // one step.
    EXPECT_NEAR(r->velocity.y, 4.0f - 32.0f * static_cast<float>(DT), 0.01f);
    EXPECT_LT(r->velocity.z, -11.0f);
}

TEST(Racer, ExtVelMovesOneStepHorizontallyOnly) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    const glm::vec3 before = r->position();
    r->ext_vel = {6.0f, 30.0f, 0.0f};
    s.step();
    // 6 m/s for one step of 1/60 s is 0.1 m.
    EXPECT_NEAR(r->position().x - before.x, 6.0f * static_cast<float>(DT), 1e-3f);
    EXPECT_NEAR(r->position().y, before.y, 1e-3f);  // 30 m/s up would lift it 0.5 m
    // The step uses the value up, so whatever carries a racer has to set it again before each
    // step.
    EXPECT_EQ(r->ext_vel, glm::vec3(0.0f));
    EXPECT_NEAR(r->velocity.x, 0.0f, 1e-3f);  // the carry never enters velocity
    const float x1 = r->position().x;
    s.step(5);
    EXPECT_NEAR(r->position().x, x1, 1e-3f);
}

TEST(Racer, CarriedRacerFreezesTimersAndBrain) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    HoldBrain brain;
    r->brain = &brain;
    r->knock({0.0f, 0.0f, 0.0f});
    r->effect(Racer::FX_FLAT);
    // Set after the knock and the effect, because protection would refuse both and leave no timers
    // to check.
    r->protect = 1.0f;
    r->velocity = {3.0f, 0.0f, 0.0f};
    r->carried = true;
    const int updates = brain.updates;
    s.step(30);
    // Being carried wipes the velocity, while the stun, protection and effect times below stay
    // exactly where they were.
    EXPECT_EQ(r->velocity, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(r->stun, 0.55f);
    EXPECT_FLOAT_EQ(r->protect, 1.0f);
    EXPECT_FLOAT_EQ(r->fx_t, 1.4f);
    EXPECT_EQ(brain.updates, updates);
}

struct KnockCase {
    const char* name;
    float protect;
    bool finished;
    bool knocked;
};

// A knock that counts replaces the velocity, stuns, plays its cue and ends a running dive; a
// refused one does none of these. The racer is the local player so that the cue can be heard.
TEST(Racer, KnockIsRefusedWhileProtectedOrFinished) {
    const KnockCase cases[] = {
        {"plain", 0.0f, false, true}, {"protected", 0.5f, false, false}, {"finished", 0.0f, true, false}};
    for (const KnockCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        Racer* r = s.add_racer({0, 0, 0}, true);
        s.settle(*r);
        r->protect = c.protect;
        r->finished = c.finished;
        r->dive_time = 0.3f;
        s.sound.clear();
        r->knock({4.0f, 3.0f, 0.0f});
        EXPECT_EQ(r->stun > 0.0f, c.knocked);
        EXPECT_EQ(r->velocity == glm::vec3(4.0f, 3.0f, 0.0f), c.knocked);
        EXPECT_EQ(s.sound.count("hit"), c.knocked ? 1 : 0);
        EXPECT_EQ(r->dive_time == 0.0f, c.knocked);
    }
}

TEST(Racer, StunnedRacerTakesNoActions) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    // A knock without force still stuns for 0.55 s, about 33 steps, so the 40 steps below outlast
    // it.
    r->knock({0.0f, 0.0f, 0.0f});
    // The request is dropped and not saved up, which is why the test asks again after the stun.
    r->want_jump = true;
    s.step();
    EXPECT_LE(r->velocity.y, 0.0f);
    s.step(40);
    EXPECT_FLOAT_EQ(r->stun, 0.0f);
    r->want_jump = true;
    s.step();
    EXPECT_GT(r->velocity.y, 5.0f);
}

struct EffectCase {
    const char* name;
    int before;  // effect already on
    float protect;
    bool finished;
    bool out;
    int apply;
    int expected_fx;
    float expected_t;
};

// Protection stops flat and ice but lets fire through, while finished or out racers refuse even
// fire. Fire and ice cancel each other and leave nothing; otherwise, as with flat over split, the
// new effect replaces the old one.
TEST(Racer, EffectRules) {
    const EffectCase cases[] = {
        {"flat", 0, 0.0f, false, false, Racer::FX_FLAT, Racer::FX_FLAT, 1.4f},
        {"split", 0, 0.0f, false, false, Racer::FX_SPLIT, Racer::FX_SPLIT, 1.2f},
        {"fire", 0, 0.0f, false, false, Racer::FX_FIRE, Racer::FX_FIRE, 2.6f},
        {"ice", 0, 0.0f, false, false, Racer::FX_ICE, Racer::FX_ICE, 2.2f},
        {"fire on ice cancels", Racer::FX_ICE, 0.0f, false, false, Racer::FX_FIRE, Racer::FX_NONE, 0.0f},
        {"ice on fire cancels", Racer::FX_FIRE, 0.0f, false, false, Racer::FX_ICE, Racer::FX_NONE, 0.0f},
        {"protected refuses flat", 0, 1.0f, false, false, Racer::FX_FLAT, Racer::FX_NONE, 0.0f},
        {"protected refuses ice", 0, 1.0f, false, false, Racer::FX_ICE, Racer::FX_NONE, 0.0f},
        {"protected takes fire", 0, 1.0f, false, false, Racer::FX_FIRE, Racer::FX_FIRE, 2.6f},
        {"finished refuses fire", 0, 0.0f, true, false, Racer::FX_FIRE, Racer::FX_NONE, 0.0f},
        {"out refuses fire", 0, 0.0f, false, true, Racer::FX_FIRE, Racer::FX_NONE, 0.0f},
        {"out refuses flat", 0, 0.0f, false, true, Racer::FX_FLAT, Racer::FX_NONE, 0.0f},
        {"flat over split", Racer::FX_SPLIT, 0.0f, false, false, Racer::FX_FLAT, Racer::FX_FLAT, 1.4f},
        {"unknown number ignored", 0, 0.0f, false, false, 7, Racer::FX_NONE, 0.0f},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        Racer* r = s.add_racer({0, 0, 0}, true);
        // The earlier effect goes on before the flags are set, so that they can only refuse the
        // one under test.
        if (c.before != 0) r->effect(c.before);
        r->protect = c.protect;
        r->finished = c.finished;
        r->out = c.out;
        r->effect(c.apply);
        EXPECT_EQ(r->fx, c.expected_fx);
        EXPECT_FLOAT_EQ(r->fx_t, c.expected_t);
    }
}

TEST(Racer, CancellingFireAndIcePlaysTheCueHigher) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0}, true);
    r->effect(Racer::FX_ICE);
    s.sound.clear();
    r->effect(Racer::FX_FIRE);
    ASSERT_EQ(s.sound.plays.size(), 1u);
    EXPECT_EQ(s.sound.plays[0].name, "fire");
    // The raised pitch sets the cancelling apart, and no voice line goes with it.
    EXPECT_FLOAT_EQ(s.sound.plays[0].pitch, 1.4f);
    EXPECT_TRUE(s.sound.voices.empty());
}

TEST(Racer, EffectTimeDefaultsAndRestarts) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    // A time of zero asks for the effect's own length, the same as leaving the argument out.
    r->effect(Racer::FX_FLAT, 0.0);
    EXPECT_FLOAT_EQ(r->fx_t, 1.4f);
    s.step(30);
    EXPECT_LT(r->fx_t, 1.0f);
    // Applying the same effect again restarts its full time; the remainder is not added.
    r->effect(Racer::FX_FLAT);
    EXPECT_FLOAT_EQ(r->fx_t, 1.4f);
    r->effect(Racer::FX_FIRE, 5.0);
    EXPECT_FLOAT_EQ(r->fx_t, 5.0f);
    // A burning racer can still act, unlike a flat one.
    EXPECT_FALSE(r->disabled());
}

TEST(Racer, JumpRequestsShortenAFreeze) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    r->effect(Racer::FX_ICE);
    int steps = 0;
    while (r->fx == Racer::FX_ICE && steps < 1000) {
        // Asks for a jump on the first four steps only. The requests are set anew each time
        // because every step clears them.
        r->want_jump = steps < 4;
        s.step();
        ++steps;
    }
    // 2.2 s less 4 × 0.3 s of requests: about 1.0 s of steps.
    EXPECT_NEAR(steps * DT, 1.0, 1.5 * DT);
    // The requests spent on breaking the ice must not turn into a jump once it is gone.
    EXPECT_TRUE(r->is_on_floor());
}

TEST(Racer, FlatRacerBrakesAndCannotSteer) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    s.settle(*r);
    r->move_input = {1.0f, 0.0f};
    s.step(60);
    r->effect(Racer::FX_FLAT);
    EXPECT_TRUE(r->disabled());
    s.step(30);
    EXPECT_NEAR(flat_speed(*r), 0.0f, 1e-3f);
    // Flat lasts 1.4 s, or 84 steps. After 30 + 60 steps about six are left to speed up with the
    // stick still held, enough to pass 1 m/s.
    s.step(60);
    EXPECT_EQ(r->fx, Racer::FX_NONE);
    EXPECT_GT(flat_speed(*r), 1.0f);
}

TEST(Racer, EndingFireLeavesSoot) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    // A tenth of a second is six steps, so the fire ends within the ten steps that follow.
    r->effect(Racer::FX_FIRE, 0.1);
    s.step(10);
    EXPECT_EQ(r->fx, Racer::FX_NONE);
    EXPECT_FLOAT_EQ(r->soot, 1.0f);
}

TEST(Racer, RespawnCountsFallsAndResetsState) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0}, true);
    s.settle(*r);
    r->velocity = {3, 3, 3};
    r->knock({1, 1, 1});
    // Cleared so that the 1.2 s checked below can only come from the respawn.
    r->protect = 0.0f;
    r->effect(Racer::FX_FIRE);
    r->sticky = 0.1f;
    r->boost_t = 1.0f;
    r->speed_mult = 0.7f;
    r->checkpoint_idx = 2;
    r->pose.yaw = 1.0f;
    s.sound.clear();
    r->respawn_at({2.0f, 1.0f, -5.0f});
    EXPECT_EQ(r->position(), glm::vec3(2.0f, 1.0f, -5.0f));
    EXPECT_EQ(r->velocity, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(r->stun, 0.0f);
    EXPECT_EQ(r->fx, Racer::FX_NONE);
    EXPECT_FLOAT_EQ(r->sticky, 0.0f);
    EXPECT_FLOAT_EQ(r->protect, 1.2f);
    // Boost, speed factor and checkpoint outlive a fall; only the movement and the harmful states
    // above are reset.
    EXPECT_FLOAT_EQ(r->boost_t, 1.0f);
    EXPECT_FLOAT_EQ(r->speed_mult, 0.7f);
    EXPECT_EQ(r->checkpoint_idx, 2);
    EXPECT_FLOAT_EQ(r->pose.yaw, 0.0f);
    EXPECT_EQ(r->falls, 1);
    EXPECT_EQ(s.sound.count("splash"), 1);
    // This respawn comes while the protection of the first still runs, and it is counted as a fall
    // all the same.
    r->respawn_at({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(r->falls, 2);
    s.step(30);
    EXPECT_TRUE(r->is_on_floor());
}

TEST(Racer, OneShotRequestsClearAfterEveryStepCrouchStays) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    // Control was never given here, so the one-shot requests are cleared even though they could
    // not be served.
    r->want_jump = r->want_dive = r->want_push = r->want_crouch = true;
    s.step();
    EXPECT_FALSE(r->want_jump);
    EXPECT_FALSE(r->want_dive);
    EXPECT_FALSE(r->want_push);
    EXPECT_TRUE(r->want_crouch);
}

TEST(Racer, LocalPlayerSaysWithOneSecondGap) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0}, true);
    r->roster_idx = 3;
    r->say("start");
    // The clock has not moved since the line before, so this voice falls within the gap and is
    // dropped.
    r->say("start");
    ASSERT_EQ(s.sound.voices.size(), 1u);
    EXPECT_EQ(s.sound.voices[0].set, 1);
    EXPECT_FLOAT_EQ(s.sound.voices[0].db, 0.0f);
    EXPECT_TRUE(s.sound.voices[0].important);
    // The seat number gives each racer a steady pitch: 3 × 0.37 = 1.11, whose fraction 0.11 leads
    // to 0.94 + 0.14 × 0.11, about 0.955.
    const float spread = 3 * 0.37f - std::floor(3 * 0.37f);
    EXPECT_NEAR(s.sound.voices[0].pitch, 0.94f + 0.14f * spread, 1e-5f);
    s.clock.advance(1.01);
    r->say("win");
    EXPECT_EQ(s.sound.voices.size(), 2u);
}

TEST(Racer, WordlessVoiceSetHasWiderPitch) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0}, true);
    r->roster_idx = -2;
    r->look = Value(Value::Dict{{"v", Value(0)}});
    r->say("hit");
    ASSERT_EQ(s.sound.voices.size(), 1u);
    EXPECT_EQ(s.sound.voices[0].set, 0);
    // The seat is -2 but counts by its size: 0.74 gives a pitch of about 1.109. Keeping the sign
    // would give a fraction of 0.26 instead.
    const float spread = 2 * 0.37f - std::floor(2 * 0.37f);
    EXPECT_NEAR(s.sound.voices[0].pitch, 0.85f + 0.35f * spread, 1e-5f);
}

TEST(Racer, ChanceZeroSaysNothing) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0}, true);
    r->say("boost", 0.0);
    EXPECT_TRUE(s.sound.voices.empty());
}

// How loud another racer is depends on its distance to the player, which is found through the
// controller. Without one, a bot stays silent.
TEST(Racer, WithoutControllerOnlyThePlayerIsHeard) {
    Stage s;
    Racer* bot = s.add_racer({0, 0, 0});
    bot->say("hit");
    bot->knock({1, 0, 0});
    EXPECT_TRUE(s.sound.voices.empty());
    EXPECT_TRUE(s.sound.plays.empty());
}

TEST(Racer, PushWithoutControllerOnlyStartsCooldownAndPose) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0}, true);
    s.settle(*r);
    r->want_push = true;
    s.step();
    // The push starts even with nobody to hit, but it plays neither the hit nor the miss sound
    // without a controller.
    EXPECT_NEAR(r->push_cd, 1.2f, 1e-5f);
    EXPECT_NEAR(r->push_t, 0.25f, 1e-5f);
    EXPECT_LT(r->pose.tilt, -0.1f);
    EXPECT_TRUE(s.sound.plays.empty());
    r->want_push = true;
    s.step();
    EXPECT_LT(r->push_cd, 1.2f);  // no second push during the cooldown
}

TEST(Racer, FallingVoiceOncePerFall) {
    Stage s;
    Racer* r = s.add_racer({0.0f, 60.0f, 0.0f}, true);
    s.step(90);  // below −14 m/s after about 0.44 s, still in the air
    ASSERT_LT(r->velocity.y, -14.0f);
    int falls = 0;
    // The racer stays beyond the threshold for about a second, so a voice triggered on every step
    // would count more than once.
    for (const auto& v : s.sound.voices) falls += v.event == "fall" ? 1 : 0;
    EXPECT_EQ(falls, 1);
}

// Counts its updates and tells when it is destroyed.
class OwnedBrain final : public Brain {
public:
    // Keeps a reference to the caller's flag, which therefore has to outlive the brain.
    explicit OwnedBrain(bool& gone) : _gone(gone) {}
    ~OwnedBrain() override { _gone = true; }
    void update(Racer& /*racer*/, double /*delta*/) override { ++updates; }
    int updates = 0;

private:
    bool& _gone;
};

TEST(Racer, OwnedBrainRunsAndGoesWithTheRacer) {
    bool gone = false;
    {
        // The inner scope destroys the stage together with its racer, so the flag can be read
        // afterwards.
        Stage s;
        Racer* r = s.add_racer({0, 0, 0});
        auto brain = std::make_unique<OwnedBrain>(gone);
        // The racer takes over ownership below; this pointer stays usable only as long as the
        // racer lives.
        OwnedBrain* raw = brain.get();
        r->own_brain(std::move(brain));
        EXPECT_EQ(r->brain, raw);
        s.step(3);
        EXPECT_EQ(raw->updates, 3);
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone);
}

TEST(Racer, IsOnCollisionLayerTwoSeeingOnlyTheWorld) {
    Stage s;
    Racer* r = s.add_racer({0, 0, 0});
    EXPECT_EQ(r->collision_layer(), LAYER_RACERS);
    // Leaving the racers' own layer out of the mask is what lets them run through each other.
    EXPECT_EQ(r->collision_mask(), LAYER_WORLD);
}

TEST(Racer, RacersDoNotBlockEachOther) {
    Stage s;
    Racer* a = s.add_racer({0, 0, 0});
    Racer* b = s.add_racer({0, 0, -1.0f});
    s.settle(*a);
    b->can_control = true;
    a->move_input = {0.0f, 1.0f};
    s.step(30);
    // The other racer stands at z = -1, straight in the way, so passing -2 means running right
    // through it.
    EXPECT_LT(a->position().z, -2.0f);
}

}  // namespace
