/*
 * Lays out the on-screen name keyboard and turns touch events into changes of the screen.
 * _on_tapped notes where a finger went down, or hands the point to the keyboard while editing;
 * _on_released acts on the noted point if the finger did not move, so a drag walks the rows
 * without also tapping one. _tap picks swatches and rows itself, while typing a key or stepping a
 * value goes out as a pulsed action on the touch layer.
 */
#include "frontend/character/profile_screen.h"

#include <cmath>

#include "engine/ui/font_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "round/services/touch.h"
#include "round/show/roster_tables.h"

namespace {

constexpr glm::vec2 CELL{46.0f, 40.0f};
// Keys sit CELL apart, so this size leaves a gap of 4 both ways.
constexpr glm::vec2 KEY{42.0f, 36.0f};
constexpr float KB_TOP = 286.0f;
constexpr float DRAG_ROW = 30.0f;
constexpr float LEFT_SHARE = 0.4f;
constexpr glm::vec4 HIGHLIGHT{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 DARK_LABEL{0.1f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 OK_KEY{0.35f, 0.6f, 0.35f, 1.0f};
constexpr glm::vec4 SPECIAL_KEY{0.35f, 0.4f, 0.6f, 1.0f};
constexpr glm::vec4 CHAR_KEY{0.25f, 0.3f, 0.45f, 1.0f};

float kb_left() { return (640.0f - CELL.x * static_cast<float>(NameKeyboard::KEY_COLS)) / 2.0f; }

}  // namespace

void ProfileScreen::_build_keyboard(Node& layer) {
    auto* panel = layer.make_child<CanvasItem>("keyboard");
    _kb_panel = NodeRef<CanvasItem>(panel);
    auto* back = panel->make_child<Panel>("backdrop");
    back->set_position({0.0f, KB_TOP - 10.0f});
    // Starting 10 above KB_TOP with 16 extra in height leaves a margin of 10 above the first keys
    // and below the last, whose bottom is 4 short of its cell.
    back->set_size({640.0f, CELL.y * static_cast<float>(NameKeyboard::KEY_ROWS) + 16.0f});
    back->set_fill_color({0.0f, 0.0f, 0.0f, 0.55f});
    back->set_border_width(0.0f);
    for (int y = 0; y < NameKeyboard::KEY_ROWS; ++y) {
        for (int x = 0; x < NameKeyboard::KEY_COLS; ++x) {
            auto* key = panel->make_child<Panel>("key");
            key->set_position({kb_left() + CELL.x * static_cast<float>(x), KB_TOP + CELL.y * static_cast<float>(y)});
            key->set_size(KEY);
            key->set_corner_radius(6.0f);
            key->set_border_width(0.0f);
            auto* label = key->make_child<Label>(NameKeyboard::label(x, y), "key_label");
            label->set_translated(false);
            label->set_size(KEY);
            label->set_align(HAlign::CENTER, VAlign::CENTER);
            if (_svc.fonts) _svc.fonts->big(*label, 1.5f, std::nullopt, std::nullopt, KEY * 0.5f);
            // Filled row by row and in step, so y * KEY_COLS + x finds a key and its label in both
            // lists.
            _keys.emplace_back(key);
            _key_labels.emplace_back(label);
        }
    }
}

Panel* ProfileScreen::key_cell(int x, int y) const {
    // x needs its own test: x = KEY_COLS would otherwise give the first key of the next row.
    if (x < 0 || y < 0 || x >= NameKeyboard::KEY_COLS || y >= NameKeyboard::KEY_ROWS) return nullptr;
    const size_t i = static_cast<size_t>(y * NameKeyboard::KEY_COLS + x);
    return i < _keys.size() ? _keys[i].get() : nullptr;
}

void ProfileScreen::_draw_keyboard() {
    CanvasItem* panel = _kb_panel.get();
    if (!panel) return;
    panel->set_visible(_editing);
    for (int y = 0; y < NameKeyboard::KEY_ROWS; ++y) {
        for (int x = 0; x < NameKeyboard::KEY_COLS; ++x) {
            const size_t i = static_cast<size_t>(y * NameKeyboard::KEY_COLS + x);
            Panel* key = _keys[i].get();
            Label* label = _key_labels[i].get();
            if (!key || !label) continue;
            const bool lit = x == _kb.kx && y == _kb.ky;
            const NameKeyboard::Special sp = NameKeyboard::_key_value(x, y).special;
            glm::vec4 fill = CHAR_KEY;
            if (sp == NameKeyboard::Special::OK) fill = OK_KEY;
            if (sp == NameKeyboard::Special::SPACE || sp == NameKeyboard::Special::DEL) fill = SPECIAL_KEY;
            key->set_fill_color(lit ? HIGHLIGHT : fill);
            label->set_color(lit ? DARK_LABEL : glm::vec4(1.0f));
        }
    }
}

void ProfileScreen::_on_tapped(glm::vec2 p) {
    if (!_built || _left || _shots.running()) return;
    _drag_acc = 0.0f;
    _press_pos = p;
    if (_editing) {
        // Forgotten at once, so that lifting the finger cannot also tap a row, even if the key
        // ended the editing.
        _press_pos.reset();
        _tap_keyboard(p);
    }
}

void ProfileScreen::_on_released(glm::vec2 /*p*/, bool moved) {
    if (!_press_pos) return;
    const glm::vec2 at = *_press_pos;
    _press_pos.reset();
    if (!moved && !_left && !_editing) _tap(at);
}

void ProfileScreen::_on_dragged(glm::vec2 rel) {
    // A NaN or infinite step would spoil _drag_acc, so it is dropped.
    if (!_built || _left || _editing || !std::isfinite(rel.y)) return;
    const int n = static_cast<int>(_rows.size());
    _drag_acc += rel.y;
    bool moved = false;
    // Bounded: one drag event moves at most through the rows there are.
    for (int guard = 0; std::abs(_drag_acc) >= DRAG_ROW && guard <= n; ++guard) {
        // Dragging down moves the selection up: 70 down gives two steps towards row 0 and leaves
        // 10 for the next event.
        const int dir = _drag_acc > 0.0f ? -1 : 1;
        _drag_acc -= DRAG_ROW * (_drag_acc > 0.0f ? 1.0f : -1.0f);
        const int next = std::clamp(_sel + dir, 0, n - 1);
        // At either end the distance is still used up, so turning back answers without first
        // undoing the excess.
        if (next == _sel) continue;
        _sel = next;
        _play("tick");
        moved = true;
    }
    // When the guard stops the loop, fmod drops whole rows and keeps the remainder with its sign:
    // 520 becomes 10.
    if (std::abs(_drag_acc) >= DRAG_ROW) _drag_acc = std::fmod(_drag_acc, DRAG_ROW);
    if (moved) _refresh();
}

void ProfileScreen::_tap_keyboard(glm::vec2 p) {
    for (int y = 0; y < NameKeyboard::KEY_ROWS; ++y) {
        for (int x = 0; x < NameKeyboard::KEY_COLS; ++x) {
            if (!Touch::hit(key_cell(x, y), p)) continue;
            // The highlight moves first, so that the pulsed action finds it on the tapped key.
            _kb.set_highlight(x, y);
            _refresh();
            if (Touch* t = _touch()) t->pulse("jump");
            return;
        }
    }
}

void ProfileScreen::_tap(glm::vec2 p) {
    for (int i = 0; i < COLOR_COUNT; ++i) {
        if (!Touch::hit(color_swatch(i), p)) continue;
        _color_idx = i;
        _play("pop", 1.0f + 0.04f * static_cast<float>(i));
        _make_jelly();
        _refresh();
        return;
    }
    for (int i = 0; i < static_cast<int>(_cloths.size()); ++i) {
        if (!Touch::hit(cloth_swatch(i), p)) continue;
        _look.set(LookKey::CC, i);
        _play("pop");
        _make_jelly();
        _refresh();
        return;
    }
    for (int k = 0; k < ProfileRows::VISIBLE; ++k) {
        Label* line = line_label(k);
        const int row = _shown.lines[static_cast<size_t>(k)].row;
        if (row < 0 || !Touch::hit(line, p)) continue;
        // The first tap on a row only selects it; a tap on the selected row acts.
        if (row != _sel) {
            _sel = row;
            _play("tick");
            _refresh();
            return;
        }
        const ProfileRow id = _row();
        if (id == ProfileRow::NAME || id == ProfileRow::DONE || id == ProfileRow::EYES) {
            if (Touch* t = _touch()) t->pulse("jump");
            return;
        }
        const CanvasRect r = line->global_rect();
        const float x = p.x - Touch::_layer_offset(line).x - r.pos.x;
        // x counts from the label's left edge. In a row 372 wide the left share ends at 148.8, so
        // a tap at 100 steps left and one at 200 right.
        if (Touch* t = _touch()) t->pulse(x < LEFT_SHARE * r.size.x ? "move_left" : "move_right");
        return;
    }
}
