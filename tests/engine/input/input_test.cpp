/*
 * Feeds Input made-up key, pad, mouse, touch and text events and checks what its actions then
 * report: held, just pressed, just released, strength and pressed in step. Most tests share a
 * fixture with the bindings of setup_map and one connected pad; those that replay schedules or
 * frame rates build their own Input. begin_frame ends the just-pressed and just-released edges and
 * empties the event lists, while begin_physics_step and end_physics_step bracket the separate
 * latch that steps read, so the order of these calls decides what a test sees.
 */
#include "engine/input/input.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/main_loop.h"
#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace {

// Stands in for broken device or caller values; NaN compares false with everything, so a plain
// range check can let it through.
constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

// A small map in the shape the game uses: keys by letter, pad buttons, the left stick at 0.3.
void setup_map(Input& in) {
    const auto jump = in.add_action("jump", 0.3f);
    in.bind_key(jump, Key::SPACE);
    in.bind_pad_button(jump, PadButton::A);
    const auto push = in.add_action("push", 0.3f);
    // Bound with a capital while the tests send 'c': key_for_letter gives the same key for both
    // cases.
    in.bind_key(push, key_for_letter('C'));
    in.bind_key(push, key_for_letter('e'));
    in.bind_pad_button(push, PadButton::Y);
    in.bind_pad_button(push, PadButton::R1);
    const auto right = in.add_action("move_right", 0.3f);
    in.bind_key(right, key_for_letter('d'));
    in.bind_key(right, Key::RIGHT);
    // The last argument is the direction that counts. move_left binds the same axis with -1, so
    // one deflection drives at most one of the two.
    in.bind_pad_axis(right, PadAxis::LEFT_X, 1);
    const auto left = in.add_action("move_left", 0.3f);
    in.bind_pad_axis(left, PadAxis::LEFT_X, -1);
    const auto fwd = in.add_action("move_fwd", 0.3f);
    in.bind_pad_axis(fwd, PadAxis::LEFT_Y, -1);
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setup_map(in);
        // The pad is known by the id 7, which device events must carry; its place in pads() is 0.
        in.pad_connected(7, "test pad");
    }
    Input in;
};

}  // namespace

TEST_F(InputTest, AddingAnExistingActionKeepsItsBindings) {
    const auto id = in.action("jump");
    // Returns the id already in use, and Space bound in setup_map must still work afterwards.
    EXPECT_EQ(in.add_action("jump"), id);
    in.key_event(Key::SPACE, true);
    EXPECT_TRUE(in.is_pressed("jump"));
    EXPECT_FALSE(in.has_action("dance"));
}

TEST_F(InputTest, JustPressedLastsForTheFrameOfThePressOnly) {
    in.begin_frame();
    in.key_event(Key::SPACE, true);
    EXPECT_TRUE(in.is_just_pressed("jump"));
    EXPECT_TRUE(in.is_pressed("jump"));
    // Ends the edge but not the hold: the key has not come up, so is_pressed stays true.
    in.begin_frame();
    EXPECT_FALSE(in.is_just_pressed("jump"));
    EXPECT_TRUE(in.is_pressed("jump"));
    in.key_event(Key::SPACE, true, true);  // key repeat
    EXPECT_FALSE(in.is_just_pressed("jump"));
    in.key_event(Key::SPACE, false);
    EXPECT_TRUE(in.is_just_released("jump"));
    EXPECT_FALSE(in.is_pressed("jump"));
}

TEST_F(InputTest, PressedInStepIsSeenByExactlyOneStep) {
    // Each schedule is a list of events: 'p' press, 'r' release, 'f' a new frame, 's' a physics
    // step; the string of results is what each step saw.
    struct Case {
        const char* schedule;
        // One character per 's' in the schedule: '1' if that step saw the press.
        const char* steps_saw;
    };
    const Case cases[] = {
        {"fp s s", "10"},       // held over two steps: only the first sees the press
        {"fprf f f s s", "10"}, // tapped frames before the step: the latch keeps it
        {"fp f f s f s", "10"}, // several frames between steps
        {"s fp s s f s", "0100"},
        {"fpr s fpr s", "11"},  // two taps, one per step
        {"fprp s", "1"},        // two presses between steps count once
        {"f s f s", "00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schedule);
        // A fresh Input per schedule, so a key left down or a latch left over from one row can't
        // reach the next.
        Input input;
        setup_map(input);
        std::string saw;
        for (const char* e = c.schedule; *e; ++e) {
            switch (*e) {
                case 'f': input.begin_frame(); break;
                case 'p': input.key_event(key_for_letter('c'), true); break;
                case 'r': input.key_event(key_for_letter('c'), false); break;
                case 's':
                    // Opens the latch for this step. In "fprf f f s s" the key is up again and
                    // three more frames have begun before the first step, yet that step reads '1';
                    // the second reads '0' because the press has been used up.
                    input.begin_physics_step();
                    saw += input.is_pressed_in_step("push") ? '1' : '0';
                    input.end_physics_step();
                    EXPECT_FALSE(input.is_pressed_in_step("push")) << "outside a step nothing is latched";
                    break;
                // The blanks in a schedule are just spacing.
                default: break;
            }
        }
        EXPECT_EQ(saw, c.steps_saw);
    }
}

TEST_F(InputTest, LatchWorksThroughTheMainLoopHooksAtAnyFrameRate) {
    // A node counts the steps in which push was pressed; one press must count once whatever the
    // ratio of frames to steps.
    struct Counter : Node {
        explicit Counter(Input& i) : input(i) {}
        void physics_process(double) override { seen += input.is_pressed_in_step("push") ? 1 : 0; }
        Input& input;
        int seen = 0;
    };
    // Frames of about 4, 17 and 50 ms, so the ratio of frames to steps differs from row to row.
    for (const double frame : {1.0 / 240, 1.0 / 60, 1.0 / 20}) {
        SCOPED_TRACE(frame);
        // Declared before the tree and so destroyed after it: Counter keeps a reference to this
        // object.
        Input input;
        setup_map(input);
        SceneTree tree;
        VirtualClock clock;
        MainLoop loop(tree, clock);
        auto* counter = tree.root().make_child<Counter>(input);
        int frame_no = 0;
        // begin_frame must come before the press, or the press would count for the frame that is
        // ending. before_physics opens the latch ahead of Counter's physics_process. No hook calls
        // end_physics_step, so the next begin_physics_step has to retire the old latch by itself.
        loop.set_hooks({.poll_events = [&] {
                            input.begin_frame();
                            if (frame_no == 3) input.press("push");
                            if (frame_no == 4) input.release("push");
                        },
                        .before_physics = [&] { input.begin_physics_step(); },
                        .after_physics = {},
                        .draw = {},
                        .wait = {}});
        // The hooks see frame_no by reference. The press comes in frame 3 and the release in frame
        // 4, which leaves 36 frames after the press, 0.15 s at the shortest frame, for a step to
        // pick it up.
        for (; frame_no < 40; ++frame_no) {
            loop.iterate();
            clock.advance(frame);
        }
        EXPECT_EQ(counter->seen, 1);
    }
}

TEST_F(InputTest, StickCountsPastTheDeadZoneWithItsDeflectionAsStrength) {
    struct Case {
        float x;
        bool right;
        float right_strength;
        bool left;
        float left_strength;
    };
    // The dead zone is exclusive (0.3 is still off) and strength is the raw deflection, not
    // rescaled from the edge: 0.31 gives 0.31. Beyond full travel it is clamped, so -1.5 gives 1.0
    // to the left.
    const Case cases[] = {
        {0.0f, false, 0.0f, false, 0.0f},  {0.2f, false, 0.0f, false, 0.0f}, {0.3f, false, 0.0f, false, 0.0f},
        {0.31f, true, 0.31f, false, 0.0f}, {0.75f, true, 0.75f, false, 0.0f}, {1.0f, true, 1.0f, false, 0.0f},
        {-0.8f, false, 0.0f, true, 0.8f},  {-1.5f, false, 0.0f, true, 1.0f},  {NAN_F, false, 0.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // The rows run on one Input without a reset, so a new value replaces the last. The NaN row
        // follows -1.5 and must therefore let go of move_left, not keep it.
        in.pad_axis_event(7, PadAxis::LEFT_X, c.x);
        EXPECT_EQ(in.is_pressed("move_right"), c.right);
        EXPECT_FLOAT_EQ(in.strength("move_right"), c.right_strength);
        EXPECT_EQ(in.is_pressed("move_left"), c.left);
        EXPECT_FLOAT_EQ(in.strength("move_left"), c.left_strength);
    }
}

TEST_F(InputTest, StickPushedUpIsForward) {
    in.pad_axis_event(7, PadAxis::LEFT_Y, -0.6f);
    EXPECT_FLOAT_EQ(in.strength("move_fwd"), 0.6f);
    // Straight from one side to the other, with no centred event between: the action must still
    // let go.
    in.pad_axis_event(7, PadAxis::LEFT_Y, 0.6f);
    EXPECT_FALSE(in.is_pressed("move_fwd"));
}

TEST_F(InputTest, KeyGivesFullStrengthOverAHalfPushedStick) {
    in.pad_axis_event(7, PadAxis::LEFT_X, 0.5f);
    in.key_event(Key::RIGHT, true);
    EXPECT_FLOAT_EQ(in.strength("move_right"), 1.0f);
    // With the key up the stick's 0.5 shows again, so its value has to be remembered while the key
    // outweighs it.
    in.key_event(Key::RIGHT, false);
    EXPECT_FLOAT_EQ(in.strength("move_right"), 0.5f);
}

TEST_F(InputTest, ActionStaysHeldWhileAnyOfItsBindingsIsDown) {
    in.key_event(key_for_letter('c'), true);
    in.pad_button_event(7, PadButton::R1, true);
    // 'c' and R1 are both bound to push; the up of one must not clear what the other holds.
    in.key_event(key_for_letter('c'), false);
    EXPECT_TRUE(in.is_pressed("push"));
    in.pad_button_event(7, PadButton::R1, false);
    EXPECT_FALSE(in.is_pressed("push"));
    in.key_event(key_for_letter('e'), false);  // an up without a down changes nothing
    EXPECT_FALSE(in.is_pressed("push"));
}

TEST_F(InputTest, ProgramPressCarriesItsStrengthAndReleaseLeavesDevicesAlone) {
    in.begin_frame();
    in.press("move_right", 0.5f);
    EXPECT_TRUE(in.is_just_pressed("move_right"));
    EXPECT_FLOAT_EQ(in.strength("move_right"), 0.5f);
    // A second press while held replaces the strength.
    in.press("move_right", 0.8f);
    EXPECT_FLOAT_EQ(in.strength("move_right"), 0.8f);
    // NaN is taken as 0, and the 0.8 from before does not linger.
    in.press("move_right", NAN_F);
    EXPECT_FLOAT_EQ(in.strength("move_right"), 0.0f);
    in.release("move_right");
    EXPECT_FALSE(in.is_pressed("move_right"));

    in.key_event(key_for_letter('d'), true);
    in.press("move_right", 0.3f);
    // The program's press is a source of its own beside the devices: release takes back that press
    // and leaves the key 'd' down.
    in.release("move_right");
    EXPECT_TRUE(in.is_pressed("move_right")) << "the key still holds it";
}

TEST_F(InputTest, UnknownActionsAndPadsAreIgnored) {
    in.press("nothing");
    in.release("nothing");
    EXPECT_FALSE(in.is_pressed("nothing"));
    EXPECT_FLOAT_EQ(in.strength(Input::NO_ACTION), 0.0f);
    // setup_map adds five actions, so 99 is no valid id; lookups by id must give the neutral
    // answer, as lookups by an unknown name do.
    EXPECT_FALSE(in.is_just_pressed(99));
    in.pad_button_event(3, PadButton::A, true);  // never connected
    EXPECT_FALSE(in.is_pressed("jump"));
    // Pad 7 is connected, so these two get past the pad lookup and it is the button and axis
    // numbers that must be refused. Nothing is expected afterwards: getting through the calls is
    // the test.
    in.pad_button_event(7, static_cast<PadButton>(200), true);
    in.pad_axis_event(7, static_cast<PadAxis>(200), 1.0f);
}

TEST_F(InputTest, BindingsToAxesAndButtonsThatDoNotExistAreRefused) {
    const auto odd = in.add_action("odd", 0.3f);
    in.bind_pad_axis(odd, static_cast<PadAxis>(200), 1);
    in.bind_pad_axis(odd, PadAxis::RIGHT_X, 1);
    in.bind_pad_button(odd, static_cast<PadButton>(200));
    // Motion on the good axis re-reads every axis of the action, the bad one included.
    in.pad_axis_event(7, PadAxis::RIGHT_X, 0.1f);
    EXPECT_FALSE(in.is_pressed(odd));
    // Unplugging releases what the pad held, a second path that must cope with the refused
    // bindings.
    in.pad_disconnected(7);
    EXPECT_FALSE(in.is_pressed(odd));
}

TEST_F(InputTest, UnpluggedPadLetsGoOfWhatItHeld) {
    in.pad_button_event(7, PadButton::A, true);
    in.pad_axis_event(7, PadAxis::LEFT_X, 1.0f);
    // Stops the test here if no pad is listed, since pads()[0] would then index an empty list.
    ASSERT_TRUE(in.has_pad());
    EXPECT_EQ(in.pads()[0].name, "test pad");
    // No button-up or centred axis is sent first: the disconnect itself must release both.
    in.pad_disconnected(7);
    EXPECT_FALSE(in.is_pressed("jump"));
    EXPECT_FALSE(in.is_pressed("move_right"));
    EXPECT_FALSE(in.has_pad());
}

TEST_F(InputTest, FrameEventsAreKeptUntilTheNextFrame) {
    in.begin_frame();
    in.text_input("ș");
    in.text_input("A");
    in.key_event(Key::BACKSPACE, true);
    in.mouse_button_event(MOUSE_LEFT, true, {10.0f, 20.0f});
    in.touch_event({0, TouchPhase::DOWN, {5.0f, 6.0f}, {}});
    in.touch_event({1, TouchPhase::DOWN, {NAN_F, 6.0f}, {}});
    // Two text events in one frame are joined in order of arrival.
    EXPECT_EQ(in.typed_text(), "șA");
    ASSERT_EQ(in.key_events().size(), 1u);
    EXPECT_EQ(in.key_events()[0].key, Key::BACKSPACE);
    EXPECT_TRUE(in.is_mouse_down(MOUSE_LEFT));
    EXPECT_EQ(in.mouse_position(), glm::vec2(10.0f, 20.0f));
    ASSERT_EQ(in.touch_events().size(), 1u) << "a finger at NaN is dropped";
    in.begin_frame();
    EXPECT_TRUE(in.typed_text().empty());
    EXPECT_TRUE(in.key_events().empty());
    EXPECT_TRUE(in.touch_events().empty());
    EXPECT_TRUE(in.is_mouse_down(MOUSE_LEFT)) << "held state outlives the frame";
    EXPECT_TRUE(in.is_key_down(Key::BACKSPACE));
}

TEST_F(InputTest, OversizedTypedTextIsCutOff) {
    in.begin_frame();
    const std::string flood(1000, 'x');
    // An event of 1000 bytes adds nothing, not even its beginning, and the short one after it is
    // still taken.
    in.text_input(flood);
    in.text_input("ok");
    EXPECT_EQ(in.typed_text(), "ok");
}

TEST(InputKeys, LettersBindByWhatTheyType) {
    EXPECT_EQ(key_for_letter('M'), key_for_letter('m'));
    // A letter's key has the code of its lowercase character, so named keys such as CONTROL need
    // values apart from these.
    EXPECT_EQ(static_cast<uint32_t>(key_for_letter('z')), static_cast<uint32_t>('z'));
    EXPECT_NE(key_for_letter('z'), Key::CONTROL);
}
