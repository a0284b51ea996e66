/*
 * Runs the pressure plate through physics steps and drawn frames in a small test level, then reads
 * its pressed flag, its presser and its cap. Steps decide who presses, while frames move and
 * colour the cap, so a test can set the flag by hand and draw without a step overwriting it. On a
 * client the flag comes from net_set instead of from racers.
 */
#include "hazards/plate.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::Level;

constexpr glm::vec3 AT{3.0f, 0.0f, -5.0f};

Plate* plate(Level& level, float radius = 1.1f) {
    Plate* p = level.add<Plate>(AT);
    p->setup(radius);
    return p;
}

// Puts the racer tens of metres from AT, far beyond the largest radius used here (2.5 m), so the
// next step has to release the plate.
void move_away(Racer& r) {
    r.set_global_position({30.0f, 0.0f, 30.0f});
    r.update_transform();
}

TEST(Plate, IsPressedWhileARacerStandsOnIt) {
    Level level;
    Plate* p = plate(level);
    EXPECT_FALSE(p->pressed);
    level.step(3);
    EXPECT_FALSE(p->pressed);
    EXPECT_EQ(p->presser.get(), nullptr);
    Racer* r = level.racer(AT + glm::vec3(0.8f, 0.0f, 0.0f));
    level.step();
    EXPECT_TRUE(p->pressed);
    EXPECT_EQ(p->presser.get(), r);
    EXPECT_FLOAT_EQ(p->net_get(), 1.0f);
    move_away(*r);
    level.step();
    EXPECT_FALSE(p->pressed);
    EXPECT_EQ(p->presser.get(), nullptr);
    EXPECT_FLOAT_EQ(p->net_get(), 0.0f);
}

TEST(Plate, CountsEveryRacerStillInTheRound) {
    struct Case {
        const char* what;
        bool out;
        bool finished;
        float stun;
        bool pressed;
    };
    // Being out is the one state in this table that stops a racer from pressing; a finished or
    // stunned racer still holds the plate down.
    const Case cases[] = {
        {"a plain racer", false, false, 0.0f, true},
        {"an out racer", true, false, 0.0f, false},
        {"a finished racer", false, true, 0.0f, true},
        {"a stunned racer", false, false, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        Plate* p = plate(level);
        Racer* r = level.racer(AT);
        r->set_physics_processing(false);
        r->out = c.out;
        r->finished = c.finished;
        r->stun = c.stun;
        level.step();
        EXPECT_EQ(p->pressed, c.pressed);
    }
}

TEST(Plate, TheFirstRacerStillInTheRoundIsThePresser) {
    Level level;
    Plate* p = plate(level);
    // The racer that is out joins first, so a plate that took the first racer it found without
    // looking at the out flag would name the wrong presser.
    Racer* gone = level.racer(AT + glm::vec3(-0.5f, 0.0f, 0.0f));
    Racer* in = level.racer(AT + glm::vec3(0.5f, 0.0f, 0.0f));
    gone->out = true;
    level.step();
    EXPECT_EQ(p->presser.get(), in);
}

TEST(Plate, RadiusSetsTheReachOfTheSensor) {
    Level level;
    Plate* p = plate(level, 2.5f);
    // 2.2 m lies inside a radius of 2.5 m but is twice the default 1.1 m, so the same spot gives
    // opposite results on the two plates.
    level.racer(AT + glm::vec3(2.2f, 0.0f, 0.0f))->set_physics_processing(false);
    level.step();
    EXPECT_TRUE(p->pressed);
    Level small;
    Plate* q = plate(small, 1.1f);
    small.racer(AT + glm::vec3(2.2f, 0.0f, 0.0f))->set_physics_processing(false);
    small.step();
    EXPECT_FALSE(q->pressed);
}

TEST(Plate, BadRadiusFallsBackToTheDefault) {
    // NaN fails every ordered comparison, so a check for radius <= 0 alone would let it through;
    // 1e9 needs an upper bound as well.
    for (float bad : {0.0f, -1.0f, std::nanf(""), 1e9f}) {
        SCOPED_TRACE(bad);
        Level level;
        Plate* p = plate(level, bad);
        EXPECT_FLOAT_EQ(p->radius, 1.1f);
    }
}

TEST(Plate, CapShowsTheStateAndEasesDown) {
    Level level;
    Plate* p = plate(level);
    MeshInstance* cap = p->cap.get();
    ASSERT_NE(cap, nullptr);
    level.frame();
    EXPECT_EQ(cap->own_material().albedo, glm::vec4(1.0f, 0.3f, 0.25f, 1.0f));
    EXPECT_FLOAT_EQ(cap->position().y, 0.2f);
    p->pressed = true;
    level.frame(1.0 / 60.0);
    EXPECT_EQ(cap->own_material().albedo, glm::vec4(0.3f, 1.0f, 0.4f, 1.0f));
    // The cap has 0.1 m to go, from 0.2 to 0.1, and a frame of 1/60 s covers a quarter of it: 0.2
    // - 0.025 = 0.175.
    EXPECT_NEAR(cap->position().y, 0.2f - 0.1f * 0.25f, 1e-5f);
    for (int i = 0; i < 30; ++i) level.frame();
    EXPECT_NEAR(cap->position().y, 0.1f, 1e-3f);
    // A step that simply grew with the frame time would cover 15 times the remaining gap in one
    // second, so the fraction has to stop at 1.
    level.frame(1.0);
    EXPECT_FLOAT_EQ(cap->position().y, 0.1f) << "a long frame lands exactly";
}

TEST(Plate, LevelsMayGiveTheirOwnColours) {
    Level level;
    Plate* p = plate(level);
    const glm::vec4 on{0.1f, 0.2f, 0.9f, 1.0f};
    const glm::vec4 off{0.9f, 0.9f, 0.1f, 1.0f};
    p->set_colors(on, off);
    level.frame();
    EXPECT_EQ(p->cap.get()->own_material().albedo, off);
    p->pressed = true;
    level.frame();
    EXPECT_EQ(p->cap.get()->own_material().albedo, on);
}

TEST(Plate, OnAClientOnlyTheSnapshotPresses) {
    Level level;
    Plate* p = plate(level);
    p->net_client();
    Racer* r = level.racer(AT);
    level.step(3);
    EXPECT_FALSE(p->pressed);
    // The snapshot carries a single number, so the plate is pressed but has no presser, and later
    // steps must not undo the state.
    p->net_set(1.0f);
    level.step(3);
    EXPECT_TRUE(p->pressed);
    EXPECT_EQ(p->presser.get(), nullptr);
    move_away(*r);
    // The number is read as a threshold: 0.2 releases and 0.7 presses, both at once without a step
    // in between.
    p->net_set(0.2f);
    EXPECT_FALSE(p->pressed);
    p->net_set(0.7f);
    EXPECT_TRUE(p->pressed);
}

}  // namespace

TEST(Plate, CapStandsStillInATreeThatDrawsNothing) {
    for (const bool draws_nothing : {false, true}) {
        Level level;
        // The false pass is the control: it shows that the same frame does move the cap when the
        // tree draws.
        level.stage.tree.set_draws_nothing(draws_nothing);
        Plate* p = plate(level);
        MeshInstance* cap = p->cap.get();
        ASSERT_NE(cap, nullptr);
        const float up = cap->position().y;
        p->pressed = true;
        level.frame(1.0 / 60.0);
        EXPECT_EQ(cap->position().y == up, draws_nothing) << draws_nothing;
        EXPECT_TRUE(p->pressed);
    }
}
