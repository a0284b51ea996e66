/*
 * Runs a PlayerBrain and its Racer through simulated frames and checks what key and stick events
 * turn into: move input, jumps, dives, pushes and crouching. Rig holds the stage, the input and
 * pointers to both nodes, and its frame() fixes the order of events, physics step and frame update
 * that the buffer tests depend on. A key passed to frame() is a tap of one frame, while a key sent
 * straight to rig.input stays down until the test releases it.
 */
#include "round/brains/player_brain.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "round/brains/input_setup.h"
#include "round/racer/racer.h"
#include "round/racer_test_fixture.h"

namespace {

using racer_test::DT;
using racer_test::Stage;

// One frame of the loop: events, one physics step, the frame update.
class Rig {
public:
    Rig() {
        brain = stage.tree.root().make_child<PlayerBrain>(input);
        racer = stage.add_racer({0.0f, 0.0f, 0.0f}, true);
        racer->brain = brain;
    }

    // `tap` goes down among this frame's events and up after the frame.
    void frame(Key tap = Key::NONE) {
        input.begin_frame();
        if (tap != Key::NONE) input.key_event(tap, true);
        input.begin_physics_step();
        stage.world.sync();
        stage.tree.physics_step(DT);
        stage.world.end_step();
        input.end_physics_step();
        // The frame update comes after the physics step, so a jump or dive tap stored here is
        // first served by the next frame's step.
        stage.tree.frame_update(DT);
        stage.tree.end_frame();
        stage.clock.advance(DT);
        if (tap != Key::NONE) input.key_event(tap, false);
    }

    Stage stage;
    Input input;
    PlayerBrain* brain = nullptr;
    Racer* racer = nullptr;
};

// Steps from a drop of `height` until the racer stands on the floor.
int steps_to_land(float height) {
    Rig rig;
    rig.racer->set_position({0.0f, height, 0.0f});
    rig.racer->update_transform();
    rig.racer->can_control = true;
    int n = 0;
    while (!rig.racer->is_on_floor() && n < 600) {
        rig.frame();
        ++n;
    }
    return n;
}

struct BufferCase {
    int frames_before_landing;
    bool jumps;
};

TEST(PlayerBrain, JumpPressJustBeforeLandingStillJumps) {
    const float height = 6.0f;
    const int land = steps_to_land(height);
    // With land at 21 or more, the earliest press, 15 frames ahead, still falls on frame 6 or
    // later and so inside the loop.
    ASSERT_GT(land, 20);
    // 0.15 s and 0.25 s before touching down, at 60 frames per second.
    const BufferCase cases[] = {{9, true}, {15, false}, {3, true}};
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.frames_before_landing);
        Rig rig;
        rig.racer->set_position({0.0f, height, 0.0f});
        rig.racer->update_transform();
        rig.racer->can_control = true;
        bool jumped = false;
        for (int i = 1; i <= land + 20; ++i) {
            rig.frame(i == land - c.frames_before_landing ? Key::SPACE : Key::NONE);
            // Upward speed counts only after the measured landing step, and the 20 extra frames
            // give the buffered jump time to show.
            if (i > land && rig.racer->velocity.y > 5.0f) jumped = true;
        }
        EXPECT_EQ(jumped, c.jumps);
    }
}

TEST(PlayerBrain, MidAirPressWaitsInTheBuffer) {
    Rig rig;
    rig.racer->set_position({0.0f, 50.0f, 0.0f});
    rig.racer->update_transform();
    rig.racer->can_control = true;
    rig.frame();
    rig.frame();
    rig.frame(Key::SPACE);
    // The full 0.2 s is still there because the press was stored after this frame's physics step.
    EXPECT_NEAR(rig.brain->jump_buffer(), 0.2, 1e-9);
    rig.frame();
    EXPECT_LT(rig.racer->velocity.y, 0.0f);
    EXPECT_GT(rig.brain->jump_buffer(), 0.0);
    // With the frame above this makes 13 frames, about 0.217 s, which outlasts the 0.2 s buffer.
    // The exact zero shows that it stops there and does not go negative.
    for (int i = 0; i < 12; ++i) rig.frame();
    EXPECT_DOUBLE_EQ(rig.brain->jump_buffer(), 0.0);
}

TEST(PlayerBrain, DivePressIsServedInTheAir) {
    Rig rig;
    rig.racer->set_position({0.0f, 50.0f, 0.0f});
    rig.racer->update_transform();
    rig.racer->can_control = true;
    rig.frame();
    rig.frame(Key::SHIFT);  // the frame update sees the fresh press
    EXPECT_GT(rig.brain->dive_buffer(), 0.0);
    rig.frame();
    EXPECT_GT(rig.racer->dive_time, 0.0f);
    // Serving the press empties the buffer at once, so one press cannot start a second dive.
    EXPECT_DOUBLE_EQ(rig.brain->dive_buffer(), 0.0);
}

TEST(PlayerBrain, KeyboardDiagonalGivesLongStickButFullSpeedOnly) {
    Rig rig;
    rig.stage.settle(*rig.racer);
    rig.input.key_event(key_for_letter('d'), true);
    rig.input.key_event(key_for_letter('w'), true);
    for (int i = 0; i < 60; ++i) rig.frame();
    // Two keys at full strength give (1, 1) with length 1.4142. The move input is not shortened to
    // 1; the speed limit of 7.5 holds further on, in the racer's movement.
    EXPECT_NEAR(glm::length(rig.racer->move_input), 1.4142f, 1e-3f);
    EXPECT_NEAR(racer_test::flat_speed(*rig.racer), 7.5f, 0.05f);
    EXPECT_GT(rig.racer->velocity.x, 0.0f);
    EXPECT_LT(rig.racer->velocity.z, 0.0f);
}

struct StickCase {
    float axis;
    float expected_x;
};

TEST(PlayerBrain, StickPassesTheDeadZone) {
    // 0.29 lies just under the dead zone of 0.3, and -0.8 shows that the sign survives.
    const StickCase cases[] = {{0.2f, 0.0f}, {0.29f, 0.0f}, {0.5f, 0.5f}, {-0.8f, -0.8f}, {1.0f, 1.0f}};
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.axis);
        Rig rig;
        rig.input.pad_connected(0, "pad");
        rig.input.pad_axis_event(0, PadAxis::LEFT_X, c.axis);
        rig.frame();
        EXPECT_NEAR(rig.racer->move_input.x, c.expected_x, 1e-4f);
        EXPECT_FLOAT_EQ(rig.racer->move_input.y, 0.0f);
    }
}

TEST(PlayerBrain, PushOnPressCrouchWhileHeld) {
    Rig rig;
    rig.stage.settle(*rig.racer);
    rig.input.key_event(key_for_letter('z'), true);
    rig.input.key_event(key_for_letter('c'), true);
    rig.frame();
    EXPECT_TRUE(rig.racer->want_crouch);
    EXPECT_TRUE(rig.racer->crouching);
    // The cooldown is already running after one frame, which shows that the push was taken in the
    // frame of its press.
    EXPECT_GT(rig.racer->push_cd, 1.0f);
    rig.frame();
    EXPECT_TRUE(rig.racer->want_crouch);
    rig.input.key_event(key_for_letter('z'), false);
    rig.frame();
    EXPECT_FALSE(rig.racer->want_crouch);
    EXPECT_FALSE(rig.racer->crouching);
}

TEST(PlayerBrain, MakesTheInputMapWhenMissing) {
    Input input;
    // Nothing calls setup_input_map here: constructing the brain fills the empty Input. Rig
    // depends on this too, since it never sets up the map itself.
    PlayerBrain brain(input);
    EXPECT_TRUE(input.has_action("menu"));
    EXPECT_TRUE(input.has_action("quit"));
}

}  // namespace
