/*
 * Runs one list of choices at a time on a panel: choices() builds the rows, keys() and press()
 * move the selection or return the chosen id, and close() ends the list. Items, rows and labels
 * share one index, so they must be filled and cleared together. The class does not act on an id;
 * the caller does. It holds node references, not ownership, and checks them before use.
 */
#include "bubble/bubble_menus.h"

#include "bubble/bubble_widgets.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"

namespace {

constexpr float ROW_STEP = 30.0f;
constexpr float ROW_H = 26.0f;
constexpr float ROW_MARGIN = 16.0f;
constexpr glm::vec4 ROW_GOLD{1.0f, 0.8f, 0.22f, 1.0f};
constexpr glm::vec4 ROW_BLUE{0.08f, 0.12f, 0.36f, 0.95f};
constexpr glm::vec4 ROW_DARK_TEXT{0.12f, 0.08f, 0.2f, 1.0f};
constexpr float START_W = 380.0f;
constexpr float START_H = 238.0f;

}  // namespace

// Starts a new list with the first row selected. Rows of an earlier list are only forgotten here;
// close() is what frees their panel.
void BubbleMenus::choices(Panel& panel, float y, std::vector<Item> items) {
    _panel = NodeRef<Panel>(&panel);
    _items = std::move(items);
    _rows.clear();
    _labels.clear();
    _sel = 0;
    const float w = panel.size().x - 2.0f * ROW_MARGIN;
    for (size_t i = 0; i < _items.size(); ++i) {
        auto* row = panel.make_child<Panel>("row");
        // Rows are 26 high and 30 apart, which leaves gaps of 4. From y = 74 the four start rows
        // begin at 74, 104, 134 and 164, and the last ends at 190, above the note at 200.
        row->set_position({ROW_MARGIN, y + ROW_STEP * static_cast<float>(i)});
        row->set_size({w, ROW_H});
        row->set_corner_radius(ROW_H * 0.5f);
        Label* l = _w.text(*row, _items[i].text, {0.0f, 0.0f}, 16, BubbleWidgets::WHITE, {w, ROW_H}, HAlign::CENTER);
        _rows.emplace_back(row);
        _labels.emplace_back(l);
    }
    refresh();
}

// Repaints every row from `_sel`, so it must run after each change of the selection.
void BubbleMenus::refresh() {
    for (size_t i = 0; i < _rows.size(); ++i) {
        const bool sel = static_cast<int>(i) == _sel;
        if (Panel* r = _rows[i].get()) r->set_fill_color(sel ? ROW_GOLD : ROW_BLUE);
        if (Label* l = _labels[i].get()) {
            // Dark text on gold reads best without the dark outline.
            l->set_color(sel ? ROW_DARK_TEXT : BubbleWidgets::WHITE);
            l->set_shadow_color(sel ? glm::vec4(0.0f) : BubbleWidgets::SHADOW);
            _w.set_px(*l, 16, sel ? 0 : -1);
        }
    }
}

std::optional<std::string> BubbleMenus::keys(const Input& input, const Sound& sound) {
    const int n = static_cast<int>(_items.size());
    // Besides having nothing to choose, an empty list would make the modulo below divide by zero.
    if (n == 0) return std::nullopt;
    // One call handles one action, and a move wins over a confirmation pressed in the same frame.
    if (input.is_just_pressed("move_back")) {
        _sel = (_sel + 1) % n;
        refresh();
        if (sound) sound("tick");
    } else if (input.is_just_pressed("move_fwd")) {
        // Adding n first keeps the value from going negative: from row 0 of 4 it gives 3, the last
        // row.
        _sel = (_sel + n - 1) % n;
        refresh();
        if (sound) sound("tick");
    } else if (input.is_just_pressed("jump") || input.is_just_pressed("restart")) {
        if (sound) sound("select");
        return _items[static_cast<size_t>(_sel)].id;
    }
    return std::nullopt;
}

// A hit both selects and confirms the row. The id is returned as a copy, so the caller may close
// the menu while handling it.
std::optional<std::string> BubbleMenus::press(glm::vec2 pos, const Sound& sound) {
    for (size_t i = 0; i < _rows.size(); ++i) {
        if (!CanvasItem::hit(_rows[i].get(), pos)) continue;
        _sel = static_cast<int>(i);
        refresh();
        if (sound) sound("select");
        return _items[i].id;
    }
    return std::nullopt;
}

void BubbleMenus::close() {
    // Freeing is only queued, but clearing the lists below makes keys() and press() find nothing
    // from now on. The rows are children of the panel and go with it.
    if (Panel* p = _panel.get()) p->queue_free();
    _panel.reset();
    _items.clear();
    _rows.clear();
    _labels.clear();
    _sel = 0;
}

// Keeps the rows and the selection for when the panel is shown again. keys() does not look at
// visibility, so the caller decides whether a hidden menu is asked.
void BubbleMenus::set_visible(bool on) {
    if (Panel* p = _panel.get()) p->set_visible(on);
}

// The panel is created at the origin; center() moves it to its place. The second string of each
// choice is the id that keys() and press() hand back.
Panel* BubbleMenus::open_start(Node& parent, int64_t best, int64_t today, const std::string& day_text) {
    BubblePanel* p = _w.panel(parent, {0.0f, 0.0f}, {START_W, START_H});
    p->set_fill_color({0.16f, 0.22f, 0.58f, 0.95f});
    p->set_border_color(BubbleWidgets::GOLD);
    p->set_border_width(3.0f);
    _w.text(*p, "BUBBLE SHOOTER", {0.0f, 10.0f}, 28, BubbleWidgets::GOLD, {START_W, 34.0f}, HAlign::CENTER);
    std::string record = "Recordul tau: " + BubbleWidgets::fmt_score(best);
    // Today's score is shown only when it is above 0.
    if (today > 0) record += "   Azi: " + BubbleWidgets::fmt_score(today);
    _w.text(*p, record, {0.0f, 46.0f}, 15, BubbleWidgets::WHITE, {START_W, 20.0f}, HAlign::CENTER);
    choices(*p, 74.0f,
            {{"Joc clasic (nivel dupa nivel)", "classic"},
             {strf("Provocarea zilei (%s)", day_text.c_str()), "daily"},
             {"Clasament online", "top"},
             {"Inapoi la meniu", "back"}});
    _w.text(*p, "Provocarea zilei: aceeasi tabla pentru toti, azi", {0.0f, 200.0f}, 12, {0.8f, 0.88f, 1.0f, 1.0f},
            {START_W, 20.0f}, HAlign::CENTER);
    return p;
}

void BubbleMenus::center(Panel& panel, glm::vec2 canvas, bool portrait) {
    const float k = portrait ? 1.35f : 1.0f;
    panel.set_scale(glm::vec2(k));
    // The scaled size has to be used, or the enlarged portrait panel would sit off centre. The 380
    // x 238 start panel on a 640 x 480 canvas lands at (130, 121).
    panel.set_position((canvas - panel.size() * k) * 0.5f);
}
