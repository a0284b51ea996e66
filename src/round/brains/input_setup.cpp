/*
 * Fills the input map from one constant table, a row per action, so a binding is changed in the
 * table and not in the code that walks it.
 */
#include "round/brains/input_setup.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "engine/input/input.h"

namespace {

constexpr float DEAD_ZONE = 0.3f;
// Real directions are -1 and 1, which leaves 0 free to mean none.
constexpr int NO_AXIS = 0;

// The arrays have a fixed size, so spare slots need a filler: Key::NONE is skipped when binding,
// and `button_count` cuts off the spare buttons.
struct ActionRow {
    std::string_view name;
    std::array<Key, 2> keys;
    std::array<PadButton, 2> buttons;
    int button_count;  // slots past the count are unused
    PadAxis axis;
    int axis_dir;  // NO_AXIS when the stick does not drive it
};

constexpr Key letter(char c) { return key_for_letter(static_cast<char32_t>(c)); }

// The "quit" row names PadButton::A but has a count of 0, so no pad button quits. Opposite moves
// share an axis with opposite signs.
constexpr std::array<ActionRow, 11> ACTIONS = {{
    {"menu", {Key::BACKSPACE, letter('m')}, {PadButton::SELECT, PadButton::SELECT}, 1, PadAxis::LEFT_X, NO_AXIS},
    {"move_left", {letter('a'), Key::LEFT}, {PadButton::DPAD_LEFT, PadButton::DPAD_LEFT}, 1, PadAxis::LEFT_X, -1},
    {"move_right", {letter('d'), Key::RIGHT}, {PadButton::DPAD_RIGHT, PadButton::DPAD_RIGHT}, 1, PadAxis::LEFT_X, 1},
    {"move_fwd", {letter('w'), Key::UP}, {PadButton::DPAD_UP, PadButton::DPAD_UP}, 1, PadAxis::LEFT_Y, -1},
    {"move_back", {letter('s'), Key::DOWN}, {PadButton::DPAD_DOWN, PadButton::DPAD_DOWN}, 1, PadAxis::LEFT_Y, 1},
    {"jump", {Key::SPACE, Key::NONE}, {PadButton::A, PadButton::A}, 1, PadAxis::LEFT_X, NO_AXIS},
    {"dive", {letter('x'), Key::SHIFT}, {PadButton::B, PadButton::B}, 1, PadAxis::LEFT_X, NO_AXIS},
    {"crouch", {letter('z'), Key::CONTROL}, {PadButton::X, PadButton::L1}, 2, PadAxis::LEFT_X, NO_AXIS},
    {"push", {letter('c'), letter('e')}, {PadButton::Y, PadButton::R1}, 2, PadAxis::LEFT_X, NO_AXIS},
    {"restart", {letter('r'), Key::ENTER}, {PadButton::START, PadButton::START}, 1, PadAxis::LEFT_X, NO_AXIS},
    {"quit", {Key::ESCAPE, Key::NONE}, {PadButton::A, PadButton::A}, 0, PadAxis::LEFT_X, NO_AXIS},
}};

}  // namespace

void setup_input_map(Input& input) {
    // One action stands for the whole table: if other code added "menu" first, the remaining ten
    // would not be made.
    if (input.has_action("menu")) return;
    for (const ActionRow& row : ACTIONS) {
        const Input::ActionId id = input.add_action(row.name, DEAD_ZONE);
        for (Key k : row.keys) {
            if (k != Key::NONE) input.bind_key(id, k);
        }
        for (int i = 0; i < row.button_count; ++i) input.bind_pad_button(id, row.buttons[static_cast<size_t>(i)]);
        if (row.axis_dir != NO_AXIS) input.bind_pad_axis(id, row.axis, row.axis_dir);
    }
}
