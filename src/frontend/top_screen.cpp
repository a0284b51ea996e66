/*
 * Puts the leaderboard model on screen and feeds it the player's input. enter_tree() creates the
 * model, builds the labels and starts the first load before it calls _redraw(), which needs both
 * the model and the label pointers stored by _build_ui(). From then on process() polls the
 * actions, runs at most one model step a frame and copies the model's lines into the labels, which
 * is also how late answers become visible. Touches take a similar route: tapped() turns a position
 * into an action name for the pulse hook.
 */
#include "frontend/top_screen.h"

#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/translator.h"
#include "frontend/logo.h"
#include "frontend/menu_sky.h"
#include "frontend/top_model.h"
#include "net/net.h"
#include "round/brains/input_setup.h"
#include "round/services/gfx.h"
#include "round/services/keys.h"
#include "round/services/sfx.h"
#include "round/show/show.h"
#include "switches/game_switches.h"

namespace {

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 SHADOW{0.0f, 0.0f, 0.0f, 0.6f};
constexpr float ROW_Y = 140.0f;
// Row i starts at 140 + 27 * i, so row 3 is at y 221.
constexpr float ROW_STEP = 27.0f;
constexpr std::string_view HINT = "Stanga/Dreapta = cursa   Sus/Jos = perioada   Y = tara   Select = inapoi";
constexpr std::string_view TOUCH_HINT = "Atinge sus stanga/dreapta = cursa   sub ea = perioada   jos = tara   MENIU = inapoi";

// A plain label: texts from the server are never read as markup nor looked up.
Label* add_line(Node& layer, std::string name, glm::vec2 pos, glm::vec2 size, HAlign align) {
    auto* label = layer.make_child<Label>(std::string(), std::move(name));
    label->set_position(pos);
    label->set_size(size);
    label->set_align(align, VAlign::CENTER);
    label->set_shadow_color(SHADOW);
    label->set_shadow_offset({1.0f, 1.0f});
    label->set_translated(false);
    return label;
}

}  // namespace

TopScreen::TopScreen(Services services) : Node("top"), _svc(std::move(services)) {}

TopScreen::~TopScreen() = default;

void TopScreen::enter_tree() {
    setup_input_map(_svc.input);
    _board = std::make_unique<TopModel>(_svc.net.http(), _svc.net.server_url, _svc.show.profile().my_name,
                                        _svc.show.country(), _svc.tr);
    _build_ui();
    _board->load();
    _redraw();
    if (GameSwitches::of(_svc.os).topshot) _shot_plan();
}

void TopScreen::_build_ui() {
    MenuSky::add_to(*this);
    auto* layer = make_child<CanvasLayer>(0, "top_layer");
    if (_svc.fonts) layer->make_child<Logo>()->setup(*_svc.fonts, LOGO_PX);
    add_line(*layer, "heading", {0.0f, 20.0f}, {640.0f, 40.0f}, HAlign::CENTER)->set_text(_svc.tr.t("CLASAMENT ONLINE"));
    _board_label = add_line(*layer, "board", {0.0f, 64.0f}, {640.0f, 30.0f}, HAlign::CENTER);
    _info_label = add_line(*layer, "info", {0.0f, 98.0f}, {640.0f, 26.0f}, HAlign::CENTER);
    for (size_t i = 0; i < _rows.size(); ++i) {
        _rows[i] = add_line(*layer, "row", {110.0f, ROW_Y + ROW_STEP * static_cast<float>(i)}, {420.0f, 26.0f}, HAlign::LEFT);
    }
    const auto platform = Keys::platform(_svc.os, _svc.input, false);
    _hint = _svc.touch_on ? _svc.tr.t(TOUCH_HINT) : Keys::t(HINT, platform, _svc.tr);
    add_line(*layer, "hint", {0.0f, 440.0f}, {640.0f, 24.0f}, HAlign::CENTER)->set_text(_hint);
}

void TopScreen::_redraw() {
    const TopModel::Shown& s = _board->shown();
    _board_label->set_text(s.board_line);
    _info_label->set_text(s.info);
    for (size_t i = 0; i < _rows.size(); ++i) {
        _rows[i]->set_text(s.rows[i]);
        // The colour is set on every redraw, since a row that was gold in one view may be plain in
        // the next.
        _rows[i]->set_color(s.gold[i] ? GOLD : WHITE);
    }
}

// An index past the end, or a row not built yet, gives an empty text.
std::string TopScreen::line(size_t i) const { return i < _rows.size() && _rows[i] ? _rows[i]->text() : std::string(); }

// Runs in two timed steps: after SHOT_BOARD_AFTER it switches to SHOT_BOARD, and after a further
// SHOT_AFTER it redraws to pick up an answer that came in, saves the picture and quits with code
// 0, whether or not the save worked.
void TopScreen::_shot_plan() {
    SceneTree* t = tree();
    if (!t) return;
    t->create_timer(SHOT_BOARD_AFTER, [this] {
        _board->show_board(SHOT_BOARD);
        _redraw();
        // The tree is fetched again in each callback, since the node may have left it while the
        // timer ran.
        if (SceneTree* tt = tree()) {
            tt->create_timer(SHOT_AFTER, [this] {
                _redraw();
                if (_svc.save_shot) (void)_svc.save_shot("clasament");
                if (SceneTree* q = tree()) q->quit(0);
            });
        }
    });
}

// Gives an action name, or an empty one where a tap does nothing: (100, 80) is move_left, (400,
// 80) move_right, (400, 120) move_back, and y from 135 to 425 holds the rows, which are no target.
// NaN, the one value unequal to itself, is turned away first; otherwise a NaN x near the top would
// count as move_right.
std::string_view TopScreen::tap_action(glm::vec2 pos) {
    // Bands by height: the board line, the period line under it, the bottom for the filter.
    if (!(pos.x == pos.x) || !(pos.y == pos.y)) return {};
    if (pos.y < 100.0f) return pos.x < 320.0f ? "move_left" : "move_right";
    if (pos.y < 135.0f) return "move_back";
    if (pos.y > 425.0f) return "push";
    return {};
}

void TopScreen::tapped(glm::vec2 pos) {
    if (!_svc.touch_on || !_svc.pulse) return;
    const float dx = _svc.gfx ? _svc.gfx->dx() : 0.0f;
    const std::string_view action = tap_action({pos.x - dx, pos.y});
    if (!action.empty()) _svc.pulse(action);
}

bool TopScreen::_pressed(std::string_view action) const {
    // The check for existence comes first, so an action missing from the input map counts as not
    // pressed.
    return _svc.input.has_action(action) && _svc.input.is_just_pressed(action);
}

void TopScreen::process(double /*delta*/) {
    // One action a frame, the first in this order.
    struct Key {
        std::string_view action;
        void (*run)(TopModel&);
    };
    // Lambdas without captures convert to plain function pointers, which lets the table be
    // constexpr.
    static constexpr Key KEYS[] = {
        {"move_left", [](TopModel& b) { b.step_board(-1); }},
        {"move_right", [](TopModel& b) { b.step_board(1); }},
        {"move_fwd", [](TopModel& b) { b.step_period(-1); }},
        {"move_back", [](TopModel& b) { b.step_period(1); }},
        {"push", [](TopModel& b) { b.toggle_country(); }},
    };
    // Leaving wins over the other keys, and nothing of the screen is used after back() has run.
    if (_pressed("menu") || _pressed("dive")) {
        if (_svc.sfx) _svc.sfx->play("tick", 0.0f, 1.0f);
        if (_svc.back) _svc.back();
        return;
    }
    for (const Key& k : KEYS) {
        if (!_pressed(k.action)) continue;
        if (_svc.sfx) _svc.sfx->play("tick", 0.0f, 1.0f);
        k.run(*_board);
        break;
    }
    // Answers arrive between frames.
    _redraw();
}
