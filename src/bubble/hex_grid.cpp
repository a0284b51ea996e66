/*
 * Maps cells to points and back, and lists a cell's neighbours. Each direction asks odd() for the
 * half-ball shift, so a change of parity reaches them together; cell_pos and cell_at must stay
 * inverses of each other.
 */
#include "bubble/hex_grid.h"

#include <algorithm>
#include <cmath>

#include "bubble/bubble_tuning.h"

namespace {

struct Offset {
    int dc, dr;
};
// An odd row sits half a ball to the right, so its column 3 at x = -1 lies between columns 3 and 4
// of the even rows, at -1.5 and -0.5. Hence c and c + 1 here, and c - 1 and c for even rows.
constexpr std::array<Offset, 6> ODD_OFFSETS = {{{-1, 0}, {1, 0}, {0, -1}, {1, -1}, {0, 1}, {1, 1}}};
constexpr std::array<Offset, 6> EVEN_OFFSETS = {{{-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {-1, 1}, {0, 1}}};

// Halves away from zero, whatever the current rounding mode.
int round_half_away(double v) { return static_cast<int>(std::round(v)); }

// Far outside the board a point still maps to a cell; this keeps the row arithmetic in range.
constexpr double ROW_LIMIT = 1.0e6;

}  // namespace

glm::vec3 HexGrid::cell_pos(Cell k) const {
    const float x = -HALF_W + R + 2.0f * R * static_cast<float>(k.c) + (odd(k.r) ? R : 0.0f);
    const float y = TOP_Y - R - static_cast<float>(k.r) * ROW_H;
    return {x, y, 0.0f};
}

Neighbors HexGrid::neighbors(Cell k) const {
    Neighbors out;
    const auto& offsets = odd(k.r) ? ODD_OFFSETS : EVEN_OFFSETS;
    for (const Offset& o : offsets) {
        const Cell n{k.c + o.dc, k.r + o.dr};
        // Cells past the walls or above the ceiling are dropped. There is no lower limit on rows.
        if (valid(n)) out.cells[out.count++] = n;
    }
    return out;
}

Cell HexGrid::cell_at(glm::vec3 p) const {
    double row_f = (static_cast<double>(TOP_Y - R) - p.y) / static_cast<double>(ROW_H);
    if (!std::isfinite(row_f)) row_f = 0.0;
    // The row has to be known first, because the shift and the column count depend on it. With
    // parity 0, the point (-1, 11.6) gives 0.9 / 0.866 = 1.04, so row 1, then column 3. Clamping
    // before the conversion matters, since a double too large for int has no defined result.
    const int r = std::max(0, round_half_away(std::clamp(row_f, -ROW_LIMIT, ROW_LIMIT)));
    const double shift = odd(r) ? R : 0.0;
    double col_f = (static_cast<double>(p.x) + HALF_W - R - shift) / (2.0 * R);
    if (!std::isfinite(col_f)) col_f = 0.0;
    const int c = std::clamp(round_half_away(std::clamp(col_f, -ROW_LIMIT, ROW_LIMIT)), 0, cols_in(r) - 1);
    return {c, r};
}
