/*
 * Turns device events and presses by program into the state of named actions. Each source keeps
 * its own share in the action (a count of held keys and buttons, an axis strength, a program
 * hold), and _refresh merges the shares and notes the edges. Edges last until the next
 * begin_frame, while a latch carries a press over to the next begin_physics_step. The caller
 * therefore runs begin_frame before feeding events and wraps each physics step in its begin and
 * end hooks. Ids that name no action are ignored or read as not pressed.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

namespace {

float clean_strength(float s) { return std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 0.0f; }

}  // namespace

Input::ActionId Input::add_action(std::string_view name, float dead_zone) {
    // A taken name keeps its first dead zone; the one passed now is ignored.
    if (const ActionId existing = action(name); existing != NO_ACTION) return existing;
    Action a;
    a.name = std::string(name);
    // Capped below 1 because _refresh_axes asks for a share strictly above the dead zone: at 1.0
    // even a fully pushed stick would never count.
    a.dead_zone = std::isfinite(dead_zone) ? std::clamp(dead_zone, 0.0f, 0.99f) : 0.5f;
    _actions.push_back(std::move(a));
    // An id is the index into _actions, and bindings store it, so the order of the actions must
    // not change.
    return static_cast<ActionId>(_actions.size() - 1);
}

Input::ActionId Input::action(std::string_view name) const {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_actions[i].name == name) return static_cast<ActionId>(i);
    }
    return NO_ACTION;
}

void Input::bind_key(ActionId id, Key key) {
    if (_get(id)) _key_bindings.emplace_back(key, id);
}

void Input::bind_pad_button(ActionId id, PadButton button) {
    const int b = static_cast<int>(button);
    if (_get(id) && b >= 0 && b < PAD_BUTTON_COUNT) _button_bindings.emplace_back(button, id);
}

void Input::bind_pad_axis(ActionId id, PadAxis axis, int direction) {
    const int index = static_cast<int>(axis);
    const bool known = index >= 0 && index < PAD_AXIS_COUNT;
    if (_get(id) && known && (direction == 1 || direction == -1)) _axis_bindings.push_back({axis, direction, id});
}

const Input::Action* Input::_get(ActionId id) const {
    return id >= 0 && static_cast<size_t>(id) < _actions.size() ? &_actions[id] : nullptr;
}

bool Input::is_pressed(ActionId id) const {
    const Action* a = _get(id);
    return a && a->pressed;
}

bool Input::is_just_pressed(ActionId id) const {
    const Action* a = _get(id);
    return a && a->just_pressed;
}

bool Input::is_just_released(ActionId id) const {
    const Action* a = _get(id);
    return a && a->just_released;
}

bool Input::is_pressed_in_step(ActionId id) const {
    const Action* a = _get(id);
    return a && a->step_pressed;
}

float Input::strength(ActionId id) const {
    const Action* a = _get(id);
    return a ? a->strength : 0.0f;
}

void Input::press(ActionId id, float strength) {
    if (!_get(id)) return;
    Action& a = _actions[id];
    // The hold is kept apart from the strength, so a press of strength 0 still counts as pressed.
    a.program_held = true;
    a.program_strength = clean_strength(strength);
    _refresh(a);
}

void Input::release(ActionId id) {
    if (!_get(id)) return;
    Action& a = _actions[id];
    a.program_held = false;
    a.program_strength = 0.0f;
    _refresh(a);
}

void Input::_refresh(Action& a) {
    const bool was = a.pressed;
    // Edges come from the merged state, not from one source: if a key and the program both hold
    // the action, letting go of one leaves it pressed and sets no just_released.
    a.pressed = a.held_digital > 0 || a.axis_strength > 0.0f || a.program_held;
    if (a.held_digital > 0) {
        a.strength = 1.0f;
    } else {
        a.strength = std::max(a.axis_strength, a.program_held ? a.program_strength : 0.0f);
    }
    if (a.pressed && !was) {
        a.just_pressed = true;
        // begin_frame leaves the latch alone, so a press in a frame without a physics step waits
        // for the next one. A tap released before that step is still seen.
        a.latch = true;
    } else if (!a.pressed && was) {
        a.just_released = true;
    }
}

void Input::begin_frame() {
    for (Action& a : _actions) {
        a.just_pressed = false;
        a.just_released = false;
    }
    _key_events.clear();
    _typed.clear();
    _mouse_events.clear();
    _touch_events.clear();
}

void Input::begin_physics_step() {
    for (Action& a : _actions) {
        // Hands the press to this step alone: a second step in the same frame finds the latch
        // empty.
        a.step_pressed = a.latch;
        a.latch = false;
    }
}

void Input::end_physics_step() {
    for (Action& a : _actions) a.step_pressed = false;
}

void Input::_digital(ActionId id, int delta) {
    Action& a = _actions[id];
    // Stops at zero because a key bound while it is already down sends a release that was never
    // counted as a press.
    a.held_digital = std::max(0, a.held_digital + delta);
    _refresh(a);
}

void Input::key_event(Key key, bool pressed, bool repeat) {
    if (key == Key::NONE) return;
    // Recorded before the held check, so readers of key_events also see repeats and stray ups.
    _key_events.push_back({key, pressed, repeat});
    const auto held = std::find(_keys_down.begin(), _keys_down.end(), key);
    // Repeats and stray ups (a key held before the window had focus) change no action.
    if (pressed == (held != _keys_down.end())) return;
    if (pressed) {
        _keys_down.push_back(key);
    } else {
        _keys_down.erase(held);
    }
    for (const auto& [bound, id] : _key_bindings) {
        if (bound == key) _digital(id, pressed ? 1 : -1);
    }
}

void Input::text_input(std::string_view utf8) {
    // A frame's text is short; a flood from a broken source is cut off.
    constexpr size_t MAX_TEXT = 256;
    // Text that does not fit is dropped whole, which never splits a UTF-8 character. With 250
    // bytes held, 8 more are refused but 6 still fit.
    if (_typed.size() + utf8.size() <= MAX_TEXT) _typed.append(utf8);
}

bool Input::is_key_down(Key key) const {
    return std::find(_keys_down.begin(), _keys_down.end(), key) != _keys_down.end();
}

Input::Pad* Input::_pad(int id) {
    // -1 marks a free slot, never a pad.
    if (id < 0) return nullptr;
    for (Pad& p : _pads) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

void Input::pad_connected(int pad, std::string name) {
    if (pad < 0 || _pad(pad)) return;
    const auto slot = std::find_if(_pads.begin(), _pads.end(), [](const Pad& p) { return p.id < 0; });
    // With every slot taken the pad is not recorded, and its later events find no slot and are
    // ignored.
    if (slot == _pads.end()) return;
    *slot = Pad{};
    slot->id = pad;
    _pad_infos.push_back({pad, std::move(name)});
}

void Input::pad_disconnected(int pad) {
    Pad* p = _pad(pad);
    if (!p) return;
    // Let go of whatever the pad held, so nothing stays stuck.
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
        if (p->buttons & (1u << b)) pad_button_event(pad, static_cast<PadButton>(b), false);
    }
    for (int axis = 0; axis < PAD_AXIS_COUNT; ++axis) pad_axis_event(pad, static_cast<PadAxis>(axis), 0.0f);
    // Freed only after the releases above, since those calls look the pad up by this id.
    p->id = -1;
    std::erase_if(_pad_infos, [pad](const PadInfo& info) { return info.id == pad; });
}

void Input::pad_button_event(int pad, PadButton button, bool pressed) {
    Pad* p = _pad(pad);
    const int b = static_cast<int>(button);
    if (!p || b < 0 || b >= PAD_BUTTON_COUNT) return;
    const uint32_t bit = 1u << b;
    // A state reported twice must not count twice, or held_digital would stay above zero after the
    // release.
    if (pressed == ((p->buttons & bit) != 0)) return;
    p->buttons = pressed ? (p->buttons | bit) : (p->buttons & ~bit);
    for (const auto& [bound, id] : _button_bindings) {
        if (bound == button) _digital(id, pressed ? 1 : -1);
    }
}

void Input::pad_axis_event(int pad, PadAxis axis, float value) {
    Pad* p = _pad(pad);
    const int index = static_cast<int>(axis);
    if (!p || index < 0 || index >= PAD_AXIS_COUNT) return;
    p->axes[index] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    for (const AxisBinding& binding : _axis_bindings) {
        if (binding.axis == axis) _refresh_axes(binding.action);
    }
}

// Rebuilds the strength from every connected pad and every axis bound to the action, so one stick
// returning to rest does not cancel another that is still pushed. The strongest share wins.
void Input::_refresh_axes(ActionId id) {
    Action& a = _actions[id];
    float best = 0.0f;
    for (const AxisBinding& binding : _axis_bindings) {
        if (binding.action != id) continue;
        for (const Pad& p : _pads) {
            if (p.id < 0) continue;
            const float share = p.axes[static_cast<int>(binding.axis)] * static_cast<float>(binding.direction);
            // The share is used as it is, not rescaled past the dead zone: with a dead zone of
            // 0.5, a push of 0.5 gives 0 and 0.6 gives 0.6. A push against the bound direction is
            // negative and never passes.
            if (share > a.dead_zone) best = std::max(best, share);
        }
    }
    a.axis_strength = best;
    _refresh(a);
}

void Input::mouse_button_event(int button, bool pressed, glm::vec2 pos) {
    // Keeps the shift below inside the 32-bit mask.
    if (button < 1 || button > 31) return;
    _mouse_pos = pos;
    const uint32_t bit = 1u << button;
    _mouse_buttons = pressed ? (_mouse_buttons | bit) : (_mouse_buttons & ~bit);
    _mouse_events.push_back({button, pressed, pos});
}

bool Input::is_mouse_down(int button) const {
    return button >= 1 && button <= 31 && (_mouse_buttons & (1u << button)) != 0;
}

void Input::touch_event(const TouchEvent& event) {
    if (event.finger < 0 || !std::isfinite(event.pos.x) || !std::isfinite(event.pos.y)) return;
    if (!std::isfinite(event.rel.x) || !std::isfinite(event.rel.y)) return;
    _touch_events.push_back(event);
}
