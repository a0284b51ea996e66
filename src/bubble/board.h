#pragma once

#include <vector>

#include "bubble/ball_grid.h"
#include "bubble/hex_grid.h"

// The board: the grid geometry with its parity and the balls on it, with the searches the rules
// make over them. It changes nothing by itself beyond what its callers ask.
class Board {
public:
    HexGrid geo;
    BallGrid balls;

    // Distinct colours of the colour balls, in the order of first appearance.
    std::vector<int> colors_left() const;
    // Breadth first from `start` (always first): colour balls of `col` and rainbows of any colour.
    std::vector<Cell> cluster(Cell start, int col) const;
    // Every ball whose centre lies within the blast of `k`, in the grid's order.
    std::vector<Cell> blast(Cell k) const;
    // The balls that no longer hang from row 0 through touching balls, in the grid's order.
    std::vector<Cell> floating() const;
    // The lowest ball centre, crystals included; 99 on an empty board.
    float lowest_y() const;
    // Colour, rainbow and bomb balls: what must go for a win.
    int clearable_count() const;
};
