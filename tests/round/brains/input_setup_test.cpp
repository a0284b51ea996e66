/*
 * Checks the action map that setup_input_map puts into an Input, working through events sent to
 * that Input and queries on it. Each test makes its own Input, so no held key or connected pad
 * carries over from one test to the next. The key and button tests walk tables and send a press
 * and a release per row, which leaves the action up before another row tries it again. The stick
 * test feeds raw axis values and reads the strength of the actions on both sides.
 */
#include "round/brains/input_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/input/input.h"

namespace {

constexpr std::string_view ACTIONS[] = {"menu", "move_left", "move_right", "move_fwd", "move_back", "jump",
                                        "dive", "crouch", "push", "restart", "quit"};

TEST(InputSetup, MakesElevenActionsOnce) {
    Input input;
    setup_input_map(input);
    for (std::string_view a : ACTIONS) {
        SCOPED_TRACE(std::string(a));
        EXPECT_TRUE(input.has_action(a));
    }
    // The id is kept to show that a second call leaves the existing action in place instead of
    // making it anew under another id.
    const Input::ActionId jump = input.action("jump");
    setup_input_map(input);
    EXPECT_EQ(input.action("jump"), jump);
    // A second call binds nothing twice: one release undoes one press.
    input.key_event(Key::SPACE, true);
    input.key_event(Key::SPACE, false);
    EXPECT_FALSE(input.is_pressed("jump"));
}

struct KeyCase {
    Key key;
    std::string_view action;
};

TEST(InputSetup, KeysDriveTheirActions) {
    // An action may have more than one key, such as X and SHIFT for dive, and each key has to
    // drive it alone.
    const KeyCase cases[] = {
        {Key::BACKSPACE, "menu"}, {key_for_letter('m'), "menu"},    {key_for_letter('a'), "move_left"},
        {Key::LEFT, "move_left"}, {key_for_letter('d'), "move_right"}, {Key::RIGHT, "move_right"},
        {key_for_letter('w'), "move_fwd"}, {Key::UP, "move_fwd"},   {key_for_letter('s'), "move_back"},
        {Key::DOWN, "move_back"}, {Key::SPACE, "jump"},             {key_for_letter('x'), "dive"},
        {Key::SHIFT, "dive"},     {key_for_letter('z'), "crouch"},  {Key::CONTROL, "crouch"},
        {key_for_letter('c'), "push"}, {key_for_letter('e'), "push"}, {key_for_letter('r'), "restart"},
        {Key::ENTER, "restart"},  {Key::ESCAPE, "quit"},
    };
    Input input;
    setup_input_map(input);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.action));
        input.key_event(c.key, true);
        EXPECT_TRUE(input.is_pressed(c.action));
        EXPECT_FLOAT_EQ(input.strength(c.action), 1.0f);
        input.key_event(c.key, false);
        EXPECT_FALSE(input.is_pressed(c.action));
    }
}

struct ButtonCase {
    PadButton button;
    std::string_view action;
};

TEST(InputSetup, PadButtonsDriveTheirActions) {
    const ButtonCase cases[] = {
        {PadButton::SELECT, "menu"},  {PadButton::DPAD_LEFT, "move_left"}, {PadButton::DPAD_RIGHT, "move_right"},
        {PadButton::DPAD_UP, "move_fwd"}, {PadButton::DPAD_DOWN, "move_back"}, {PadButton::A, "jump"},
        {PadButton::B, "dive"},       {PadButton::X, "crouch"},            {PadButton::L1, "crouch"},
        {PadButton::Y, "push"},       {PadButton::R1, "push"},             {PadButton::START, "restart"},
    };
    Input input;
    setup_input_map(input);
    // The pad is announced as device 0 before its buttons are sent, and the events below use the
    // same number.
    input.pad_connected(0, "pad");
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.action));
        input.pad_button_event(0, c.button, true);
        EXPECT_TRUE(input.is_pressed(c.action));
        input.pad_button_event(0, c.button, false);
        EXPECT_FALSE(input.is_pressed(c.action));
    }
}

TEST(InputSetup, StickHasDeadZoneOfPointThree) {
    Input input;
    setup_input_map(input);
    input.pad_connected(0, "pad");
    input.pad_axis_event(0, PadAxis::LEFT_X, 0.25f);
    EXPECT_FLOAT_EQ(input.strength("move_right"), 0.0f);
    input.pad_axis_event(0, PadAxis::LEFT_X, 0.6f);
    // Beyond the dead zone the value passes unscaled: 0.6 stays 0.6 and does not become (0.6 -
    // 0.3) / 0.7 = 0.43.
    EXPECT_NEAR(input.strength("move_right"), 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(input.strength("move_left"), 0.0f);
    // Negative LEFT_Y means forward, so -0.8 gives move_fwd a strength of 0.8.
    input.pad_axis_event(0, PadAxis::LEFT_Y, -0.8f);
    EXPECT_NEAR(input.strength("move_fwd"), 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(input.strength("move_back"), 0.0f);
}

}  // namespace
