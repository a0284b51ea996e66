/*
 * Builds the heads-up display as two columns of panels plus a hint line, and copies the game's
 * values into its labels. build() has to run first, since it creates the layer and columns that
 * the rest hangs on. After that layout() places things, update() writes the counters and power
 * slots, and tick() writes the clock and combo bar. Nodes are held by references that are tested
 * before use, so the refresh methods do nothing for a missing node. The results panel is separate
 * and is made and dropped on demand.
 */
#include "bubble/bubble_hud.h"

#include <algorithm>

#include "bubble/bubble_game.h"
#include "bubble/bubble_icon.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"

namespace {

constexpr glm::vec4 VIOLET{0.45f, 0.25f, 0.75f, 1.0f};
constexpr glm::vec4 DARK{0.12f, 0.08f, 0.25f, 1.0f};
constexpr glm::vec4 SLOT_BLUE{0.2f, 0.38f, 0.8f, 1.0f};
constexpr glm::vec4 SLOT_GOLD{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 SLATE{0.38f, 0.42f, 0.5f, 1.0f};
constexpr glm::vec4 PINK{0.95f, 0.35f, 0.65f, 1.0f};
constexpr glm::vec4 AMBER{1.0f, 0.7f, 0.15f, 1.0f};
constexpr glm::vec4 PALE_BLUE{0.7f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 PALE_GREEN{0.65f, 1.0f, 0.65f, 1.0f};
constexpr glm::vec4 DIM{0.3f, 0.3f, 0.45f, 1.0f};
// Inner width of the combo track: 136 minus a margin of 2 on each side.
constexpr float COMBO_FULL = 132.0f;
// The order must follow the power kinds: index i belongs to kind i + 1.
constexpr std::array<const char*, 3> SLOT_ICONS = {"bomb", "rainbow", "crystal"};

// Creates the node as a child of `parent`; the returned pointer is for setting it up, not for
// deleting it.
template <class T, class... Args>
T* add(Node& parent, Args&&... args) {
    return parent.make_child<T>(std::forward<Args>(args)...);
}

BubbleIcon* icon(Node& parent, const char* kind, glm::vec2 pos, float size) {
    auto* i = add<BubbleIcon>(parent, kind, size);
    i->set_position(pos);
    return i;
}

}  // namespace

BubbleHud::BubbleHud(Node& screen, FontCache* fonts) : _screen(screen), _w(fonts) {}

bool BubbleHud::is_built() const { return _layer.get() != nullptr; }

CanvasLayer* BubbleHud::layer() const { return _layer.get(); }

// _left and _right must be set before the two column builders run, because those dereference them
// without a check.
void BubbleHud::build(const std::string& hint, const std::function<void(Node&)>& logo) {
    auto* layer = add<CanvasLayer>(_screen, LAYER, "hud");
    layer->set_full_width(true);
    _layer = NodeRef<CanvasLayer>(layer);
    _left = NodeRef<CanvasItem>(add<CanvasItem>(*layer, "left"));
    _right = NodeRef<CanvasItem>(add<CanvasItem>(*layer, "right"));
    _build_left(logo);
    _build_right();
    Label* h = _w.text(*layer, hint, {0.0f, 458.0f}, 12, {1.0f, 1.0f, 1.0f, 0.9f}, {640.0f, 18.0f}, HAlign::CENTER);
    _hint = NodeRef<Label>(h);
}

void BubbleHud::_build_left(const std::function<void(Node&)>& logo) {
    CanvasItem& col = *_left.get();
    // A caller can draw its own logo into the column; an empty function falls back to plain text.
    if (logo) {
        logo(col);
    } else {
        _w.text(col, "ZIBO", {18.0f, 2.0f}, 46, BubbleWidgets::GOLD);
    }
    auto* mode = add<Panel>(col, "mode_panel");
    // Panels put in _panels are the ones covers() tests. The logo and the hint are not listed, so
    // a point over them alone doesn't count as covered.
    _panels.emplace_back(mode);
    mode->set_position({10.0f, 62.0f});
    mode->set_size({160.0f, 46.0f});
    mode->set_fill_color(VIOLET);
    mode->set_corner_radius(16.0f);
    mode->set_border_color(DARK);
    mode->set_border_width(3.0f);
    _w.text(*mode, "MOD:", {0.0f, 3.0f}, 14, BubbleWidgets::WHITE, {160.0f, 16.0f}, HAlign::CENTER);
    _mode = NodeRef<Label>(_w.text(*mode, "BUBBLE SHOOTER", {0.0f, 19.0f}, 19, BubbleWidgets::GOLD, {160.0f, 24.0f}, HAlign::CENTER));

    BubblePanel* score = _w.panel(col, {10.0f, 116.0f}, {160.0f, 150.0f});
    _panels.emplace_back(score);
    icon(*score, "star", {8.0f, 8.0f}, 36.0f);
    _w.text(*score, "Scor", {54.0f, 6.0f}, 13);
    _score = NodeRef<Label>(_w.text(*score, "0", {54.0f, 20.0f}, 24, BubbleWidgets::GOLD));
    icon(*score, "clock", {10.0f, 60.0f}, 32.0f);
    _w.text(*score, "Timp", {54.0f, 56.0f}, 13);
    _time = NodeRef<Label>(_w.text(*score, "00:00", {54.0f, 70.0f}, 20));
    icon(*score, "bars", {11.0f, 108.0f}, 30.0f);
    _level = NodeRef<Label>(_w.text(*score, "Nivel 1", {54.0f, 110.0f}, 20));
}

void BubbleHud::_build_right() {
    CanvasItem& col = *_right.get();
    BubblePanel* balls = _w.panel(col, {470.0f, 8.0f}, {160.0f, 84.0f});
    _panels.emplace_back(balls);
    icon(*balls, "balls", {6.0f, 16.0f}, 52.0f);
    _w.text(*balls, "Bule ramase", {64.0f, 8.0f}, 14);
    _shots = NodeRef<Label>(_w.text(*balls, "0", {64.0f, 24.0f}, 32));
    _row = NodeRef<Label>(_w.text(*balls, "", {64.0f, 64.0f}, 11, PALE_BLUE));

    BubblePanel* combo = _w.panel(col, {470.0f, 100.0f}, {160.0f, 62.0f});
    _panels.emplace_back(combo);
    _combo = NodeRef<Label>(_w.text(*combo, "Combo x1", {12.0f, 6.0f}, 22, BubbleWidgets::GOLD));
    auto* track = add<Panel>(*combo, "combo_track");
    track->set_position({12.0f, 38.0f});
    track->set_size({136.0f, 14.0f});
    track->set_fill_color({0.05f, 0.07f, 0.2f, 0.9f});
    track->set_corner_radius(7.0f);
    auto* fill = add<Panel>(*track, "combo_fill");
    fill->set_position({2.0f, 2.0f});
    // Starts empty; tick() sets the width. The height of 10 leaves a margin of 2 above and below
    // in the 14 high track.
    fill->set_size({0.0f, 10.0f});
    fill->set_fill_color(AMBER);
    fill->set_corner_radius(5.0f);
    _combo_fill = NodeRef<Panel>(fill);

    BubblePanel* powers = _w.panel(col, {470.0f, 170.0f}, {160.0f, 92.0f});
    // Kept apart from the other panels because layout() moves this one vertically within the
    // column.
    _power_panel = NodeRef<Panel>(powers);
    _panels.emplace_back(powers);
    _w.text(*powers, "Power-up-uri", {12.0f, 6.0f}, 15);
    for (int i = 0; i < 3; ++i) {
        auto* slot = add<Panel>(*powers, "slot");
        // Slots are 46 wide at a step of 50, so they start at 8, 58 and 108 with gaps of 4. The
        // last one ends at 154, inside the 160 wide panel.
        slot->set_position({8.0f + 50.0f * static_cast<float>(i), 28.0f});
        slot->set_size({46.0f, 46.0f});
        slot->set_corner_radius(10.0f);
        slot->set_fill_color(SLOT_BLUE);
        slot->set_border_color(BubbleWidgets::BORDER);
        slot->set_border_width(2.0f);
        icon(*slot, SLOT_ICONS[static_cast<size_t>(i)], {5.0f, 5.0f}, 36.0f);
        auto* badge = add<Panel>(*slot, "badge");
        // The badge reaches to 50 in both directions, so it hangs 4 past the slot's lower right
        // corner.
        badge->set_position({28.0f, 30.0f});
        badge->set_size({22.0f, 20.0f});
        badge->set_corner_radius(8.0f);
        badge->set_fill_color(PINK);
        badge->set_border_color(BubbleWidgets::WHITE);
        badge->set_border_width(1.5f);
        Label* count = _w.text(*badge, "0", {0.0f, 0.0f}, 13, BubbleWidgets::WHITE, {22.0f, 20.0f}, HAlign::CENTER);
        // The text is a bare number, so it is kept out of translation.
        count->set_translated(false);
        // Kind 0 is the plain colour ball, which has no slot, hence i + 1. update() uses this kind
        // as its index into game.powers.
        _slots[static_cast<size_t>(i)] = {NodeRef<Panel>(slot), NodeRef<Panel>(badge), NodeRef<Label>(count), i + 1};
    }
}

// Positions and scales whole columns, so their panels keep the coordinates given at build time.
// The hint hangs on the layer itself and therefore doesn't take the column scale.
void BubbleHud::layout(const LayoutResult& r) {
    if (CanvasItem* l = _left.get()) {
        l->set_position(r.left_pos);
        l->set_scale(glm::vec2(r.column_scale));
    }
    if (CanvasItem* rc = _right.get()) {
        rc->set_position(r.right_pos);
        rc->set_scale(glm::vec2(r.column_scale));
    }
    // This y is in the column's own coordinates, so the column's position and scale apply on top
    // of it.
    if (Panel* p = _power_panel.get()) p->set_position({470.0f, r.power_panel_y});
    if (Label* h = _hint.get()) {
        h->set_visible(r.hint_visible);
        h->set_position(r.hint_pos);
    }
}

void BubbleHud::set_mode(bool daily) {
    Label* m = _mode.get();
    if (!m) return;
    m->set_text(daily ? "PROVOCAREA ZILEI" : "BUBBLE SHOOTER");
    // The daily title is longer and gets a smaller font to suit the same 160 wide box.
    _w.set_px(*m, daily ? 16 : 19);
}

// Copies the values that change in steps, such as score, shots, misses and powers. It keeps no
// copy of its own, so it must be called again after the game changes them. day_text is used only
// in daily mode.
void BubbleHud::update(const BubbleGame& game, const std::string& day_text) {
    if (!is_built()) return;
    if (Label* l = _score.get()) l->set_text(BubbleWidgets::fmt_score(game.score));
    if (Label* l = _level.get()) l->set_text(game.mode == BubbleMode::DAILY ? "Ziua " + day_text : strf("Nivel %d", game.level));
    if (Label* l = _shots.get()) l->set_text(std::to_string(game.shots));
    // Counts down as misses add up: with descend_every 7 and 2 misses it shows 5.
    if (Label* l = _row.get()) l->set_text(strf("Rand nou in %d", game.descend_every - game.misses));
    // A streak of 0 is shown as x1.
    if (Label* l = _combo.get()) l->set_text(strf("Combo x%d", std::max(1, game.streak)));
    for (const Slot& s : _slots) {
        Panel* p = s.panel.get();
        if (!p) continue;
        const int count = game.powers[static_cast<size_t>(s.kind)];
        if (Label* l = s.label.get()) l->set_text(std::to_string(count));
        const bool selected = game.power == s.kind;
        // Selection takes precedence over stock: gold when selected, otherwise blue with some left
        // and slate with none.
        p->set_fill_color(selected ? SLOT_GOLD : (count > 0 ? SLOT_BLUE : SLATE));
        p->set_border_color(selected ? BubbleWidgets::WHITE : BubbleWidgets::BORDER);
        // An empty slot is also dimmed to 0.55, unless it is the selected one.
        p->set_modulate({1.0f, 1.0f, 1.0f, count == 0 && !selected ? 0.55f : 1.0f});
    }
}

// Handles the values that run with time, which hud_changed() isn't raised for on each step; only
// the lapse of the combo raises it.
void BubbleHud::tick(const BubbleGame& game) {
    if (Label* l = _time.get()) {
        // Whole seconds, rounded down: 75.9 shows as 01:15. Minutes aren't split into hours, so
        // 3600 seconds shows as 60:00.
        const int secs = static_cast<int>(std::max(0.0f, game.time));
        l->set_text(strf("%02d:%02d", secs / 60, secs % 60));
    }
    if (Panel* f = _combo_fill.get()) {
        // The bar is full at a combo_t of 7 or more and shrinks in proportion: 3.5 gives 66 of
        // 132. Without a streak it is empty whatever the timer holds.
        const float w = game.streak > 0 ? COMBO_FULL * std::clamp(game.combo_t / 7.0f, 0.0f, 1.0f) : 0.0f;
        f->set_size({w, 10.0f});
        // A sliver of half a unit or less is hidden rather than drawn with its rounded corners.
        f->set_visible(w > 0.5f);
    }
}

// Tells whether a point lies on one of the column panels, so that a caller can keep such a press
// from reaching the board.
bool BubbleHud::covers(glm::vec2 pos) const {
    for (const auto& p : _panels) {
        if (CanvasItem::hit(p.get(), pos)) return true;
    }
    return false;
}

float BubbleHud::combo_width() const {
    const Panel* f = _combo_fill.get();
    return f ? f->size().x : 0.0f;
}

bool BubbleHud::hint_visible() const {
    const Label* h = _hint.get();
    return h && h->is_visible();
}

// Looks up a label by a short name; an unknown name gives null, so callers have to check the
// result.
Label* BubbleHud::label(std::string_view which) const {
    if (which == "score") return _score.get();
    if (which == "time") return _time.get();
    if (which == "level") return _level.get();
    if (which == "shots") return _shots.get();
    if (which == "row") return _row.get();
    if (which == "combo") return _combo.get();
    if (which == "mode") return _mode.get();
    if (which == "hint") return _hint.get();
    return nullptr;
}

// Replaces any open results panel with a new one and returns it with the y where the caller's
// choices begin. The panel is created at the layer's origin and isn't positioned here. Without a
// layer the returned Results is left at its defaults.
BubbleHud::Results BubbleHud::show_results(const std::string& title, int stars, const std::vector<std::string>& lines,
                                          const std::string& rank_text, size_t choices) {
    close_results();
    Results out;
    CanvasLayer* layer = _layer.get();
    if (!layer) return out;
    // These amounts must match the steps of y below. For 2 stars, 3 lines and 2 choices the height
    // is 120 + 42 + 66 + 60 = 288. The rank line then sits at 48 + 42 + 66 = 156 and choices_y is
    // 186, so two choices of 30 end at 246 and leave 42 below.
    const float h = 120.0f + (stars > 0 ? 42.0f : 0.0f) + 22.0f * static_cast<float>(lines.size()) +
                    30.0f * static_cast<float>(choices);
    BubblePanel* p = _w.panel(*layer, {0.0f, 0.0f}, {300.0f, h});
    p->set_fill_color({0.16f, 0.22f, 0.58f, 0.95f});
    p->set_border_color(BubbleWidgets::GOLD);
    p->set_border_width(4.0f);
    _w.text(*p, title, {0.0f, 12.0f}, 22, BubbleWidgets::GOLD, {300.0f, 30.0f}, HAlign::CENTER);
    float y = 48.0f;
    if (stars > 0) {
        const std::array<float, 3> xs = {96.0f, 134.0f, 172.0f};
        for (int i = 0; i < 3; ++i) {
            BubbleIcon* s = icon(*p, "star", {xs[static_cast<size_t>(i)], y}, 34.0f);
            // Three stars are drawn whenever the row is shown, and the ones not earned are dimmed:
            // with 2 stars only the third is.
            if (i >= stars) s->set_tint(DIM);
        }
        y += 42.0f;
    }
    for (const std::string& line : lines) {
        _w.text(*p, line, {0.0f, y}, 16, BubbleWidgets::WHITE, {300.0f, 22.0f}, HAlign::CENTER);
        y += 22.0f;
    }
    _rank = NodeRef<Label>(_w.text(*p, rank_text, {0.0f, y}, 14, PALE_GREEN, {300.0f, 20.0f}, HAlign::CENTER));
    // Advances even when rank_text is empty, so the choices don't depend on whether there is a
    // rank to show.
    y += 30.0f;
    _results = NodeRef<Panel>(p);
    out.panel = _results;
    out.choices_y = y;
    return out;
}

void BubbleHud::close_results() {
    // queue_free() defers the deletion, so the references are dropped at once and a new panel can
    // be opened straight away. The rank label is a child of the panel and goes with it. Calling
    // this with no panel open is harmless.
    if (Panel* p = _results.get()) p->queue_free();
    _results.reset();
    _rank.reset();
}
