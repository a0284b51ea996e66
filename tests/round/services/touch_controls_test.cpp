/*
 * Drives TouchControls with raw finger calls and checks what reaches Input, the hooks and the
 * getters. A test puts fingers down, drags and lifts them at given points, then steps frames
 * through Rig, whose Input receives the presses. Buttons, the floating stick and the free finger
 * are told apart by finger id, with -1 for no finger. Much of the checking is about time: how many
 * frames a press lasts after a short touch or a pulse, and that nothing stays pressed afterwards.
 */
#include "round/services/touch_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "round/brains/input_setup.h"

namespace {

// The hooks capture this, so a Rig has to stay where it was built; the tests make their own as
// locals. The layout is 640 wide without insets unless a test sets another.
struct Rig {
    Rig() {
        setup_input_map(input);
        TouchControls::Hooks h;
        h.tapped = [this](glm::vec2 p) { taps.push_back(p); };
        h.dragged = [this](glm::vec2 rel) { drags.push_back(rel); };
        h.released = [this](glm::vec2 p, bool moved) { releases.emplace_back(p, moved); };
        touch.set_hooks(std::move(h));
        touch.layout(640.0f, glm::vec2(0.0f));
    }
    // One frame: the layer's update, then what a screen would read, then the next frame starts.
    bool frame(std::string_view action, bool in_game = true) {
        touch.frame(in_game);
        // The result is kept before begin_frame runs, so a run of true results counts the frames
        // in which a screen would have seen the press.
        const bool pressed = input.is_pressed(action);
        input.begin_frame();
        return pressed;
    }
    const TouchButton& button(std::string_view action) const {
        for (const TouchButton& b : touch.buttons()) {
            if (b.action == action) return b;
        }
        // An unknown action gives the first button, since a reference has to be returned; the
        // names passed in must match the table.
        return touch.buttons()[0];
    }

    Input input;
    // Built from input, so input has to be declared above it: members are built in order and
    // destroyed in reverse.
    TouchControls touch{input};
    std::vector<glm::vec2> taps;
    std::vector<glm::vec2> drags;
    std::vector<std::pair<glm::vec2, bool>> releases;
};

}  // namespace

TEST(TouchControls, ButtonsSitWhereTheTableSaysForTheWidthAndInsets) {
    Rig r;
    // The insets are left and right. Right-hand buttons measure from 900 - 100 = 800 and left-hand
    // ones from 30, so jump lands at 800 - 74 = 726 and menu at 30 + 64 = 94.
    r.touch.layout(900.0f, {30.0f, 100.0f});
    struct Case {
        std::string_view action;
        glm::vec2 centre;
    };
    const Case cases[] = {
        {"jump", {800.0f - 74.0f, 366.0f}},   {"dive", {800.0f - 168.0f, 404.0f}},
        {"push", {800.0f - 150.0f, 302.0f}},  {"crouch", {800.0f - 236.0f, 346.0f}},
        {"menu", {30.0f + 64.0f, 34.0f}},     {"restart", {800.0f - 64.0f, 34.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action));
        EXPECT_FLOAT_EQ(r.button(c.action).centre.x, c.centre.x);
        EXPECT_FLOAT_EQ(r.button(c.action).centre.y, c.centre.y);
    }
    // The stick's home moves with the left inset too: 30 + 96 = 126.
    EXPECT_FLOAT_EQ(r.touch.stick_home().x, 126.0f);
    EXPECT_FLOAT_EQ(r.touch.stick_home().y, 380.0f);
    EXPECT_FLOAT_EQ(r.button("jump").centre.x, 900.0f - 174.0f) << "a 100-unit right inset";
}

TEST(TouchControls, AShortTapOnAGameButtonIsHeldForTwoFrames) {
    Rig r;
    const glm::vec2 jump = r.button("jump").centre;
    r.touch.down(0, jump);
    EXPECT_TRUE(r.input.is_just_pressed("jump")) << "a game button presses at touch-down";
    // The finger lifts before any frame has run, yet a screen that reads once per frame must still
    // see the press, so the release waits until two frames are over.
    r.touch.up(0, jump);
    EXPECT_TRUE(r.frame("jump"));
    EXPECT_TRUE(r.frame("jump"));
    EXPECT_FALSE(r.frame("jump"));
    EXPECT_TRUE(r.taps.empty()) << "a button's touch is no tap";
}

TEST(TouchControls, APillPressesOneFrameLaterAndStillLastsTwoFrames) {
    Rig r;
    const glm::vec2 menu = r.button("menu").centre;
    // down alone doesn't press the pill, so its two frames count from the update that does: false,
    // true, true, false.
    r.touch.down(0, menu);
    r.touch.up(0, menu);
    EXPECT_FALSE(r.frame("menu")) << "the pill waits for the next frame update";
    EXPECT_TRUE(r.frame("menu"));
    EXPECT_TRUE(r.frame("menu"));
    EXPECT_FALSE(r.frame("menu"));
}

TEST(TouchControls, AHeldButtonIsReleasedAtOnceAfterTwoFrames) {
    Rig r;
    const glm::vec2 dive = r.button("dive").centre;
    r.touch.down(0, dive);
    // Five frames are past the two-frame minimum, so up can release directly and has no late
    // release to queue.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(r.frame("dive"));
    r.touch.up(0, dive);
    EXPECT_FALSE(r.input.is_pressed("dive"));
    EXPECT_EQ(r.touch.late_releases(), 0u);
}

TEST(TouchControls, TheStickFloatsToTheFingerInTheLowerLeftOnly) {
    Rig r;
    r.touch.down(0, {150.0f, 300.0f});
    EXPECT_EQ(r.touch.stick_finger(), 0);
    EXPECT_FLOAT_EQ(r.touch.stick_centre().x, 150.0f);
    EXPECT_EQ(r.taps.size(), 1u) << "the stick's touch is also a tap";
    Rig high;
    high.touch.down(0, {150.0f, 150.0f});
    EXPECT_EQ(high.touch.stick_finger(), -1) << "at y 150 or above it only taps";
    EXPECT_EQ(high.taps.size(), 1u);
    Rig right;
    // The height is the same as for the first touch and only x differs: 400 is too far right for
    // the stick.
    right.touch.down(0, {400.0f, 300.0f});
    EXPECT_EQ(right.touch.stick_finger(), -1);
}

TEST(TouchControls, TheStickPressesDirectionsWithTheirShareAboveTheDeadZone) {
    struct Case {
        glm::vec2 by;
        std::string_view action;
        float strength;  // 0: released
    };
    // Strength is the distance over the stick's reach of 62: 31 / 62 = 0.5, and a pull of 200 is
    // capped at 1. A push of 13, about 0.21, is still inside the dead zone, so the action stays
    // released instead of being weakly pressed.
    const Case cases[] = {
        {{31.0f, 0.0f}, "move_right", 0.5f}, {{13.0f, 0.0f}, "move_right", 0.0f},
        {{-62.0f, 0.0f}, "move_left", 1.0f}, {{0.0f, -200.0f}, "move_fwd", 1.0f},
        {{0.0f, 31.0f}, "move_back", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.by.x) + "," + std::to_string(c.by.y));
        Rig r;
        const glm::vec2 at{150.0f, 300.0f};
        r.touch.down(0, at);
        r.touch.drag(0, at + c.by, c.by);
        EXPECT_EQ(r.input.is_pressed(c.action), c.strength > 0.0f);
        EXPECT_NEAR(r.input.strength(c.action), c.strength, 1e-4);
        EXPECT_LE(glm::length(r.touch.knob() - at), 62.0f + 1e-3f) << "the knob stays within the stick";
        r.touch.up(0, at + c.by);
        // Lifting the finger has to clear all the directions, not just the one this case pushed.
        for (std::string_view a : TouchControls::DIRECTIONS) EXPECT_FALSE(r.input.is_pressed(a));
        EXPECT_FLOAT_EQ(r.touch.knob().x, r.touch.stick_home().x) << "the stick goes home";
    }
}

TEST(TouchControls, TheFreeFingerReportsWhetherItMovedOutsideARound) {
    // A drag of 10 still counts as a finger at rest and one of 20 as moved, so the limit lies
    // between them.
    for (const auto& [dy, moved] : {std::pair{10.0f, false}, std::pair{20.0f, true}}) {
        SCOPED_TRACE(dy);
        Rig r;
        r.touch.frame(false);
        r.touch.down(3, {300.0f, 200.0f});
        EXPECT_EQ(r.touch.free_finger(), 3);
        r.touch.drag(3, {300.0f, 200.0f + dy}, {0.0f, dy});
        r.touch.up(3, {300.0f, 200.0f + dy});
        // Even the small move is passed on as a drag; only the flag at release tells the two cases
        // apart.
        ASSERT_EQ(r.drags.size(), 1u);
        EXPECT_FLOAT_EQ(r.drags[0].y, dy);
        ASSERT_EQ(r.releases.size(), 1u);
        EXPECT_EQ(r.releases[0].second, moved);
        EXPECT_EQ(r.touch.free_finger(), -1);
    }
}

TEST(TouchControls, GameButtonsAreHiddenOutsideARoundAndLeavingReleasesEverything) {
    Rig r;
    r.touch.down(0, r.button("jump").centre);
    r.touch.down(1, {150.0f, 300.0f});
    r.touch.drag(1, {200.0f, 300.0f}, {50.0f, 0.0f});
    r.frame("jump");
    // Fingers 0 and 1 are never lifted. These frames show that both actions are held, so the
    // releases further down come from leaving the round alone.
    r.frame("jump");
    ASSERT_TRUE(r.input.is_pressed("jump"));
    ASSERT_TRUE(r.input.is_pressed("move_right"));
    r.frame("jump", false);
    EXPECT_FALSE(r.input.is_pressed("jump"));
    EXPECT_FALSE(r.input.is_pressed("move_right"));
    EXPECT_EQ(r.touch.stick_finger(), -1);
    EXPECT_FALSE(r.touch.is_shown(r.button("jump")));
    EXPECT_TRUE(r.touch.is_shown(r.button("menu")));
    r.touch.down(2, r.button("jump").centre);
    EXPECT_FALSE(r.input.is_pressed("jump")) << "a hidden button takes no finger";
    EXPECT_EQ(r.taps.size(), 2u) << "the stick's finger and the one on the hidden button";
}

TEST(TouchControls, ASecondFingerOnAHeldButtonOnlyTaps) {
    Rig r;
    const glm::vec2 jump = r.button("jump").centre;
    r.touch.down(0, jump);
    r.touch.down(1, jump);
    EXPECT_EQ(r.button("jump").finger, 0);
    EXPECT_EQ(r.taps.size(), 1u);
}

TEST(TouchControls, APulsePressesAtTheNextUpdateAndReleasesThreeUpdatesLater) {
    Rig r;
    r.touch.pulse("jump");
    // A pulse is only queued until an update runs. The first update presses, the next two keep the
    // press and the fourth releases it: true, true, true, false.
    EXPECT_FALSE(r.input.is_pressed("jump"));
    EXPECT_TRUE(r.frame("jump"));
    EXPECT_TRUE(r.frame("jump"));
    EXPECT_TRUE(r.frame("jump"));
    EXPECT_FALSE(r.frame("jump"));
    EXPECT_EQ(r.touch.pending_pulses(), 0u);
}

TEST(TouchControls, StormsLeaveNoActionStuckAndTheQueuesBounded) {
    Rig r;
    // A thousand taps in one frame, everywhere, buttons included, with bad fingers and points.
    for (int i = 0; i < 1000; ++i) {
        const glm::vec2 p{static_cast<float>((i * 37) % 900) - 100.0f, static_cast<float>((i * 53) % 700) - 100.0f};
        // Finger ids run from -1 to 10, x from -100 to 799 and y from -100 to 599, so some touches
        // have a negative id or lie off the canvas.
        r.touch.down(i % 12 - 1, p);
        r.touch.drag(i % 12 - 1, p + glm::vec2(5.0f), glm::vec2(5.0f));
        r.touch.up(i % 12 - 1, p);
        r.touch.pulse(i % 2 ? "jump" : "menu");
    }
    r.touch.down(0, {std::nanf(""), 10.0f});
    r.touch.drag(0, {10.0f, INFINITY}, {0.0f, 0.0f});
    // Checked before any frame has run, while nothing has yet been worked off the queues.
    EXPECT_LE(r.touch.pending_pulses(), TouchControls::MAX_PENDING);
    EXPECT_LE(r.touch.late_releases(), TouchControls::MAX_PENDING);
    // Frames 0 to 4 are in a round and 5 to 9 outside it, so queued pulses, late releases and the
    // end of the round all get their turn before the checks.
    for (int i = 0; i < 10; ++i) r.frame("jump", i < 5);
    for (std::string_view a : {"jump", "dive", "push", "crouch", "menu", "restart", "move_left", "move_right",
                               "move_fwd", "move_back"}) {
        SCOPED_TRACE(std::string(a));
        EXPECT_FALSE(r.input.is_pressed(a));
    }
    EXPECT_EQ(r.touch.stick_finger(), -1);
}
