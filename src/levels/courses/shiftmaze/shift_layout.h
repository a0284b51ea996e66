#pragma once

#include <set>
#include <string>
#include <vector>

class Random;

// The wall keys of the shifting maze: "h<r>_<c>" across column c on the near edge of row r,
// "v<r>_<c>" along row r on the left edge of column c.
namespace shift_keys {

[[nodiscard]] std::string h(int r, int c);
[[nodiscard]] std::string v(int r, int c);
// The "h" key between rows when they differ, else the "v" key between columns, of two
// neighbouring cells.
[[nodiscard]] std::string between(int r, int c, int r2, int c2);

}  // namespace shift_keys

// One layout of the shifting maze: a perfect maze carved by a randomised depth-first search,
// with about 6 % of its remaining inner walls opened for loops. A pure function of the generator
// it draws from and the grid's size, drawn in one fixed order.
class ShiftLayout {
public:
    // The keys of the inner walls still standing.
    [[nodiscard]] static std::set<std::string> make(Random& rng, int rows, int cols);
    // The inner walls of a grid in listing order: cell by cell, row by row, each cell's "h" wall
    // (rows 1 on) before its "v" wall (columns 1 on).
    [[nodiscard]] static std::vector<std::string> inner_walls(int rows, int cols);
};
