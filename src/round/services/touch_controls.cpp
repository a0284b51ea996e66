/*
 * Gives each accepted finger a role and turns it into input actions. A landing finger takes a free
 * button if it hits one; otherwise the tap is announced, and the finger may become the free finger
 * outside a round or the stick inside one. down, drag and up act at once where they can, while
 * frame() completes what needs time: pulses, the delayed press of pills and late releases. The
 * counter _frame ties these together and advances at the end of frame().
 */
#include "round/services/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace {

// Columns of the button table. dx is measured from the left or right edge after the margin is
// taken off, while y is absolute: on an 853-wide canvas with a right margin of 40, a dx of 74 puts
// the centre at 739.
struct ButtonRow {
    std::string_view label;
    std::string_view action;
    float radius;  // 0: a pill
    glm::vec3 color;
    bool game;
    bool from_right;  // x counts back from the right edge
    float dx;
    float y;
};

constexpr std::array<ButtonRow, 6> BUTTON_ROWS = {{
    {"SARI", "jump", 40.0f, {0.3f, 0.85f, 0.35f}, true, true, 74.0f, 366.0f},
    {"PLONJON", "dive", 32.0f, {0.95f, 0.35f, 0.3f}, true, true, 168.0f, 404.0f},
    {"IMPINGE", "push", 32.0f, {1.0f, 0.8f, 0.2f}, true, true, 150.0f, 302.0f},
    {"JOS", "crouch", 30.0f, {0.55f, 0.45f, 0.95f}, true, true, 236.0f, 346.0f},
    {"MENIU", "menu", 0.0f, {0.45f, 0.5f, 0.7f}, false, false, 64.0f, 34.0f},
    {"START", "restart", 0.0f, {0.45f, 0.5f, 0.7f}, false, true, 64.0f, 34.0f},
}};

constexpr glm::vec2 STICK_HOME{96.0f, 380.0f};

bool finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// Buttons share their index with BUTTON_ROWS, and layout() depends on it. The touch circle is
// larger than the drawn one: radius 40 accepts touches up to 50 away.
TouchControls::TouchControls(Input& input) : _input(input) {
    for (size_t i = 0; i < _buttons.size(); ++i) {
        const ButtonRow& row = BUTTON_ROWS[i];
        TouchButton& b = _buttons[i];
        b.label = row.label;
        b.action = row.action;
        b.radius = row.radius;
        b.color = row.color;
        b.game = row.game;
        b.hit_radius = row.radius * HIT_FACTOR;
    }
    layout(640.0f, glm::vec2(0.0f));
}

void TouchControls::layout(float width, glm::vec2 margins) {
    _width = std::isfinite(width) && width > 0.0f ? width : 640.0f;
    _margins = finite(margins) ? glm::max(margins, glm::vec2(0.0f)) : glm::vec2(0.0f);
    const float l = _margins.x;
    const float r = _width - _margins.y;
    for (size_t i = 0; i < _buttons.size(); ++i) {
        const ButtonRow& row = BUTTON_ROWS[i];
        _buttons[i].centre = {row.from_right ? r - row.dx : l + row.dx, row.y};
    }
    _stick_home = {l + STICK_HOME.x, STICK_HOME.y};
    // A stick in use stays under its finger; it goes to the new home when released.
    if (_stick_finger < 0) {
        _stick_centre = _stick_home;
        _knob = _stick_home;
    }
}

bool TouchControls::_hits(const TouchButton& b, glm::vec2 p) const {
    if (b.radius > 0.0f) return glm::length(p - b.centre) <= b.hit_radius;
    // A pill accepts touches beyond its drawn edge: 56 + 18 = 74 units to either side of the
    // centre and 21 + 18 = 39 up or down.
    const glm::vec2 half = glm::vec2(PILL_W, PILL_H) * 0.5f + PILL_GROW;
    return std::abs(p.x - b.centre.x) <= half.x && std::abs(p.y - b.centre.y) <= half.y;
}

void TouchControls::_press(TouchButton& b) {
    _input.press(b.action);
    b.press_frame = _frame;
}

void TouchControls::_release_later(std::string_view action, uint64_t at) {
    // With the queue full the action is released at once, since dropping the entry would leave it
    // pressed.
    if (_late.size() >= MAX_PENDING) {
        _input.release(action);
        return;
    }
    _late.emplace_back(action, at);
}

void TouchControls::down(int finger, glm::vec2 p) {
    if (finger < 0 || !finite(p)) return;
    for (TouchButton& b : _buttons) {
        // A button already held is passed over, so a second finger on it falls through and counts
        // as a tap beside the buttons.
        if (!is_shown(b) || b.finger >= 0 || !_hits(b, p)) continue;
        b.finger = finger;
        if (b.game) {
            _press(b);
        } else {
            // Pills are not pressed here; frame() does it one frame later.
            b.deferred = true;
            b.down_frame = _frame;
            b.early_lift = false;
        }
        return;
    }
    if (_hooks.tapped) _hooks.tapped(p);
    if (!_in_game) {
        _free_finger = finger;
        _free_from = p;
        _free_moved = false;
        return;
    }
    if (_stick_finger < 0 && p.x < _width / 2.0f && p.y > STICK_TOP) {
        _stick_finger = finger;
        _stick_centre = p;
        _knob = p;
    }
}

void TouchControls::drag(int finger, glm::vec2 q, glm::vec2 rel) {
    // Negative fingers are refused because -1 marks an unused role and would match it.
    if (finger < 0 || !finite(q) || !finite(rel)) return;
    if (finger == _free_finger) {
        if (glm::length(q - _free_from) > MOVED) _free_moved = true;
        if (_hooks.dragged) _hooks.dragged(rel);
    }
    if (finger == _stick_finger) {
        glm::vec2 d = q - _stick_centre;
        const float len = glm::length(d);
        // The knob stops at the rim. A drag of 100 to the right is cut to 62 and gives full
        // strength; one of 31 gives 0.5.
        if (len > STICK_R) d *= STICK_R / len;
        _knob = _stick_centre + d;
        _stick_to(d / STICK_R);
    }
}

void TouchControls::_stick_to(glm::vec2 v) {
    // Same order as DIRECTIONS, with y growing downwards. For v = (0.5, -0.1) the shares are -0.5,
    // 0.5, 0.1 and -0.1, so move_right is pressed at 0.5 and the other three, not above DEAD, are
    // released.
    const std::array<float, 4> shares = {-v.x, v.x, -v.y, v.y};
    for (size_t i = 0; i < DIRECTIONS.size(); ++i) {
        if (shares[i] > DEAD) {
            _input.press(DIRECTIONS[i], std::clamp(shares[i], 0.0f, 1.0f));
        } else {
            _input.release(DIRECTIONS[i]);
        }
    }
}

void TouchControls::_release_stick() {
    for (std::string_view a : DIRECTIONS) _input.release(a);
    _stick_finger = -1;
    _stick_centre = _stick_home;
    _knob = _stick_home;
}

// A position that is not finite doesn't stop the lift, or the action would stay pressed; the free
// finger then reports its landing point instead.
void TouchControls::up(int finger, glm::vec2 p) {
    if (finger < 0) return;
    for (TouchButton& b : _buttons) {
        if (b.finger != finger) continue;
        b.finger = -1;
        if (b.deferred) {
            b.early_lift = true;
        } else if (_frame < b.press_frame + MIN_FRAMES) {
            // A button pressed in frame 10 and lifted in 10 or 11 is released by frame() in 12, so
            // the press lasts through two frames.
            _release_later(b.action, b.press_frame + MIN_FRAMES);
        } else {
            _input.release(b.action);
        }
    }
    if (finger == _free_finger) {
        _free_finger = -1;
        if (_hooks.released) _hooks.released(finite(p) ? p : _free_from, _free_moved);
    }
    if (finger == _stick_finger) _release_stick();
}

void TouchControls::pulse(std::string_view action) {
    if (action.empty() || _pulses.size() >= MAX_PENDING) return;
    // The name is copied because the caller's text may not outlive the pulse.
    _pulses.emplace_back(std::string(action), PULSE_FRAMES);
}

void TouchControls::frame(bool in_game) {
    // Walking backwards lets entries be erased without skipping others. A pulse is pressed in its
    // first update, held through two more and released in the fourth.
    for (size_t k = _pulses.size(); k-- > 0;) {
        auto& [action, left] = _pulses[k];
        if (left == PULSE_FRAMES) _input.press(action);
        --left;
        if (left < 0) {
            _input.release(action);
            _pulses.erase(_pulses.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    for (TouchButton& b : _buttons) {
        // A pill touched in frame 10 is pressed in 11. If the finger has already gone by then, the
        // release is set for 13.
        if (!b.deferred || _frame <= b.down_frame) continue;
        b.deferred = false;
        _press(b);
        if (b.early_lift) {
            b.early_lift = false;
            _release_later(b.action, b.press_frame + MIN_FRAMES);
        }
    }
    for (size_t k = _late.size(); k-- > 0;) {
        if (_late[k].second > _frame) continue;
        _input.release(_late[k].first);
        _late.erase(_late.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (in_game != _in_game) {
        _in_game = in_game;
        if (!in_game) _leave_round();
    }
    ++_frame;
}

// Lets go of what was held when the round ended. The fingers are forgotten too, so lifting them
// later does nothing here; pills keep theirs.
void TouchControls::_leave_round() {
    for (TouchButton& b : _buttons) {
        if (!b.game) continue;
        if (b.finger >= 0) _input.release(b.action);
        b.finger = -1;
    }
    if (_stick_finger >= 0) _release_stick();
}
