#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bubble/bubble_tuning.h"
#include "bubble/hex_grid.h"

// One ball of the board: its kind and colour index (0 for the kinds without colour).
struct Ball {
    BallKind kind = K_COLOR;
    int col = 0;
};

struct GridEntry {
    Cell cell;
    Ball ball;
};

// The balls of the board by cell, iterated in insertion order: a new cell goes last, writing a
// cell already present keeps its place, removal takes it out. The order decides which colour a
// draw picks, so the daily board depends on it. Lookups go through a table by row and column.
class BallGrid {
public:
    // Rows beyond this cannot hold a ball (play loses the level at row 11).
    static constexpr int MAX_ROWS = 64;

    bool has(Cell k) const { return find(k) != nullptr; }
    const Ball* find(Cell k) const;
    // False, and nothing stored, for a cell outside the table.
    bool put(Cell k, Ball b);
    bool erase(Cell k);
    void clear();
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    std::span<const GridEntry> entries() const { return _entries; }
    // Every ball one row down, in the same order.
    void shift_down();

private:
    static bool _in_table(Cell k) { return k.r >= 0 && k.r < MAX_ROWS && k.c >= 0 && k.c < COLS; }
    static size_t _slot(Cell k) { return static_cast<size_t>(k.r) * COLS + static_cast<size_t>(k.c); }
    void _reindex();

    std::vector<GridEntry> _entries;
    std::vector<int32_t> _index = std::vector<int32_t>(static_cast<size_t>(MAX_ROWS) * COLS, -1);
};
