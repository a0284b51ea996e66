#include "frontend/menu_screen.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/node_ref.h"
#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "frontend/start_routing.h"
#include "net/net.h"
#include "round/brains/input_setup.h"
#include "round/services/keys.h"
#include "round/services/sfx.h"
#include "round/show/show.h"

namespace {

constexpr glm::vec4 ROW_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 SELECTED_COLOR{1.0f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 SHADOW{0.0f, 0.0f, 0.0f, 0.6f};
constexpr float ROW_Y = 150.0f;
constexpr float ROW_STEP = 28.0f;

// A centred, shadowed text line of the menu canvas.
Label* add_line(Node& layer, std::string text, std::string name, glm::vec2 pos, glm::vec2 size) {
    auto* label = layer.make_child<Label>(std::move(text), std::move(name));
    label->set_position(pos);
    label->set_size(size);
    label->set_align(HAlign::CENTER, VAlign::CENTER);
    label->set_shadow_color(SHADOW);
    label->set_shadow_offset({1.0f, 1.0f});
    return label;
}

}  // namespace

MenuScreen::MenuScreen(Services services) : Node("menu"), _svc(std::move(services)) {}

void MenuScreen::enter_tree() {
    setup_input_map(_svc.input);
    // The hand-over waits for the end of the frame, so this screen's own start completes first.
    if (SceneTree* t = tree()) t->call_deferred([this] { _route(); });
}

void MenuScreen::_refuse_test(std::string_view why) {
    // Every return to the menu would start the same test again: stop instead of looping.
    zlog::error("menu", std::string(why));
    if (SceneTree* t = tree()) t->quit(2);
}

void MenuScreen::_route() {
    Show& show = _svc.show;
    const StartDecision d = decide_start(_svc.os, show.autotest());
    switch (d.route) {
        case StartRoute::CUP: show.new_cup(); return;
        case StartRoute::PARTY: show.new_party(); return;
        case StartRoute::SHOW: show.new_show(d.category); return;
        case StartRoute::SINGLE:
            if (!find_level(d.level) || (_svc.level_built && !_svc.level_built(d.level))) {
                _refuse_test("no playable level \"" + d.level + "\" in this build");
                return;
            }
            if (!show.play_single(d.level, d.world)) _refuse_test("the level was refused");
            return;
        case StartRoute::DEDICATED:
        case StartRoute::LOBBY:
            if (_svc.to_lobby) {
                _svc.to_lobby();
                return;
            }
            _refuse_test("the lobby is not part of this build");
            return;
        case StartRoute::TOPSHOT:
            if (_svc.to_top) {
                _svc.to_top();
                return;
            }
            _refuse_test("the leaderboard is not part of this build");
            return;
        case StartRoute::MENU: break;
    }
    _build();
}

void MenuScreen::_build() {
    if (_svc.sfx) _svc.sfx->play_music("music");
    Show& show = _svc.show;
    _rows = {
        // Only what this build can play through: shows, tournaments and parties draw levels it lacks.
        {"Cursa", [&show] { (void)show.play_single("race", -1); }},
        {"Clasament online", [this] {
             if (_svc.to_top) _svc.to_top();
         }},
        {"Joc in retea / online", [this] {
             if (_svc.net) _svc.net->last_msg.clear();
             if (_svc.to_lobby) _svc.to_lobby();
         }},
        {"Iesire", [this] {
             if (SceneTree* t = tree()) t->quit();
         }},
    };
    auto* layer = make_child<CanvasLayer>(0, "menu_layer");
    add_line(*layer, "ZIBO", "title", {0.0f, 40.0f}, {640.0f, 60.0f})->set_translated(false);
    for (size_t i = 0; i < _rows.size(); ++i) {
        const glm::vec2 at{150.0f, ROW_Y + ROW_STEP * static_cast<float>(i)};
        _labels.push_back(add_line(*layer, std::string(_rows[i].text), "row", at, {340.0f, 22.0f}));
    }
    const std::string hint = Keys::t(_svc.tr.t("Sus/Jos = alege    A / Start = porneste    Select+Start = iesire"),
                                     Keys::platform(_svc.os, _svc.input, false), _svc.tr);
    add_line(*layer, hint, "hint", {0.0f, 440.0f}, {640.0f, 24.0f})->set_translated(false);
    // The network status message: why a game was refused or lost, until the lobby opens again.
    if (_svc.net && !_svc.net->last_msg.empty()) {
        add_line(*layer, _svc.net->last_msg, "message", {0.0f, 400.0f}, {640.0f, 24.0f})->set_translated(false);
    }
    _built = true;
    _redraw();
    _screenshot_switches();
}

void MenuScreen::_screenshot_switches() {
    if (!_svc.os.has("--menushot")) return;
    SceneTree* t = tree();
    if (!t) return;
    // Half a second of frames first, so the screen has been drawn.
    // The timer outlives a menu left early: it asks whether the screen is still there.
    t->create_timer(0.5, [self = NodeRef<MenuScreen>(this), t] {
        MenuScreen* menu = self.get();
        if (!menu) return;
        if (menu->_svc.save_shot) (void)menu->_svc.save_shot("meniu");
        t->quit();
    });
}

void MenuScreen::_redraw() {
    for (size_t i = 0; i < _labels.size(); ++i) {
        _labels[i]->set_color(static_cast<int>(i) == _sel ? SELECTED_COLOR : ROW_COLOR);
    }
}

void MenuScreen::_play(std::string_view name) {
    if (_svc.sfx) _svc.sfx->play(name, 0.0f, 1.0f);
}

void MenuScreen::_move(int by) {
    if (_rows.empty()) return;
    const int n = static_cast<int>(_rows.size());
    _sel = ((_sel + by) % n + n) % n;
    _play("tick");
    _redraw();
}

void MenuScreen::activate() {
    if (_sel < 0 || _sel >= static_cast<int>(_rows.size())) return;
    _play("select");
    // Starting a show switches the screen at the end of the frame; this node stays valid till then.
    _rows[static_cast<size_t>(_sel)].run();
}

void MenuScreen::process(double /*delta*/) {
    if (!_built) return;
    Input& in = _svc.input;
    if (in.is_just_pressed("quit")) {
        if (SceneTree* t = tree()) t->quit();
        return;
    }
    if (in.is_just_pressed("move_fwd")) _move(-1);
    if (in.is_just_pressed("move_back")) _move(1);
    if (in.is_just_pressed("jump") || in.is_just_pressed("restart")) activate();
}
