/*
 * Keeps the menu's navigation state free of drawing and input. Each change of list or selection
 * ends in _refresh(), which pulls the selection into range and places the visible window around
 * it. A touch runs from tap_line() through drag() to release(), with _press_i remembering the row
 * first touched.
 */
#include "frontend/menu_model.h"

#include <algorithm>
#include <cmath>

void MenuModel::reset(MenuList list, int s) {
    _stack.clear();
    _items = std::move(list);
    _sel = s;
    _refresh();
}

void MenuModel::push(MenuList list, int s) {
    // The current list is moved onto the stack, so this must come before _items is replaced.
    _stack.emplace_back(std::move(_items), _sel);
    _items = std::move(list);
    _sel = s;
    _refresh();
}

bool MenuModel::pop() {
    if (_stack.empty()) return false;
    _items = std::move(_stack.back().first);
    _sel = _stack.back().second;
    _stack.pop_back();
    _refresh();
    return true;
}

void MenuModel::step(int by) {
    const int n = static_cast<int>(_items.size());
    if (n == 0) return;
    // The second + n handles negative steps: from row 0 of 4, -1 gives (-1 + 4) % 4 = 3.
    _sel = ((_sel + by) % n + n) % n;
    _refresh();
}

bool MenuModel::tap_line(int k) {
    // Reset before the range test, so a touch that misses also ends the previous press.
    _press_i = NO_PRESS;
    _drag_acc = 0.0f;
    const int n = static_cast<int>(_items.size());
    if (k < 0 || k >= ROWS || _top + k >= n) return false;
    const Line line = lines()[static_cast<size_t>(k)];
    // Stored as a row, not a line, because _refresh() may scroll the window under the finger.
    _press_i = line.marker ? MARKER_PRESS : _top + k;
    _sel = _top + k;
    _refresh();
    return true;
}

int MenuModel::drag(float dy) {
    if (!std::isfinite(dy)) return 0;
    _drag_acc += dy;
    const int n = static_cast<int>(_items.size());
    int moved = 0;
    while (std::fabs(_drag_acc) >= DRAG_STEP) {
        // A finger moving down moves the selection up. A drag of 50 pixels makes two steps and
        // leaves 6 for the next call.
        const bool down_the_finger = _drag_acc > 0.0f;
        _sel += down_the_finger ? -1 : 1;
        _drag_acc += down_the_finger ? -DRAG_STEP : DRAG_STEP;
        _sel = std::clamp(_sel, 0, std::max(0, n - 1));
        ++moved;
    }
    if (moved > 0) _refresh();
    return moved;
}

bool MenuModel::release(bool moved) {
    // A marker press is negative and fails here, so it scrolls the list without activating a row.
    const bool go = !moved && _press_i >= 0 && _press_i == _sel;
    _press_i = NO_PRESS;
    return go;
}

const MenuRow* MenuModel::selected_row() const {
    if (_sel < 0 || _sel >= static_cast<int>(_items.size())) return nullptr;
    return &_items[static_cast<size_t>(_sel)];
}

std::array<MenuModel::Line, MenuModel::ROWS> MenuModel::lines() const {
    std::array<Line, ROWS> out{};
    const int n = static_cast<int>(_items.size());
    for (int k = 0; k < ROWS; ++k) {
        const int i = _top + k;
        if (i >= n) continue;
        Line& line = out[static_cast<size_t>(k)];
        line.row = i;
        // The first line is a marker when rows lie above it, the last one when rows lie below.
        line.marker = (k == 0 && _top > 0) || (k == ROWS - 1 && i < n - 1);
        line.selected = i == _sel;
    }
    return out;
}

void MenuModel::_refresh() {
    const int n = static_cast<int>(_items.size());
    _sel = n == 0 ? 0 : std::clamp(_sel, 0, n - 1);
    // Keeps the selection on the seventh line where the list allows: with 20 rows, row 10 gives
    // top 4 and row 19 gives 8. The selected row thus never falls on a marker line.
    _top = std::clamp(_sel - 6, 0, std::max(0, n - ROWS));
}
