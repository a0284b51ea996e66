/*
 * Drives the start menu: keys and touch change the list state in _model, and activating a row runs
 * the id it carries. process() handles keys, while tapped(), dragged() and released() follow one
 * finger. activate() hands the selected id to _run(), which opens another list, toggles a setting
 * or starts a game or screen. _leaving is set once the menu is on its way out, and from then on
 * the input methods return at once.
 */
#include "frontend/menu_screen.h"

#include <array>
#include <charconv>
#include <optional>

#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_item.h"
#include "lang/lang.h"
#include "net/net.h"
#include "round/services/gfx.h"
#include "round/services/sfx.h"
#include "round/show/level_table.h"
#include "round/show/show.h"

namespace {

// Accepts a text only if all of it is one number that fits an int: "-1" gives -1, while "3x", an
// empty text or an overflowing value gives nothing.
std::optional<int> whole(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// substr() shortens the count when s is the shorter one, so a short id just compares unequal.
bool starts(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

bool MenuScreen::_pressed(std::string_view action) const {
    // An action missing from the input map counts as not pressed and is not queried.
    return _svc.input.has_action(action) && _svc.input.is_just_pressed(action);
}

void MenuScreen::process(double /*delta*/) {
    if (!_built || _leaving) return;
    // Taken and cleared before the tests, so a lift counts for one frame only, even when a
    // movement key wins that frame.
    const bool pulsed = std::exchange(_pulsed, false);
    // Only the first test that holds acts.
    if (_pressed("move_back")) {
        _model.step(1);
        _notice_text.clear();
        _play("tick");
        _refresh();
    } else if (_pressed("move_fwd")) {
        _model.step(-1);
        _notice_text.clear();
        _play("tick");
        _refresh();
    } else if (_pressed("menu") && _model.depth() > 0) {
        // Reached only with a list underneath; on the main list the key falls through to the tests
        // below.
        _play("tick");
        _notice_text.clear();
        _model.pop();
        _refresh();
    } else if (_pressed("jump") || _pressed("restart") || pulsed) {
        _play("select");
        activate();
    } else if (_pressed("quit")) {
        _quit();
    }
}

void MenuScreen::tapped(glm::vec2 pos) {
    if (!_built || _leaving) return;
    int hit = -1;
    const auto lines = _model.lines();
    for (int k = 0; k < MenuModel::ROWS && hit < 0; ++k) {
        // Lines past the end of the list cannot be hit.
        if (lines[static_cast<size_t>(k)].row < 0) continue;
        // The hidden pill of a marker line takes taps as if it were shown.
        const CanvasRect area{{ROW_X, ROW_Y + ROW_STEP * static_cast<float>(k)}, PILL_SIZE};
        if (area.contains(pos)) hit = k;
    }
    // Called even with -1 for a miss: tap_line() then forgets the previous press, so the coming
    // lift cannot activate it.
    if (_model.tap_line(hit)) {
        _play("tick");
        _refresh();
    }
}

void MenuScreen::dragged(glm::vec2 rel) {
    if (!_built || _leaving) return;
    if (_model.drag(rel.y) > 0) {
        _play("tick");
        _refresh();
    }
}

void MenuScreen::released(glm::vec2 /*pos*/, bool moved) {
    if (!_built || _leaving) return;
    // False after a movement, on a marker line, or when the selection has left the pressed row.
    if (!_model.release(moved)) return;
    if (_svc.pulse) {
        _svc.pulse("jump");
    } else {
        // Without a pulse service the next process() takes the same branch as for the "jump" key.
        _pulsed = true;
    }
}

void MenuScreen::activate() {
    if (!_built || _leaving) return;
    const MenuRow* row = _model.selected_row();
    if (!row) return;
    const std::string id = row->id;  // the row list may change below
    // Cleared before _run(), so that a notice set there is still standing when _refresh() follows.
    _notice_text.clear();
    _run(id);
    _refresh();
}

void MenuScreen::open_settings(int s) { _model.push(MenuLists::settings_items(), s); _refresh(); }

void MenuScreen::open_langs(int s) { _model.push(MenuLists::lang_items(_svc.lang), s); _refresh(); }

void MenuScreen::open_cats(int s) { _model.push(MenuLists::cat_items(_svc.lang), s); _refresh(); }

void MenuScreen::_cat_open(int cat) {
    MenuList list = MenuLists::cat_open(cat, _svc.lang);
    // A category outside the table gives an empty list; the current one then stays on screen.
    if (list.empty()) return;
    _model.push(std::move(list));
    _refresh();
}

// Tries exact words, then prefixes, then level ids. A prefixed id whose number does not parse is
// dropped without trying the later cases. The ids are put together in MenuLists, so both sides
// must change together.
void MenuScreen::_run(std::string_view id) {
    Show& show = _svc.show;
    // The fixed words first.
    struct Word {
        std::string_view id;
        void (*run)(MenuScreen&);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and take the screen
    // as their argument.
    static constexpr std::array<Word, 14> WORDS = {{
        {"music", [](MenuScreen& m) { if (m._svc.sfx) m._svc.sfx->set_music(!m._svc.sfx->music_on()); }},
        {"gfx", [](MenuScreen& m) { if (m._svc.gfx) m._svc.gfx->set_hq(!m._svc.gfx->hq()); }},
        {"settings", [](MenuScreen& m) { m.open_settings(0); }},
        {"lang", [](MenuScreen& m) { m.open_langs(MenuLists::lang_index(m._svc.lang)); }},
        {"quit", [](MenuScreen& m) { m._quit(); }},
        {"cats", [](MenuScreen& m) { m.open_cats(0); }},
        {"show", [](MenuScreen& m) { m._model.push(MenuLists::show_items(m._svc.lang)); }},
        {"back", [](MenuScreen& m) { m._model.pop(); }},
        {"profile", [](MenuScreen& m) { m._open(m._svc.to_profile); }},
        {"random", [](MenuScreen& m) { m._leaving = true; m._svc.show.play_random(); }},
        {"party", [](MenuScreen& m) { m._leaving = true; m._svc.show.new_party(); }},
        {"cup", [](MenuScreen& m) { m._leaving = true; m._svc.show.new_cup(); }},
        {"top", [](MenuScreen& m) { m._open(m._svc.to_leaderboard); }},
        {"net", [](MenuScreen& m) {
             // The message is dropped only if there is a lobby to open; otherwise it stays and
             // _open() posts its notice.
             if (m._svc.to_lobby && m._svc.net) m._svc.net->last_msg.clear();
             m._open(m._svc.to_lobby);
         }},
    }};
    for (const Word& w : WORDS) {
        if (w.id == id) return w.run(*this);
    }
    if (starts(id, "lang:")) {
        _svc.lang.set_lang(id.substr(5));
        // Stored before reload(), which may start the menu afresh. Without a reload service the
        // language changes in place and activate() redraws.
        _svc.lang.set_reopen_settings(true);
        if (_svc.reload) {
            _leaving = true;
            _svc.reload();
        }
        return;
    }
    if (starts(id, "cat:")) {
        if (const auto n = whole(id.substr(4))) _cat_open(*n);
        return;
    }
    if (starts(id, "show:")) {
        if (const auto n = whole(id.substr(5))) {
            // The number may be -1, the id of the row that draws from all games.
            _leaving = true;
            show.new_show(*n);
        }
        return;
    }
    if (starts(id, "rnd:")) {
        if (const auto n = whole(id.substr(4))) _random_of(*n);
        return;
    }
    if (starts(id, "v:")) {
        const std::string_view rest = id.substr(2);
        // Split at the last colon: "v:x:3" leaves "x:3", which gives level "x" and world 3.
        // Without a colon there is no world and nothing starts.
        const size_t colon = rest.rfind(':');
        const auto world = colon == std::string_view::npos ? std::nullopt : whole(rest.substr(colon + 1));
        if (world) _play_level(rest.substr(0, colon), *world);
        return;
    }
    // Must come before the find_level() test, which would start such a level at once instead of
    // offering its worlds.
    if (is_variant_level(id)) {
        _model.push(MenuLists::variant_items(id, _svc.lang));
        return;
    }
    if (find_level(id)) _play_level(id, -1);
}

void MenuScreen::_play_level(std::string_view id, int world) {
    // Without a level_built service no level is ruled out here.
    if (_svc.level_built && !_svc.level_built(id)) return _notice(NOT_AVAILABLE);
    _leaving = true;
    if (!_svc.show.play_single(id, world)) {
        // The show refused, so the menu must take input again; with _leaving still set it would
        // stay deaf.
        _leaving = false;
        _notice(NOT_AVAILABLE);
    }
}

void MenuScreen::_random_of(int cat) {
    // Drawn among the category's levels that this build can play.
    std::vector<std::string_view> ids;
    for (std::string_view id : category_ids(cat)) {
        if (!_svc.level_built || _svc.level_built(id)) ids.push_back(id);
    }
    // The draw needs at least one id, since the range below ends at size - 1, and a scene tree to
    // supply the random numbers.
    if (ids.empty() || !tree()) return _notice(NOT_AVAILABLE);
    const int64_t i = tree()->rng().randi_range(0, static_cast<int64_t>(ids.size()) - 1);
    _play_level(ids[static_cast<size_t>(i)], -1);
}

void MenuScreen::_open(std::function<void()>& screen) {
    if (!screen) return _notice(NOT_AVAILABLE);
    _leaving = true;
    screen();
}

void MenuScreen::_notice(std::string_view text) { _notice_text = _svc.lang.t(text); }

void MenuScreen::_play(std::string_view name) {
    if (_svc.sfx) _svc.sfx->play(name, 0.0f, 1.0f);
}

void MenuScreen::_quit() {
    _leaving = true;
    if (SceneTree* t = tree()) t->quit();
}

void MenuScreen::_screenshot_switches() {
    const MenuShotPlan plan = menu_shots(_svc.os);
    if (plan.settings) {
        // Row 2 is "Limba", the row that leads to the language list pushed on top of it.
        open_settings(2);
        open_langs(0);
    }
    if (plan.levels) {
        open_cats(0);
        // Each opened category is pushed over the one before, so the last one is on screen for the
        // picture.
        for (int cat : plan.catopen) _cat_open(cat);
    }
    const std::string_view picture = plan.picture();
    SceneTree* t = tree();
    if (picture.empty() || !t) return;
    // Half a second of frames first, so the screen has been drawn. The timer outlives a menu
    // left early: it asks whether the screen is still there.
    t->create_timer(0.5, [self = NodeRef<MenuScreen>(this), t, name = std::string(picture)] {
        // The name was copied into a string of the timer's own, because the view it came from need
        // not outlive this function's plan.
        MenuScreen* menu = self.get();
        if (!menu) return;
        if (menu->_svc.save_shot) (void)menu->_svc.save_shot(name);
        t->quit();
    });
}
