/*
 * Turns touch events into canvas units, feeds them to the finger logic in _controls and mirrors
 * the resulting state into panels. An enabled frame runs in a fixed order: a new layout if the
 * window changed, the events, the scripted taps, the control update, then drawing. Listeners hear
 * taps, drags and releases through hooks installed in the constructor. The nodes are built once,
 * on entering the tree; when the layer is disabled none are built and processing is switched off.
 * The scripted test drives the same controls as finger 0, then asks for a screenshot and quits.
 */
#include "round/services/touch.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/translator.h"
#include "round/brains/input_setup.h"
#include "switches/game_switches.h"

namespace {

constexpr float CANVAS_H = 480.0f;
constexpr float TOP_EXTRA = 128.0f;
constexpr double TAP_WAIT = 1.2;
constexpr double SHOT_WAIT = 1.5;
constexpr int DRAG_STEPS = 8;
constexpr float BASE_R = 70.0f;
constexpr float KNOB_R = 32.0f;
constexpr float PILL_CORNER = 17.0f;
constexpr float BORDER = 3.0f;
constexpr float FILL_ALPHA = 0.42f;
constexpr float HELD_ALPHA = 0.75f;
constexpr size_t LONG_LABEL = 5;

}  // namespace

// Member order matters here: enabled is declared before _svc, so it reads services before they are
// moved from, and _controls comes after _svc because it takes its input from there.
Touch::Touch(Services services)
    : Node("touch"),
      enabled(services.input.has_touch_screen() || GameSwitches::of(services.os).touch),
      _svc(std::move(services)),
      _controls(_svc.input) {
    TouchControls::Hooks hooks;
    // The hooks capture this, so the object has to stay at one address while _controls holds them.
    // They are installed even when the layer is disabled, so canvas_down, canvas_drag and
    // canvas_up still reach the listeners.
    hooks.tapped = [this](glm::vec2 p) {
        for (size_t i = 0; i < _tapped.size(); ++i) _tapped[i].fn(p);
    };
    hooks.dragged = [this](glm::vec2 rel) {
        for (size_t i = 0; i < _dragged.size(); ++i) _dragged[i].fn(rel);
    };
    hooks.released = [this](glm::vec2 p, bool moved) {
        for (size_t i = 0; i < _released.size(); ++i) _released[i].fn(p, moved);
    };
    _controls.set_hooks(std::move(hooks));
    if (!enabled) {
        if (GameSwitches::of(_svc.os).taps) zlog::warn("touch", "--taps= needs the touch controls (--touch or a touch screen)");
        set_processing(false);
        set_physics_processing(false);
    }
}

void Touch::enter_tree() {
    // Entering the tree again keeps the nodes that were already built.
    if (!enabled || _layer) return;
    setup_input_map(_svc.input);
    _build();
    // Layout comes before the first draw because _draw only copies positions out of _controls,
    // which until now holds the default ones for a 640-wide canvas.
    _layout();
    _draw();
    if (const auto& taps = GameSwitches::of(_svc.os).taps) {
        _taps = TapScript::parse(*taps);
        _tap_test_on = true;
        _tap_wait = TAP_WAIT;
    }
}

int Touch::connect_tapped(TapFn fn) {
    _tapped.push_back({_next_handle, std::move(fn)});
    return _next_handle++;
}

int Touch::connect_dragged(DragFn fn) {
    _dragged.push_back({_next_handle, std::move(fn)});
    return _next_handle++;
}

int Touch::connect_released(ReleaseFn fn) {
    _released.push_back({_next_handle, std::move(fn)});
    return _next_handle++;
}

// One counter numbers the listeners of all three lists, so searching each list removes at most one
// listener. An unknown handle changes nothing.
void Touch::disconnect(int handle) {
    // A listener may leave from inside a notification: the loops above index afresh each time.
    std::erase_if(_tapped, [handle](const auto& l) { return l.handle == handle; });
    std::erase_if(_dragged, [handle](const auto& l) { return l.handle == handle; });
    std::erase_if(_released, [handle](const auto& l) { return l.handle == handle; });
}

void Touch::pulse(std::string_view action) {
    if (enabled) _controls.pulse(action);
}

// Returns the left and right insets in canvas units, or zero when the window or the safe area has
// no size. For a 2400x1080 window with the area at x 90 and 2220 wide, the scale is 480/1080, so
// the left inset is 90 pixels or 40 units, and the right one is 2400 - 2310 = 90 pixels, also 40
// units.
glm::vec2 Touch::safe_margins() const {
    const glm::ivec2 window = _svc.input.window_size();
    const SafeArea& area = _svc.input.safe_area();
    if (window.x <= 0 || window.y <= 0 || area.w <= 0.0f) return glm::vec2(0.0f);
    const float k = CANVAS_H / static_cast<float>(window.y);
    const float left = std::max(0.0f, area.x) * k;
    const float right = std::max(0.0f, static_cast<float>(window.x) - (area.x + area.w)) * k;
    return {left, right};
}

// Takes the larger side inset and adds TOP_EXTRA: insets of 40 and 0 give 168.
float Touch::top_reserved() const {
    const glm::vec2 m = safe_margins();
    return std::max(m.x, m.y) + TOP_EXTRA;
}

bool Touch::hit(const CanvasItem* c, glm::vec2 pos) { return CanvasItem::hit(c, pos); }

glm::vec2 Touch::_layer_offset(const CanvasItem* c) { return c ? c->layer_offset() : glm::vec2(0.0f); }

// Canvas height is fixed at 480 units, so the window height alone sets the scale: 1080 pixels give
// about 0.444 units per pixel. A window without height gives 1, which avoids dividing by zero.
float Touch::_canvas_scale() const {
    const glm::ivec2 window = _svc.input.window_size();
    return window.y > 0 ? CANVAS_H / static_cast<float>(window.y) : 1.0f;
}

// The width follows the window's shape but never drops under 640: 1920x1080 gives about 853,
// 1024x768 exactly 640.
float Touch::_canvas_width() const {
    const glm::ivec2 window = _svc.input.window_size();
    if (window.x <= 0 || window.y <= 0) return 640.0f;
    return std::max(640.0f, static_cast<float>(window.x) * _canvas_scale());
}

// Creates the stick first and then one panel with a label per button. _drawn[i] belongs to
// buttons()[i], and _draw relies on that shared index.
void Touch::_build() {
    _layer = make_child<CanvasLayer>(TOUCH_LAYER, "touch_layer");
    _layer->set_full_width(true);
    _base = _layer->make_child<Panel>("stick_base");
    _base->make_circle(BASE_R);
    _base->set_fill_color({0.05f, 0.08f, 0.2f, 0.3f});
    _base->set_border_color({1.0f, 1.0f, 1.0f, 0.6f});
    _base->set_border_width(BORDER);
    _knob = _layer->make_child<Panel>("stick_knob");
    _knob->make_circle(KNOB_R);
    _knob->set_fill_color({1.0f, 1.0f, 1.0f, 0.55f});
    _knob->set_border_color({0.1f, 0.12f, 0.25f, 0.8f});
    _knob->set_border_width(BORDER);
    const auto& buttons = _controls.buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const TouchButton& b = buttons[i];
        auto* panel = _layer->make_child<Panel>(std::string(b.action));
        if (b.radius > 0.0f) {
            panel->make_circle(b.radius);
        } else {
            panel->set_size({TouchControls::PILL_W, TouchControls::PILL_H});
            panel->set_corner_radius(PILL_CORNER);
        }
        panel->set_border_color({1.0f, 1.0f, 1.0f, 0.75f});
        panel->set_border_width(BORDER);
        // Translated once: the controls live for the whole run.
        auto* label = panel->make_child<Label>(_svc.tr.t(b.label), "label");
        label->set_translated(false);
        label->set_size(panel->size());
        label->set_align(HAlign::CENTER, VAlign::CENTER);
        // Only round buttons can get the small font. The length tested is that of the untranslated
        // label, in bytes.
        const bool small = b.radius > 0.0f && b.label.size() > LONG_LABEL;
        if (_svc.fonts) label->set_font(_svc.fonts->font(small ? 13 : 16));
        _drawn[i] = {panel, label};
    }
}

void Touch::_layout() {
    // Remembering the size lets process() lay out again only when the window has changed.
    _laid_for = _svc.input.window_size();
    _controls.layout(_canvas_width(), safe_margins());
}

void Touch::_read_events() {
    // The system back button asks for the menu instead of ending the program.
    for (const KeyEvent& e : _svc.input.key_events()) {
        if (e.key == Key::BACK && e.pressed && !e.repeat) _controls.pulse("menu");
    }
    // Positions and movements are both scaled, because the stick radius and the other distances in
    // _controls are canvas units.
    const float k = _canvas_scale();
    for (const TouchEvent& e : _svc.input.touch_events()) {
        switch (e.phase) {
            case TouchPhase::DOWN: _controls.down(e.finger, e.pos * k); break;
            case TouchPhase::DRAG: _controls.drag(e.finger, e.pos * k, e.rel * k); break;
            case TouchPhase::UP: _controls.up(e.finger, e.pos * k); break;
        }
    }
}

void Touch::process(double delta) {
    if (!enabled) return;
    // Laying out before reading events makes this frame's touches test against the buttons' new
    // places.
    if (_svc.input.window_size() != _laid_for) _layout();
    _read_events();
    if (_tap_test_on) _tap_test(delta);
    // Runs after the touches, since it ends by advancing the frame number their presses are timed
    // by. Without an in_round callback the layer behaves as if no round were played.
    _controls.frame(_svc.in_round ? _svc.in_round() : false);
    _draw();
}

void Touch::_draw() {
    if (!_layer) return;
    const bool game = _controls.in_game();
    const auto& buttons = _controls.buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        const TouchButton& b = buttons[i];
        Panel* p = _drawn[i].panel;
        p->set_visible(_controls.is_shown(b));
        // The controls keep centres while the panel is placed by its corner, hence the half size
        // taken off.
        p->set_position(b.centre - p->size() * 0.5f);
        const bool held = b.finger >= 0;
        p->set_fill_color(glm::vec4(b.color, held ? HELD_ALPHA : FILL_ALPHA));
    }
    _base->set_visible(game);
    _knob->set_visible(game);
    _base->set_position(_controls.stick_centre() - glm::vec2(BASE_R));
    _knob->set_position(_controls.knob() - glm::vec2(KNOB_R));
}

// Plays at most one step of the script per call. A running drag takes priority and holds the wait
// timer still; otherwise the timer runs down and the next item starts.
void Touch::_tap_test(double delta) {
    if (_drag_frames >= 0) {
        // _tap_next was already advanced when the drag began, so the current item is the one
        // before it.
        const TapItem& it = _taps[_tap_next - 1];
        const int done = DRAG_STEPS - _drag_frames;
        const float step = it.dy / static_cast<float>(DRAG_STEPS);
        // The count runs from 8 to 0: eight moves, then the lift in a ninth frame. With dy = -80
        // each move is -10, the first lands 10 above the start and the eighth at the full 80.
        if (_drag_frames > 0) {
            _controls.drag(0, it.at + glm::vec2(0.0f, step * static_cast<float>(done + 1)), {0.0f, step});
        } else {
            _controls.up(0, it.at + glm::vec2(0.0f, it.dy));
        }
        --_drag_frames;
        return;
    }
    _tap_wait -= delta;
    if (_tap_wait > 0.0) return;
    // An empty list also ends up here, after the first wait.
    if (_tap_next >= _taps.size()) {
        _tap_test_on = false;
        if (_svc.save_shot) (void)_svc.save_shot("tap");
        if (SceneTree* t = tree()) t->quit();
        return;
    }
    const TapItem& it = _taps[_tap_next++];
    _controls.down(0, it.at);
    if (it.drag) {
        _drag_frames = DRAG_STEPS;
    } else {
        // Down and up fall in the same frame; _controls still holds the press long enough to be
        // seen.
        _controls.up(0, it.at);
    }
    // The last item is followed by the longer wait, which comes before the screenshot.
    _tap_wait = _tap_next >= _taps.size() ? SHOT_WAIT : TAP_WAIT;
}
