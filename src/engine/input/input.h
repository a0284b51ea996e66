#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_codes.h"
#include "engine/input/input_events.h"

// The action map and the state of keys, pads, mouse and touch. Device events come from the event
// pump (or tests); presses by program come from the touch layer and tests. "Just pressed" holds
// for the frame of the press; "pressed in step" holds for the first physics step after the press,
// however many frames or steps fall between.
class Input {
public:
    using ActionId = int;
    static constexpr ActionId NO_ACTION = -1;
    static constexpr int MAX_PADS = 8;

    // Returns the existing action when the name is taken.
    ActionId add_action(std::string_view name, float dead_zone = 0.5f);
    bool has_action(std::string_view name) const { return action(name) != NO_ACTION; }
    ActionId action(std::string_view name) const;
    void bind_key(ActionId id, Key key);
    void bind_pad_button(ActionId id, PadButton button);
    // `direction` −1 or +1: the action follows the axis pushed that way past the dead zone.
    void bind_pad_axis(ActionId id, PadAxis axis, int direction);

    bool is_pressed(std::string_view name) const { return is_pressed(action(name)); }
    bool is_just_pressed(std::string_view name) const { return is_just_pressed(action(name)); }
    bool is_just_released(std::string_view name) const { return is_just_released(action(name)); }
    bool is_pressed_in_step(std::string_view name) const { return is_pressed_in_step(action(name)); }
    float strength(std::string_view name) const { return strength(action(name)); }
    bool is_pressed(ActionId id) const;
    bool is_just_pressed(ActionId id) const;
    bool is_just_released(ActionId id) const;
    bool is_pressed_in_step(ActionId id) const;
    float strength(ActionId id) const;

    // By program: held until `release`, beside whatever devices hold the action.
    void press(std::string_view name, float strength = 1.0f) { press(action(name), strength); }
    void release(std::string_view name) { release(action(name)); }
    void press(ActionId id, float strength = 1.0f);
    void release(ActionId id);

    // Loop hooks: before the frame's events; before and after each physics step.
    void begin_frame();
    void begin_physics_step();
    void end_physics_step();

    void key_event(Key key, bool pressed, bool repeat = false);
    void text_input(std::string_view utf8);
    void pad_connected(int pad, std::string name);
    void pad_disconnected(int pad);
    void pad_button_event(int pad, PadButton button, bool pressed);
    void pad_axis_event(int pad, PadAxis axis, float value);
    void mouse_motion(glm::vec2 pos) { _mouse_pos = pos; }
    void mouse_button_event(int button, bool pressed, glm::vec2 pos);
    void touch_event(const TouchEvent& event);

    // This frame's events, in order.
    std::span<const KeyEvent> key_events() const { return _key_events; }
    const std::string& typed_text() const { return _typed; }
    std::span<const MouseButtonEvent> mouse_events() const { return _mouse_events; }
    std::span<const TouchEvent> touch_events() const { return _touch_events; }

    bool is_key_down(Key key) const;
    glm::vec2 mouse_position() const { return _mouse_pos; }
    bool is_mouse_down(int button) const;
    std::span<const PadInfo> pads() const { return _pad_infos; }
    bool has_pad() const { return !_pad_infos.empty(); }

    glm::ivec2 window_size() const { return _window_size; }
    void set_window_size(glm::ivec2 size) { _window_size = size; }
    const SafeArea& safe_area() const { return _safe_area; }
    void set_safe_area(const SafeArea& area) { _safe_area = area; }
    bool has_touch_screen() const { return _touch_screen; }
    void set_touch_screen(bool present) { _touch_screen = present; }

private:
    struct Action {
        std::string name;
        float dead_zone = 0.5f;
        int held_digital = 0;  // bound keys and pad buttons now down
        float axis_strength = 0.0f;
        bool program_held = false;
        float program_strength = 0.0f;
        bool pressed = false;
        float strength = 0.0f;
        bool just_pressed = false;
        bool just_released = false;
        bool latch = false;  // a press not yet seen by a physics step
        bool step_pressed = false;
    };
    struct AxisBinding {
        PadAxis axis;
        int direction;
        ActionId action;
    };
    struct Pad {
        int id = -1;
        uint32_t buttons = 0;
        std::array<float, PAD_AXIS_COUNT> axes{};
    };

    const Action* _get(ActionId id) const;
    void _refresh(Action& a);
    void _digital(ActionId id, int delta);
    void _refresh_axes(ActionId id);
    Pad* _pad(int id);

    std::vector<Action> _actions;
    std::vector<std::pair<Key, ActionId>> _key_bindings;
    std::vector<std::pair<PadButton, ActionId>> _button_bindings;
    std::vector<AxisBinding> _axis_bindings;
    std::vector<Key> _keys_down;
    std::array<Pad, MAX_PADS> _pads;
    std::vector<PadInfo> _pad_infos;
    std::vector<KeyEvent> _key_events;
    std::string _typed;
    std::vector<MouseButtonEvent> _mouse_events;
    std::vector<TouchEvent> _touch_events;
    glm::vec2 _mouse_pos{0.0f};
    uint32_t _mouse_buttons = 0;
    glm::ivec2 _window_size{0};
    SafeArea _safe_area;
    bool _touch_screen = false;
};
