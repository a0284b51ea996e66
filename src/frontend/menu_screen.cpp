#include "frontend/menu_screen.h"


#include "engine/core/log.h"
#include "engine/core/node_ref.h"
#include "engine/core/os.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/files/settings_file.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/font.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "frontend/logo.h"
#include "frontend/menu_sky.h"
#include "lang/lang.h"
#include "net/net.h"
#include "round/brains/input_setup.h"
#include "round/results/records.h"
#include "round/services/gfx.h"
#include "round/services/keys.h"
#include "round/services/sfx.h"
#include "round/show/level_table.h"
#include "round/show/roster_tables.h"
#include "round/show/show.h"

namespace {

constexpr glm::vec4 ROW_TEXT{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 ROW_PILL{0.1f, 0.15f, 0.38f, 0.55f};
constexpr glm::vec4 SEL_TEXT{0.12f, 0.1f, 0.25f, 1.0f};
constexpr glm::vec4 SEL_PILL{1.0f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 SHADOW{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 RECORD_COLOR{1.0f, 0.95f, 0.7f, 1.0f};
constexpr glm::vec4 SALMON{1.0f, 0.6f, 0.5f, 1.0f};
constexpr std::string_view DEFAULT_NAME = "TU";
constexpr std::string_view HINT = "Sus/Jos = alege    A / Start = porneste    Select+Start = iesire";
constexpr std::string_view TOUCH_HINT = "Atinge o optiune ca s-o pornesti    Trage in sus / jos ca sa derulezi";
constexpr std::string_view SEGMENT_GAP = "    ";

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

MenuScreen::~MenuScreen() = default;

void MenuScreen::_background(Node& parent) { MenuSky::add_to(parent); }

void MenuScreen::enter_tree() {
    setup_input_map(_svc.input);
    // The hand-over waits for the end of the frame, so this screen's own start completes first.
    if (SceneTree* t = tree()) t->call_deferred([self = NodeRef<MenuScreen>(this)] {
        if (MenuScreen* menu = self.get()) menu->_route();
    });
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
            if (_svc.to_lobby) return _svc.to_lobby();
            return _refuse_test("the lobby is not part of this build");
        case StartRoute::TOPSHOT:
            if (_svc.to_leaderboard) return _svc.to_leaderboard();
            return _refuse_test("the leaderboard is not part of this build");
        case StartRoute::MENU: break;
    }
    _build();
}

void MenuScreen::_build() {
    if (_svc.sfx) _svc.sfx->play_music("music");
    _background(*this);
    auto* layer = make_child<CanvasLayer>(0, "menu_layer");
    if (_svc.fonts) {
        auto* logo = layer->make_child<Logo>();
        logo->setup(*_svc.fonts, LOGO_PX);
        logo->set_position({(640.0f - logo->size().x) / 2.0f, 2.0f});
    }
    _build_texts(*layer);
    _build_lines(*layer);
    _built = true;
    _model.reset(MenuLists::main_items());
    if (_svc.lang.reopen_settings()) {
        _svc.lang.set_reopen_settings(false);
        open_settings(2);
    }
    _refresh();
    _screenshot_switches();
}

void MenuScreen::_build_texts(CanvasLayer& layer) {
    const Profile& p = _svc.show.profile();
    const PaletteColor& c = COLORS[static_cast<size_t>(std::clamp(p.my_color, 0, COLOR_COUNT - 1))];
    _shown.greeting_color = {c.r, c.g, c.b, 1.0f};
    _shown.greeting = p.my_name == DEFAULT_NAME ? _svc.lang.t("Scrie-ti numele la: Personajul meu")
                                                : trf(_svc.lang, "Salut, %s!", p.my_name);
    Label* greet = add_line(layer, _shown.greeting, "greeting", {0.0f, 84.0f}, {640.0f, 26.0f});
    greet->set_translated(false);
    greet->set_color(_shown.greeting_color);
    greet->set_pivot({320.0f, 13.0f});
    if (_svc.fonts) _svc.fonts->big(*greet, 1.2f);

    _shown.record = _record_line();
    _record = add_line(layer, _shown.record, "record", {0.0f, 419.0f}, {640.0f, 18.0f});
    _record->set_translated(false);
    _record->set_color(RECORD_COLOR);
    if (_svc.net && !_svc.net->last_msg.empty()) _shown.message = _svc.net->last_msg;
    _message = add_line(layer, _shown.message, "message", {0.0f, 438.0f}, {640.0f, 18.0f});
    _message->set_translated(false);
    _message->set_color(SALMON);
    _shown.hint = _hint();
    add_line(layer, _shown.hint, "hint", {0.0f, 457.0f}, {640.0f, 20.0f})->set_translated(false);
}

void MenuScreen::_build_lines(CanvasLayer& layer) {
    const std::shared_ptr<Font> font = _svc.fonts ? _svc.fonts->font(ROW_PX, 1) : nullptr;
    for (int k = 0; k < MenuModel::ROWS; ++k) {
        const glm::vec2 at{ROW_X, ROW_Y + ROW_STEP * static_cast<float>(k)};
        auto* pill = layer.make_child<Panel>("pill");
        pill->set_position(at);
        pill->set_size(PILL_SIZE);
        pill->set_corner_radius(11.0f);
        _pills.push_back(pill);
        Label* row = add_line(layer, "", "row", at, PILL_SIZE);
        if (font) row->set_font(font);
        _rows.push_back(row);
    }
}

std::string MenuScreen::_hint() const {
    if (_svc.touch_on) return _svc.lang.t(TOUCH_HINT);
    const KeyPlatform platform = Keys::platform(_svc.os, _svc.input, false);
    std::string hint = Keys::t(_svc.lang.t(HINT), platform, _svc.lang);
    // No pad button quits the menu: on a pad the hint keeps only what the buttons do.
    if (platform == KeyPlatform::PAD) {
        const size_t last = hint.rfind(SEGMENT_GAP);
        if (last != std::string::npos) hint.resize(last);
    }
    return hint;
}

std::string MenuScreen::_record_line() const {
    if (_svc.records_path.empty()) return "";
    SettingsFile file;
    if (file.load(_svc.records_path) != SettingsFile::State::OK) return "";
    const double best = Records(_svc.records_path).load("best");
    return trf(_svc.lang, "Recordul tau la cursa: %.1f s", best == Records::NONE ? 0.0 : best);
}

std::string MenuScreen::row_text(const MenuRow& row) const {
    std::string text = _svc.lang.t(row.text);
    if (row.id == "music") {
        const bool on = _svc.sfx && _svc.sfx->music_on();
        text += ": " + _svc.lang.t(on ? "DA" : "NU");
    } else if (row.id == "gfx") {
        text += ": " + _svc.lang.t(_svc.gfx ? _svc.gfx->state_text() : "simpla (consola)");
    } else if (row.id == "lang") {
        text += ": " + Lang::name_of(_svc.lang.lang());
    }
    return text;
}

void MenuScreen::_fit(Label& row, const std::string& text) const {
    if (!_svc.fonts) return;
    // A long translation gets a smaller font rather than running past its pill.
    int px = ROW_PX;
    while (px > ROW_PX_MIN && _svc.fonts->font(px, 1)->advance(text) > PILL_SIZE.x - 8.0f) --px;
    row.set_font(_svc.fonts->font(px, 1));
}

void MenuScreen::_refresh() {
    if (!_built) return;
    _shown.record_visible = _model.depth() == 0 && !_shown.record.empty();
    _record->set_visible(_shown.record_visible);
    _shown.message = !_notice_text.empty() ? _notice_text : (_svc.net ? _svc.net->last_msg : "");
    _message->set_text(_shown.message);
    _shown.selected_line = -1;
    const auto lines = _model.lines();
    for (size_t k = 0; k < lines.size(); ++k) {
        const MenuModel::Line& line = lines[k];
        std::string text;
        if (line.row >= 0) text = line.marker ? "..." : row_text(_model.items()[static_cast<size_t>(line.row)]);
        const bool pill = line.row >= 0 && !line.marker;
        if (line.selected) _shown.selected_line = static_cast<int>(k);
        _shown.lines[k] = text;
        _shown.pills[k] = pill;
        _fit(*_rows[k], text);
        _rows[k]->set_text(std::move(text));
        _rows[k]->set_color(line.selected ? SEL_TEXT : ROW_TEXT);
        _rows[k]->set_shadow_color(line.selected ? glm::vec4(0.0f) : SHADOW);
        _pills[k]->set_visible(pill);
        _pills[k]->set_fill_color(line.selected ? SEL_PILL : ROW_PILL);
    }
}
