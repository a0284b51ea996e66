// The bubble screen's pointer input: mouse, the touch sling, presses on the HUD, and aiming.
#include <cmath>

#include "bubble/bubble.h"
#include "bubble/bubble_aim.h"
#include "bubble/bubble_hud.h"
#include "bubble/bubble_menus.h"
#include "bubble/bubble_scene.h"
#include "bubble/top_board.h"
#include "engine/input/input.h"
#include "engine/render/camera3d.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_item.h"
#include "engine/render/mesh_instance.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/panel.h"

namespace {

// Distances in canvas units, measured from the projected cannon and next ball.
constexpr float CANCEL_NEAR_CANNON = 30.0f;
constexpr float NEXT_NEAR_PORTRAIT = 54.0f;
constexpr float NEXT_NEAR_LANDSCAPE = 34.0f;

}  // namespace

void Bubble::_read_mouse() {
    if (_svc.touch && _svc.touch->enabled()) return;
    const Input& in = _svc.input;
    // Window pixels to canvas units.
    auto to_canvas = [this](glm::vec2 p) {
        // Without a renderer there is no view to undo, and the position passes unchanged.
        // Otherwise, with origin (100, 0) and scale 2, window pixel (300, 200) becomes (100, 100);
        // the lower bound on the scale prevents a division by zero.
        if (!_svc.renderer) return p;
        const CanvasView v = _svc.renderer->canvas_view();
        return (p - glm::vec2(v.origin)) / std::max(v.scale, 1e-6f);
    };
    const glm::vec2 pos = in.mouse_position();
    if (pos != _last_mouse) {
        // While the stored x is negative the new position is only remembered, so the first reading
        // does not move the aim.
        if (_last_mouse.x >= 0.0f) mouse_motion(to_canvas(pos));
        _last_mouse = pos;
    }
    for (const MouseButtonEvent& e : in.mouse_events()) {
        // Presses use the position stored in the event, since the mouse may have moved on within
        // the frame. Releases are ignored.
        if (e.pressed) mouse_button(e.button, to_canvas(e.pos));
    }
}

void Bubble::mouse_motion(glm::vec2 pos) {
    if (_svc.touch && _svc.touch->enabled()) return;
    if (_top->is_open() || _menus->is_open()) return;
    if (_game->state == BubbleState::PLAY) _aim_at(pos);
}

void Bubble::mouse_button(int button, glm::vec2 pos) {
    if (_svc.touch && _svc.touch->enabled()) return;
    const auto sound = [this](std::string_view name) { _sound(name); };
    // The top board comes before the menu, and the menu before the game; an open one swallows the
    // press even when it hits nothing. The press itself may close the board, hence the second
    // is_open() test.
    if (_top->is_open()) {
        if (button == MOUSE_LEFT) {
            _top->press(pos, sound);
            if (!_top->is_open()) _close_top();
        }
        return;
    }
    if (_menus->is_open()) {
        if (button == MOUSE_LEFT) {
            if (const auto id = _menus->press(pos, sound)) _menu_pick(*id);
        }
        return;
    }
    if (_game->state != BubbleState::PLAY) return;
    if (button == MOUSE_RIGHT) {
        _game->_swap();
    } else if (button == MOUSE_LEFT) {
        // Slots and the next ball must be tried before covers(), because a slot lies on the
        // columns and would otherwise lose its press.
        if (_hud_press(pos)) return;
        if (_hud->covers(pos)) return;  // the rest of a panel takes the press
        _aim_at(pos);
        _game->fire();
    }
}

void Bubble::_on_tap(glm::vec2 pos) {
    const auto sound = [this](std::string_view name) { _sound(name); };
    if (_top->is_open()) {
        _top->press(pos, sound);
        if (!_top->is_open()) _close_top();
        return;
    }
    if (_menus->is_open()) {
        if (const auto id = _menus->press(pos, sound)) _menu_pick(*id);
        return;
    }
    if (_game->state != BubbleState::PLAY) return;
    if (_hud_press(pos)) return;
    // Only a tap that reaches the playing field starts the sling. One used by the board, a menu or
    // the HUD sets no pointer, so the drag and release after it do nothing.
    _pointer = pos;
    _aim_at(pos, true);
}

void Bubble::_on_drag(glm::vec2 rel) {
    // One NaN or infinite step would stay in the running sum and spoil each later aim.
    if (!_pointer || !std::isfinite(rel.x) || !std::isfinite(rel.y)) return;
    *_pointer += rel;
    _aim_at(*_pointer, true);
}

void Bubble::_on_release(glm::vec2 pos, bool /*moved*/) {
    if (!_pointer) return;
    // Cleared before the early returns below, so a release without a camera or a cancelled one
    // still ends the sling.
    _pointer.reset();
    const Camera3D* cam = _scene->camera();
    if (!cam) return;
    const glm::vec2 cannon = BubbleAim::project(*cam, canvas_size(), CANNON);
    // Letting go within 30 units of the cannon cancels the shot, but the aim keeps the value of
    // the last drag.
    if (glm::distance(pos, cannon) < CANCEL_NEAR_CANNON) return;
    _aim_at(pos, true);
    _game->fire();
}

void Bubble::_aim_at(glm::vec2 screen_pos, bool sling) {
    const Camera3D* cam = _scene->camera();
    if (!cam) return;
    // When no aim comes back the old one stays, and a following fire() uses it.
    if (const auto a = BubbleAim::aim_at(*cam, canvas_size(), screen_pos, sling)) _game->aim = *a;
}

// Returns true when the press was used up, which stops the callers from aiming or firing with it.
bool Bubble::_hud_press(glm::vec2 pos) {
    for (const BubbleHud::Slot& s : _hud->slots()) {
        if (!CanvasItem::hit(s.panel.get(), pos)) continue;
        _game->_select_power(s.kind);
        return true;
    }
    const Camera3D* cam = _scene->camera();
    if (!cam) return false;
    const glm::vec2 next = BubbleAim::project(*cam, canvas_size(), NEXT_POS);
    // A press 40 units from the next ball swaps in portrait (limit 54) but not in landscape (limit
    // 34).
    if (glm::distance(pos, next) < (_portrait ? NEXT_NEAR_PORTRAIT : NEXT_NEAR_LANDSCAPE)) {
        _game->_swap();
        return true;
    }
    return false;
}
