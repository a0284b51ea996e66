#pragma once

#include <array>
#include <utility>
#include <vector>

#include "frontend/menu_lists.h"

// The start menu's list state without a window: the list on screen, its selection, the window of
// twelve lines over it, the lists underneath, and the touch state. Every operation keeps the
// selection inside the list.
class MenuModel {
public:
    static constexpr int ROWS = 12;
    // Pixels of vertical drag per row of selection.
    static constexpr float DRAG_STEP = 22.0f;
    static constexpr int NO_PRESS = -1;
    static constexpr int MARKER_PRESS = -2;

    // What one of the twelve lines shows.
    struct Line {
        int row = -1;         // the row index, -1 for an empty line
        bool marker = false;  // "..." in place of the row: rows are hidden beyond it
        bool selected = false;
    };

    // A new list with row `s` selected; the stack is emptied.
    void reset(MenuList list, int s = 0);
    // Saves the current list with its selection and shows `list` with row `s` selected.
    void push(MenuList list, int s = 0);
    // Restores the last saved list; false on an empty stack.
    bool pop();

    // Keys: one row on, wrapping round.
    void step(int by);
    // Touch: a landing on line `k` (0..11); false when the line shows no row.
    bool tap_line(int k);
    // Touch: vertical movement; returns the rows moved (never wraps).
    int drag(float dy);
    // Touch: the lift; true when it activates the selected row.
    bool release(bool moved);

    const MenuList& items() const { return _items; }
    int sel() const { return _sel; }
    int top() const { return _top; }
    size_t depth() const { return _stack.size(); }
    const MenuRow* selected_row() const;
    std::array<Line, ROWS> lines() const;
    int press_i() const { return _press_i; }
    float drag_acc() const { return _drag_acc; }

private:
    void _refresh();

    MenuList _items;
    int _sel = 0;
    int _top = 0;
    std::vector<std::pair<MenuList, int>> _stack;
    int _press_i = NO_PRESS;
    float _drag_acc = 0.0f;
};
