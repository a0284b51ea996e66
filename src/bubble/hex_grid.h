#pragma once

#include <array>
#include <cstddef>

#include <glm/glm.hpp>

// A cell key: column from the left, row from the ceiling.
struct Cell {
    int c = 0;
    int r = 0;
    bool operator==(const Cell&) const = default;
};

// Up to six neighbouring cells, in the fixed order of the row's offsets.
struct Neighbors {
    std::array<Cell, 6> cells{};
    size_t count = 0;
    const Cell* begin() const { return cells.data(); }
    const Cell* end() const { return cells.data() + count; }
    size_t size() const { return count; }
    const Cell& operator[](size_t i) const { return cells[i]; }
};

// The hexagonal board geometry: rows alternate between 10 and 9 cells, the short rows sitting half
// a ball to the right. Which rows are short follows the parity, which every new top row flips so
// that the rows already there keep their places.
class HexGrid {
public:
    int par() const { return _par; }
    void set_par(int par) { _par = par & 1; }
    void flip() { _par ^= 1; }

    bool odd(int r) const { return ((r + _par) & 1) != 0; }
    int cols_in(int r) const { return odd(r) ? 9 : 10; }
    glm::vec3 cell_pos(Cell k) const;
    bool valid(Cell k) const { return k.r >= 0 && k.c >= 0 && k.c < cols_in(k.r); }
    Neighbors neighbors(Cell k) const;
    // Always a valid cell: the row at least 0, the column clamped to the row.
    Cell cell_at(glm::vec3 p) const;

private:
    int _par = 0;
};
