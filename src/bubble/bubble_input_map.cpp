/*
 * Registers a fixed table of named actions, binds keys and pad buttons to each, then adds the left
 * stick to the four moves. The test on "menu" comes first, so a second call adds no double
 * bindings.
 */
#include "bubble/bubble_input_map.h"

#include <initializer_list>

#include "engine/input/input.h"

namespace {

constexpr float DEAD_ZONE = 0.3f;

// The initializer lists only refer to their elements, so a Binding must not outlive the table it
// is written in.
struct Binding {
    const char* action;
    std::initializer_list<Key> keys;
    std::initializer_list<PadButton> buttons;
};

}  // namespace

void ensure_bubble_actions(Input& input) {
    if (input.has_action("menu")) return;
    const Binding table[] = {
        {"menu", {Key::BACKSPACE, key_for_letter('m')}, {PadButton::SELECT}},
        {"move_left", {key_for_letter('a'), Key::LEFT}, {PadButton::DPAD_LEFT}},
        {"move_right", {key_for_letter('d'), Key::RIGHT}, {PadButton::DPAD_RIGHT}},
        {"move_fwd", {key_for_letter('w'), Key::UP}, {PadButton::DPAD_UP}},
        {"move_back", {key_for_letter('s'), Key::DOWN}, {PadButton::DPAD_DOWN}},
        {"jump", {Key::SPACE}, {PadButton::A}},
        {"dive", {key_for_letter('x'), Key::SHIFT}, {PadButton::B}},
        {"crouch", {key_for_letter('z'), Key::CONTROL}, {PadButton::X, PadButton::L1}},
        {"push", {key_for_letter('c'), key_for_letter('e')}, {PadButton::Y, PadButton::R1}},
        {"restart", {key_for_letter('r'), Key::ENTER}, {PadButton::START}},
        {"quit", {Key::ESCAPE}, {}},
    };
    for (const Binding& b : table) {
        // Every action gets the same dead zone.
        const Input::ActionId id = input.add_action(b.action, DEAD_ZONE);
        for (const Key k : b.keys) input.bind_key(id, k);
        for (const PadButton p : b.buttons) input.bind_pad_button(id, p);
    }
    // These lines look the actions up by name, so they must follow the loop and match the table's
    // spelling. The sign picks the half of the axis: -1 on LEFT_X moves left, 1 moves right.
    input.bind_pad_axis(input.action("move_left"), PadAxis::LEFT_X, -1);
    input.bind_pad_axis(input.action("move_right"), PadAxis::LEFT_X, 1);
    input.bind_pad_axis(input.action("move_fwd"), PadAxis::LEFT_Y, -1);
    input.bind_pad_axis(input.action("move_back"), PadAxis::LEFT_Y, 1);
}
