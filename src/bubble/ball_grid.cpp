/*
 * Keeps the balls in a vector in insertion order, beside a table that gives each cell's position
 * in that vector, or -1 for an empty cell. The two must change together: whatever moves entries
 * also rewrites their positions.
 */
#include "bubble/ball_grid.h"

#include <algorithm>

const Ball* BallGrid::find(Cell k) const {
    if (!_in_table(k)) return nullptr;
    const int32_t i = _index[_slot(k)];
    return i < 0 ? nullptr : &_entries[static_cast<size_t>(i)].ball;
}

bool BallGrid::put(Cell k, Ball b) {
    if (!_in_table(k)) return false;
    int32_t& i = _index[_slot(k)];
    if (i >= 0) {
        _entries[static_cast<size_t>(i)].ball = b;
        return true;
    }
    // i refers into the table, so this records the position the new entry is about to take.
    i = static_cast<int32_t>(_entries.size());
    _entries.push_back({k, b});
    return true;
}

bool BallGrid::erase(Cell k) {
    if (!_in_table(k)) return false;
    const int32_t i = _index[_slot(k)];
    if (i < 0) return false;
    _entries.erase(_entries.begin() + i);
    _index[_slot(k)] = -1;
    // Entries behind the gap have moved up by one: erasing position 1 of 4 rewrites positions 1
    // and 2.
    for (size_t j = static_cast<size_t>(i); j < _entries.size(); ++j) _index[_slot(_entries[j].cell)] = static_cast<int32_t>(j);
    return true;
}

void BallGrid::clear() {
    // Resets only the occupied slots, so it must run while the entries are still there.
    for (const GridEntry& e : _entries) _index[_slot(e.cell)] = -1;
    _entries.clear();
}

void BallGrid::shift_down() {
    std::vector<GridEntry> moved;
    moved.reserve(_entries.size());
    for (const GridEntry& e : _entries) {
        const Cell down{e.cell.c, e.cell.r + 1};
        // A ball on the last row, 63, has no row below it and is dropped.
        if (_in_table(down)) moved.push_back({down, e.ball});
    }
    clear();
    _entries = std::move(moved);
    _reindex();
}

void BallGrid::_reindex() {
    std::fill(_index.begin(), _index.end(), -1);
    for (size_t j = 0; j < _entries.size(); ++j) _index[_slot(_entries[j].cell)] = static_cast<int32_t>(j);
}
