/*
 * Runs the bubble game as a node of the scene tree. Entering the tree builds the game, scene,
 * display, menus and top board, and the start switches then choose what opens first. Each frame
 * renews the layout if the canvas changed, reads the mouse and hands the keys to one taker: the
 * top board if open, else an open menu, else the game in play. The game calls back through
 * hud_changed and level_started, and its state together with the open panels decides where control
 * goes next.
 */
#include "bubble/bubble.h"

#include <algorithm>
#include <cmath>

#include "bubble/bubble_hud.h"
#include "bubble/bubble_input_map.h"
#include "bubble/bubble_layout.h"
#include "bubble/bubble_menus.h"
#include "bubble/bubble_save.h"
#include "bubble/bubble_scene.h"
#include "bubble/top_board.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/node3d.h"
#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/files/data_dir.h"
#include "engine/input/input.h"
#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/panel.h"
#include "switches/game_switches.h"

Bubble::Bubble(BubbleServices services) : Node("bubble"), _svc(std::move(services)) {}

Bubble::~Bubble() {
    // The touch callbacks capture this node, so they are cut off before anything they use goes
    // away.
    _unlisten();
    // The scene's nodes are children of this node; its helpers go first.
    _top.reset();
    _menus.reset();
    _scene.reset();
}

void Bubble::enter_tree() {
    if (_set_up) return;
    if (_svc.setup_input) {
        _svc.setup_input(_svc.input);
    } else {
        ensure_bubble_actions(_svc.input);
    }
    if (_svc.touch && _svc.touch->real_touch_screen()) _svc.touch->set_portrait(true);
    _setup();
}

void Bubble::_unlisten() {
    // The flag limits this to a listener that this node set itself.
    if (_listening && _svc.touch) _svc.touch->unlisten();
    _listening = false;
}

void Bubble::exit_tree() {
    _unlisten();
    if (_svc.touch && _svc.touch->real_touch_screen()) _svc.touch->set_portrait(false);
}

void Bubble::_setup() {
    _set_up = true;
    _bot = GameSwitches::of(_svc.os).bubtest;
    Random& global = tree() ? tree()->rng() : _global_fallback;
    // The game receives this node before the display and menus exist, which is why hud_changed,
    // level_started and _close_menu test for null.
    _game = std::make_unique<BubbleGame>(global, nullptr, this);
    _game->_rng.randomize(_svc.clock);
    if (_svc.sound) _svc.sound->play_music("music_party");

    if (_svc.today) {
        const glm::ivec3 d = _svc.today();
        // Keeps the id below at eight digits whatever the source returns: month 13 becomes 12, and
        // year 0 becomes 1, written as 0001.
        _date = {std::clamp(d.x, 1, 9999), std::clamp(d.y, 1, 12), std::clamp(d.z, 1, 31)};
    } else {
        const UtcDate d = utc_today();
        _date = {d.year, d.month, d.day};
    }
    _day_id = strf("%04d%02d%02d", _date.x, _date.y, _date.z);
    _game->day_id = _day_id;

    auto* world = make_child<Node3D>("world");
    _world = NodeRef<Node3D>(world);
    _scene = std::make_unique<BubbleScene>(*world, _svc, _game->_rng, global);
    _scene->attach(*_game);
    _game->set_fx(_scene.get());
    _hud = std::make_unique<BubbleHud>(*this, _svc.fonts);
    _hud->build(_hint_text(), _svc.make_logo);
    _menus = std::make_unique<BubbleMenus>(_hud->widgets());
    _top = std::make_unique<TopBoard>(_hud->widgets(), _svc.server, _day_id, _day_text(), _svc.touch && _svc.touch->enabled());
    // Needs the display and the scene's camera, and sets the _portrait by which the start menu is
    // centred, so it runs before the routing.
    _layout();
    _route_start();
}

void Bubble::_route_start() {
    // A level is started in every case; if a menu follows, _open_start only changes the state and
    // the board stays behind it.
    _game->_start_level();
    const Os& os = _svc.os;
    // The first match wins. With the bot or the shot test on and neither of the first two switches
    // set, no menu opens over the level.
    if (GameSwitches::of(os).bubdaily) {
        _menu_pick("daily");
    } else if (GameSwitches::of(os).bubtop) {
        _open_start();
        _open_top("bubble");
    } else if (!_bot && !GameSwitches::of(os).bubshot) {
        _open_start();
    }
    if (GameSwitches::of(os).bubsnap && !_bot) _after(2.5, [this] { _snap_quit(); });
    if (_svc.touch && _svc.touch->enabled()) {
        TouchListener l;
        l.tapped = [this](glm::vec2 p) { _on_tap(p); };
        l.dragged = [this](glm::vec2 rel) { _on_drag(rel); };
        l.released = [this](glm::vec2 p, bool moved) { _on_release(p, moved); };
        _svc.touch->listen(std::move(l));
        _listening = true;
    }
    if (GameSwitches::of(os).bubshot) _shot_test();
}

std::string Bubble::_day_text() const { return strf("%02d.%02d", _date.z, _date.y); }

// Each day has a board of its own, while classic games share one.
std::string Bubble::_board() const { return _game->mode == BubbleMode::DAILY ? "bubble_d" + _day_id : "bubble"; }

float Bubble::_now() const { return static_cast<float>(_svc.clock.now()); }

uint64_t Bubble::_ms_since_start() const {
    const double ms = (_svc.clock.now() - _svc.started_at) * 1000.0;
    // A negative double has no defined conversion to an unsigned integer, so a clock behind the
    // start gives 0.
    return ms > 0.0 ? static_cast<uint64_t>(ms) : 0;
}

void Bubble::_sound(std::string_view name, float db, float pitch) {
    if (_svc.sound) _svc.sound->play(name, db, pitch);
}

std::string Bubble::_hint_text() const {
    if (_svc.touch && _svc.touch->enabled()) {
        return "Tine degetul pe ecran ca sa tintesti, ridica-l ca sa tragi. Atinge bula urmatoare = schimbi.";
    }
    if (_svc.os.is_desktop()) {
        return "Mouse = tinteste, click = trage   Click dreapta / B = schimba bula   Y = power-up   M = meniu";
    }
    return "Stanga/Dreapta = tinteste   A = trage   B = schimba bula   Y = power-up   Select = meniu";
}

void Bubble::_after(double seconds, std::function<void()> f) {
    SceneTree* t = tree();
    // Without a tree there is no timer, and f is dropped without being run.
    if (!t) return;
    t->create_timer(seconds, _answers.bind<>(std::move(f)));
}

void Bubble::_leave() {
    if (_svc.to_menu) {
        _svc.to_menu();
    } else if (SceneTree* t = tree()) {
        t->quit(0);
    }
}

glm::vec2 Bubble::canvas_size() const {
    // At least 1 on each side, so no zero size reaches the layout.
    if (_svc.gfx && _svc.gfx->capable()) return glm::max(_svc.gfx->canvas_size(), glm::vec2(1.0f));
    return {640.0f, 480.0f};
}

void Bubble::_layout() {
    const glm::vec2 canvas = canvas_size();
    // process compares the canvas with this value to decide whether to lay out again.
    _laid_out = canvas;
    LayoutInput in;
    in.canvas = canvas;
    in.touch = _svc.touch && _svc.touch->enabled();
    if (in.touch) in.side_insets = _svc.touch->safe_margins();
    const SafeArea& sa = _svc.input.safe_area();
    const float window_h = static_cast<float>(_svc.input.window_size().y);
    if (sa.h > 0.0f && window_h > 0.0f) {
        in.top_inset = BubbleLayout::to_canvas(sa.y, canvas.y, window_h);
        // The bottom inset is what the window has left under the safe area: with a height of 2000
        // and an area from 100 that is 1800 high, 100 pixels, then scaled to the canvas.
        in.bottom_inset = BubbleLayout::to_canvas(std::max(0.0f, window_h - sa.y - sa.h), canvas.y, window_h);
    }
    const LayoutResult r = BubbleLayout::compute(in);
    _portrait = r.portrait;
    _hud->layout(r);
    if (Camera3D* cam = _scene->camera()) {
        cam->set_fov(r.camera_fov);
        cam->set_position(r.camera_pos);
        // Looking at its own position would leave the camera without a direction, so it then looks
        // along -z.
        cam->look_at(r.camera_target == r.camera_pos ? r.camera_pos - glm::vec3(0.0f, 0.0f, 1.0f) : r.camera_target);
    }
    _scene->layout(r.portrait);
}

void Bubble::process(double delta) {
    if (!_game) return;
    // A stall of two seconds counts as 0.25, so that a flying shot does not leap across the board;
    // a negative, infinite or NaN delta counts as 0.
    const float dt = std::isfinite(delta) ? static_cast<float>(std::clamp(delta, 0.0, 0.25)) : 0.0f;
    if (canvas_size() != _laid_out) _layout();
    _read_mouse();
    _frame(dt);
}

void Bubble::_frame(float delta) {
    Input& in = _svc.input;
    // The menu key goes back one layer: from the top board to what it covered, from the start menu
    // out of the game, and from play or a result to the start menu. The return keeps the same
    // press from reaching the key handling below.
    if (in.is_just_pressed("menu")) {
        if (_top->is_open()) {
            _close_top();
        } else if (_game->state == BubbleState::MENU) {
            _leave();
        } else {
            _open_start();
        }
        return;
    }
    const auto sound = [this](std::string_view name) { _sound(name); };
    if (_top->is_open()) {
        _top->keys(in, sound);
        // The board can close itself on a key; the hidden menu still has to be shown again, which
        // _close_top does.
        if (!_top->is_open()) _close_top();
    } else if (_menus->is_open()) {
        if (const auto id = _menus->keys(in, sound)) _menu_pick(*id);
    } else if (_game->state == BubbleState::PLAY) {
        _play_keys(delta);
    }
    if (_bot && (_game->state == BubbleState::WON || _game->state == BubbleState::LOST)) {
        const BubbleBot::EndAction a = _botp.end_step(*_game, delta, _ms_since_start());
        // Once the wait is over the result line is printed, then the run quits or the next level
        // starts. The return keeps the rest of this frame off a level that was just replaced.
        if (a != BubbleBot::EndAction::WAIT) {
            zlog::console(BubbleBot::end_line(*_game));
            if (a == BubbleBot::EndAction::QUIT) {
                _snap_quit();
            } else {
                _close_menu();
                _game->_next_after_result();
            }
            return;
        }
    }
    // The shot moves before the dots and the animation, so the scene shows this frame's state, and
    // the display is ticked last.
    if (_game->_shot) _game->_move_shot(delta);
    _scene->update_dots();
    _scene->animate(delta, _now());
    if (_game->tick_combo(delta)) hud_changed();
    _hud->tick(*_game);
}

void Bubble::_play_keys(float delta) {
    const Input& in = _svc.input;
    // Called only in play with no panel open, so time spent in menus and on results is not added
    // here.
    _game->time += delta;
    const float turn = in.strength("move_right") - in.strength("move_left");
    const float fine = in.strength("move_back") - in.strength("move_fwd");
    // Full right alone gives 1.5 and the fine axis alone 0.35 for small corrections; the two add
    // up, so right with back gives 1.85 and right with forward 1.15.
    _game->turn_aim(turn * 1.5f + fine * 0.35f, delta);
    if (in.is_just_pressed("jump")) _game->fire();
    if (in.is_just_pressed("dive")) _game->_swap();
    if (in.is_just_pressed("push")) _game->_cycle_power();
    if (_bot && !_menus->is_open()) _botp.play(*_game, delta);
}

void Bubble::hud_changed() {
    if (_hud) _hud->update(*_game, _day_text());
}

void Bubble::level_started() {
    _close_menu();
    if (_hud) _hud->set_mode(_game->mode == BubbleMode::DAILY);
}

void Bubble::_open_start() {
    _close_menu();
    _game->state = BubbleState::MENU;
    // _frame moves any existing shot whatever the state, so one left in flight would fly on behind
    // the menu.
    _game->discard_shot();
    _pointer.reset();
    // Read from the file at each opening, so a best score saved since the last time shows up.
    const BubbleSave::Best best = BubbleSave::read(_svc.data.path(BubbleSave::FILE), _day_id);
    Panel* p = _menus->open_start(*_hud->layer(), best.score, best.today, _day_text());
    BubbleMenus::center(*p, canvas_size(), _portrait);
    // Done here because the menu key leaves _frame before its own update, which would leave the
    // old aim dots on screen for that frame.
    _scene->update_dots();
}

void Bubble::_close_menu() {
    if (!_menus || !_hud) return;
    _menus->close();
    _hud->close_results();
}

void Bubble::_menu_pick(const std::string& id) {
    if (id == "classic") {
        _close_menu();
        // A throwaway generator turns the clock into a seed, so the game's own generator is not
        // drawn from for it.
        Random from_clock;
        from_clock.randomize(_svc.clock);
        _game->start_classic(from_clock.seed());
    } else if (id == "daily") {
        _close_menu();
        _game->start_daily();
    } else if (id == "top") {
        // With results on screen this is the board of the mode just played; from the start menu,
        // where _close_menu has already removed them, it is the classic one.
        _open_top(_hud->results() ? _board() : std::string("bubble"));
    } else if (id == "back") {
        _leave();
    } else if (id == "next") {
        _close_menu();
        _game->_next_after_result();
    } else if (id == "start") {
        _open_start();
    }
}

void Bubble::_open_top(const std::string& board) {
    const std::string me = _svc.profile ? _svc.profile->name() : std::string("TU");
    _top->open(*_hud->layer(), board, me);
    if (Panel* p = _top->panel()) BubbleMenus::center(*p, canvas_size(), _portrait);
    // Hidden rather than closed, so that _close_top can bring the same menu back.
    _menus->set_visible(false);
}

void Bubble::_close_top() {
    _top->close();
    _menus->set_visible(true);
}
