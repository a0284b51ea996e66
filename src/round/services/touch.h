#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "round/services/tap_script.h"
#include "round/services/touch_controls.h"

class CanvasItem;
class CanvasLayer;
class FontCache;
class Input;
class Label;
class Os;
class Panel;
class Translator;

// The process-wide touch layer: on a touch screen (or with "--touch") it draws the stick, the game
// buttons and the two pills over every screen on its own full-width layer and turns fingers into
// the input actions. Screens hear the taps that hit no button through the notifications. A child
// of the tree's root ahead of the screens, so its presses are seen by them in the same frame.
class Touch final : public Node {
public:
    using TapFn = std::function<void(glm::vec2)>;
    using DragFn = std::function<void(glm::vec2)>;
    using ReleaseFn = std::function<void(glm::vec2, bool)>;

    struct Services {
        Input& input;
        const Os& os;
        const Translator& tr;
        FontCache* fonts = nullptr;                       // null: labels in the base font
        std::function<bool()> in_round{};                 // a round is played and no results are shown
        std::function<bool(std::string_view)> save_shot{};  // "shot_" + name + ".png"
    };

    explicit Touch(Services services);

    // True on a touch screen or with "--touch"; nothing is built otherwise.
    const bool enabled;

    // Handles for the notifications; 0 is never handed out.
    int connect_tapped(TapFn fn);
    int connect_dragged(DragFn fn);
    int connect_released(ReleaseFn fn);
    void disconnect(int handle);

    void pulse(std::string_view action);
    [[nodiscard]] glm::vec2 safe_margins() const;
    [[nodiscard]] float top_reserved() const;

    [[nodiscard]] static bool hit(const CanvasItem* c, glm::vec2 pos);
    [[nodiscard]] static glm::vec2 _layer_offset(const CanvasItem* c);

    [[nodiscard]] const TouchControls& controls() const { return _controls; }
    // Touch events in canvas units, as the tap test and tests give them.
    void canvas_down(int finger, glm::vec2 p) { _controls.down(finger, p); }
    void canvas_drag(int finger, glm::vec2 q, glm::vec2 rel) { _controls.drag(finger, q, rel); }
    void canvas_up(int finger, glm::vec2 p) { _controls.up(finger, p); }

    void process(double delta) override;

protected:
    void enter_tree() override;

private:
    struct Drawn {
        Panel* panel = nullptr;
        Label* label = nullptr;
    };
    template <class Fn>
    struct Listener {
        int handle;
        Fn fn;
    };

    void _build();
    void _layout();
    void _read_events();
    void _draw();
    void _tap_test(double delta);
    [[nodiscard]] float _canvas_scale() const;
    [[nodiscard]] float _canvas_width() const;

    Services _svc;
    TouchControls _controls;
    std::vector<Listener<TapFn>> _tapped;
    std::vector<Listener<DragFn>> _dragged;
    std::vector<Listener<ReleaseFn>> _released;
    int _next_handle = 1;
    CanvasLayer* _layer = nullptr;
    std::array<Drawn, 6> _drawn{};
    Panel* _base = nullptr;
    Panel* _knob = nullptr;
    glm::ivec2 _laid_for{-1};
    // The tap test.
    std::vector<TapItem> _taps;
    bool _tap_test_on = false;
    size_t _tap_next = 0;
    double _tap_wait = 0.0;
    int _drag_frames = -1;  // frames of the current drag still to come; -1 none
};
