/*
 * Builds the display's canvas nodes once in the constructor, then copies the text model into them
 * on each sync. The layer is owned here until take_layer hands it on; after that only weak handles
 * remain, which is why sync and show_results check them before use. Texts go through one helper
 * that skips unchanged strings. The results table is separate: it is created by show_results with
 * fixed contents, and sync does not touch it afterwards.
 */
#include "round/hud/hud_view.h"

#include <algorithm>

#include "engine/ui/canvas_layer.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/texture_rect.h"
#include "round/hud/hud_model.h"
#include "round/results/results_model.h"

namespace {

constexpr glm::vec4 PILL_FILL{0.08f, 0.1f, 0.3f, 0.65f};
constexpr glm::vec4 PANEL_FILL{0.05f, 0.05f, 0.12f, 0.6f};
constexpr glm::vec4 SHADOW{0.0f, 0.0f, 0.0f, 0.7f};
constexpr float BOARD_LINE = 18.0f;
constexpr float HEART = 22.0f;
constexpr float TABLE_ROW = 17.0f;
constexpr int TABLE_PX = 14;
constexpr std::array<float, 4> TABLE_COLUMNS = {90.0f, 140.0f, 300.0f, 450.0f};

// A text is only handed on when it changed, so a label keeps its layout between frames.
void put_text(Label& l, const std::string& text) {
    if (l.text() != text) l.set_text(text);
}

}  // namespace

HudView::HudView(FontCache& fonts, TextureHandle heart_full, TextureHandle heart_empty)
    : _fonts(fonts), _heart_full(heart_full), _heart_empty(heart_empty) {
    _owned = std::make_unique<CanvasLayer>(LAYER, "hud");
    // The weak handle must be set before the first pill or label is made, because _pill and _label
    // reach the layer through it and not through _owned.
    _layer = _owned.get();
    _board_box = _owned->make_child<Panel>("board");
    _board_box.get()->set_fill_color(PANEL_FILL);
    _board_box.get()->set_corner_radius(8.0f);
    _board = _owned->make_child<RichLabel>("", "board_text");
    _board.get()->set_translated(false);
    _time = _pill(8, 8, 120, 28, 1.3f);
    _rank = _pill(512, 8, 120, 28, 1.3f);
    _rank.box.get()->set_border_color(hud_colors::GOLD);
    _rank.box.get()->set_border_width(2.0f);
    _status = _pill(220, 8, 200, 24, 1.0f);
    _status.label.get()->set_color(hud_colors::GOLD);
    _intro = _label(120, 110, 400, 60, 1.6f);
    _title = _label(120, 60, 400, 24, 1.2f);
    _goal = _label(120, 86, 400, 20, 1.0f);
    _center = _label(120, 190, 400, 70, 3.0f);
    _toast = _label(60, 330, 520, 24, 1.1f);
    _toast.get()->set_color(hud_colors::TOAST);
    _hint = _label(10, 452, 620, 20, 0.9f);
    _frame = _label(6, 430, 100, 16, 0.8f);
    _frame.get()->set_align(HAlign::LEFT);
    _frame.get()->set_modulate({1.0f, 1.0f, 1.0f, 0.5f});
    _lamp_box = _owned->make_child<Panel>("lamp_box");
    _lamp_box.get()->set_position({520, 48});
    _lamp_box.get()->set_size({112, 40});
    _lamp_box.get()->set_fill_color(PILL_FILL);
    _lamp_box.get()->set_corner_radius(8.0f);
    _lamp = _lamp_box.get()->make_child<Panel>("lamp");
    _lamp.get()->set_position({6, 6});
    _lamp.get()->make_circle(14.0f);
    _lamp_word = _lamp_box.get()->make_child<Label>("", "lamp_word");
    _lamp_word.get()->set_position({38, 10});
    _lamp_word.get()->set_size({70, 20});
    _lamp_word.get()->set_translated(false);
    _objectives_box = _owned->make_child<Panel>("objectives_box");
    _objectives_box.get()->set_position({452, 96});
    _objectives_box.get()->set_fill_color(PILL_FILL);
    _objectives_box.get()->set_corner_radius(8.0f);
    _objectives = _objectives_box.get()->make_child<RichLabel>("", "objectives");
    _objectives.get()->set_position({8, 6});
    _objectives.get()->set_translated(false);
}

HudView::~HudView() = default;

// Moves ownership out while _layer still points at the same node, so sync keeps working. A second
// call would return null.
std::unique_ptr<Node> HudView::take_layer() { return std::move(_owned); }

// The box takes the enlarged size while its label keeps the plain one and is scaled up by the font
// cache. For example 120 x 28 at 1.3 gives a box of 156 x 36.4 around a label laid out at 120 x
// 28.
HudView::Pill HudView::_pill(float x, float y, float w, float h, float enlarge) {
    Pill p;
    CanvasLayer* layer = _layer.get();
    p.box = layer->make_child<Panel>("pill");
    Panel* box = p.box.get();
    box->set_position({x, y});
    box->set_size({w * enlarge, h * enlarge});
    box->set_fill_color(PILL_FILL);
    // Half the enlarged height as radius makes the ends full half circles, 18.2 for a height of
    // 36.4.
    box->set_corner_radius(h * enlarge * 0.5f);
    Label* l = box->make_child<Label>("", "pill_text");
    l->set_size({w, h});
    l->set_align(HAlign::CENTER, VAlign::CENTER);
    l->set_shadow_color(SHADOW);
    l->set_translated(false);
    // The label sits at the box's corner and scales from there, so w x h grows to exactly the
    // box's size.
    if (enlarge != 1.0f) _fonts.big(*l, enlarge, glm::vec2(0.0f), glm::vec2(w, h), glm::vec2(0.0f));
    p.label = l;
    return p;
}

Label* HudView::_label(float x, float y, float w, float h, float enlarge) {
    Label* l = _layer.get()->make_child<Label>("", "text");
    l->set_position({x, y});
    l->set_size({w, h});
    l->set_align(HAlign::CENTER, VAlign::CENTER);
    l->set_shadow_color(SHADOW);
    l->set_translated(false);
    if (enlarge != 1.0f) {
        // The enlarged text fills the same box, scaled about its centre.
        const glm::vec2 box(w, h);
        // Size and position are shrunk first so that scaling brings them back to the asked box.
        // The centre text, 400 x 70 at (120, 190) and 3.0, is laid out as 133.3 x 23.3 at (253.3,
        // 213.3); its centre stays at (320, 225), and three times the size is 400 x 70 again.
        _fonts.big(*l, enlarge, glm::vec2(x, y) + box * (enlarge - 1.0f) * 0.5f / enlarge, box / enlarge,
                   box * 0.5f / enlarge);
    }
    return l;
}

// The colour in `t` is not read here. A pill that needs another colour gets it from whoever made
// it, as the status pill does in the constructor and the XP pill in show_results.
void HudView::_sync_pill(const Pill& pill, const HudText& t) {
    Panel* box = pill.box.get();
    Label* l = pill.label.get();
    if (!box || !l) return;
    box->set_visible(t.visible);
    put_text(*l, t.text);
}

void HudView::sync(const HudModel& m) {
    CanvasLayer* layer = _layer.get();
    if (!layer) return;
    layer->set_offset({layer->offset().x, m.layer_shift});  // x is the centring margin
    _sync_pill(_time, m.time_pill);
    _sync_pill(_rank, m.rank_pill);
    _sync_pill(_status, m.status_pill);
    // These labels need only visibility and text. The lamp word is among them although it sits in
    // the lamp box, so it has its own flag besides the box's; its colour follows below.
    const std::array<std::pair<Label*, const HudText*>, 8> plain = {{
        {_intro.get(), &m.intro}, {_title.get(), &m.banner_title}, {_goal.get(), &m.banner_goal},
        {_center.get(), &m.center}, {_toast.get(), &m.toast}, {_hint.get(), &m.hint},
        {_frame.get(), &m.frame_line}, {_lamp_word.get(), &m.lamp_word},
    }};
    for (auto [label, text] : plain) {
        if (!label) continue;
        label->set_visible(text->visible);
        put_text(*label, text->text);
    }
    // Transparency works through alpha alone, so the hint keeps its text and visible flag while
    // nothing of it is seen.
    if (Label* hint = _hint.get()) hint->set_modulate({1.0f, 1.0f, 1.0f, m.hint_transparent ? 0.0f : 1.0f});
    if (Label* word = _lamp_word.get()) word->set_color(m.lamp_word.color);
    if (Panel* lamp = _lamp_box.get()) lamp->set_visible(m.lamp_visible);
    if (Panel* lamp = _lamp.get()) lamp->set_fill_color(m.lamp_color);
    // The hearts take y 50 to 72, so the board starts at 84 below them, or at 60 when there are
    // none. The test is on the list and not on hearts_visible, so hiding the hearts does not make
    // the board jump.
    const float board_y = m.hearts.empty() ? 60.0f : 84.0f;
    if (Panel* box = _board_box.get()) {
        box->set_visible(m.board_visible);
        box->set_position({8.0f, board_y});
        // Grows with the number of lines: eight racers give 8 + 8 * 18 = 152.
        box->set_size({170.0f, 8.0f + BOARD_LINE * static_cast<float>(m.board_lines.size())});
    }
    // The board's text is a sibling of its box, not a child, so visibility and position have to be
    // set on both and kept in step.
    if (RichLabel* board = _board.get()) {
        board->set_visible(m.board_visible);
        board->set_position({14.0f, board_y + 4.0f});
        // Joining the lines builds a new string, so it is done only while the board shows.
        if (m.board_visible) put_text(*board, m.board_text());
    }
    if (Panel* box = _objectives_box.get()) {
        box->set_visible(m.objectives_visible);
        // 26 covers the heading and the margins, then 18 for each objective: three objectives give
        // 80.
        box->set_size({180.0f, 26.0f + 18.0f * static_cast<float>(m.objectives.size())});
        if (m.objectives_visible && _objectives.get()) {
            std::string text = "[color=#8a8a9a]OBIECTIVE:[/color]";
            for (const HudObjective& o : m.objectives) {
                text += o.done ? "\n[color=#66eb73]v " + o.text + "[/color]" : "\no " + o.text;
            }
            put_text(*_objectives.get(), text);
        }
    }
    _sync_hearts(m);
}

// Heart nodes are added when the model has more than before and are never removed; surplus ones
// are only hidden. Relies on sync having checked the layer.
void HudView::_sync_hearts(const HudModel& m) {
    CanvasLayer* layer = _layer.get();
    while (_hearts.size() < m.hearts.size()) {
        TextureRect* h = layer->make_child<TextureRect>("heart");
        // The count before adding is the new heart's index, so the third one lands at x 8 + 2 * 22
        // = 52.
        h->set_position({8.0f + HEART * static_cast<float>(_hearts.size()), 50.0f});
        h->set_size({HEART, HEART});
        _hearts.emplace_back(h);
    }
    for (size_t i = 0; i < _hearts.size(); ++i) {
        TextureRect* h = _hearts[i].get();
        if (!h) continue;
        h->set_visible(m.hearts_visible && i < m.hearts.size());
        // The bound check keeps surplus nodes from reading past the model's list; they keep their
        // last texture while hidden.
        if (i < m.hearts.size()) h->set_texture(m.hearts[i] ? _heart_full : _heart_empty);
    }
}

// Makes new nodes on each call and removes none, so a second call would stack another table over
// the first.
void HudView::show_results(const ResultsModel& r) {
    CanvasLayer* layer = _layer.get();
    if (!layer) return;
    // A strip along the top edge: the podium's name tags stand just below it.
    Label* title = _label(60, 2, 520, RESULTS_TITLE_BOTTOM - 2.0f, 1.7f);
    put_text(*title, r.title);
    Panel* box = layer->make_child<Panel>("results");
    box->set_position({50, 232});
    box->set_size({540, 236});
    box->set_fill_color(PANEL_FILL);
    box->set_corner_radius(10.0f);
    const std::shared_ptr<Font> small = _fonts.font(TABLE_PX);
    // Cells are children of the results box, so their coordinates count from its corner.
    auto cell = [&](float x, float y, const ResultsCell& c) {
        Label* l = box->make_child<Label>(c.text, "cell");
        l->set_translated(false);
        l->set_font(small);
        l->set_position({x, y});
        l->set_size({140, TABLE_ROW});
        l->set_color(c.color);
        l->set_shadow_color(SHADOW);
    };
    float y = 36.0f;
    // TABLE_COLUMNS holds canvas positions, and taking off the box's x of 50 makes them local: 90
    // becomes 40. Header and rows may have at most four cells, one for each column.
    for (size_t i = 0; i < r.header.size(); ++i) cell(TABLE_COLUMNS[i] - 50.0f, y, r.header[i]);
    for (const ResultsRow& row : r.rows) {
        // The step comes before the cells, so the first row is at 53, under the header at 36.
        // Eight rows end at 172 + 17 = 189, just above the upper footer at 190.
        y += TABLE_ROW;
        for (size_t i = 0; i < row.size(); ++i) cell(TABLE_COLUMNS[i] - 50.0f, y, row[i]);
    }
    // No XP text means no pill at all. Otherwise it fills y 200 to 224, clear of the box that
    // starts at 232.
    if (!r.xp_line.empty()) {
        _xp = _pill(120, 200, 400, 24, 1.0f);
        _sync_pill(_xp, {r.xp_line, true, r.xp_gold ? hud_colors::GOLD : hud_colors::WHITE});
        if (Panel* xp = _xp.box.get()) {
            xp->set_border_color(hud_colors::GOLD);
            xp->set_border_width(r.xp_gold ? 2.0f : 0.0f);
        }
        // _sync_pill ignores the colour passed to it above, so the label is coloured here.
        if (Label* l = _xp.label.get()) l->set_color(r.xp_gold ? hud_colors::GOLD : hud_colors::WHITE);
    }
    auto footer = [&](float fy, const std::string& text, glm::vec4 color) {
        Label* l = box->make_child<Label>(text, "footer");
        l->set_translated(false);
        l->set_position({10, fy});
        l->set_size({520, 18});
        l->set_align(HAlign::CENTER);
        l->set_color(color);
        l->set_shadow_color(SHADOW);
    };
    footer(190.0f, r.footer_top, hud_colors::GOLD);
    footer(212.0f, r.footer_bottom, hud_colors::WHITE);
}
