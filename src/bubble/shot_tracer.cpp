/*
 * Follows a shot in small steps from the cannon and picks the cell where it comes to rest. Each
 * step moves the point, folds it back at the walls, then tests the ceiling and after that the
 * nearby balls. When the shot stops, snap turns the point into a cell, with _nearest_free as a
 * later resort. The board is only read, so a trace is valid only while the balls stay as they
 * were.
 */
#include "bubble/shot_tracer.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "bubble/board.h"
#include "bubble/bubble_tuning.h"

namespace {

// The candidates of one step: the cell under the point, then its neighbours.
struct Candidates {
    // One cell plus at most six hex neighbours; the loops that fill it do not check the bound.
    std::array<Cell, 7> cells{};
    size_t count = 0;
};

Candidates candidates_at(const HexGrid& geo, glm::vec3 p) {
    Candidates out;
    const Cell under = geo.cell_at(p);
    out.cells[out.count++] = under;
    for (const Cell n : geo.neighbors(under)) out.cells[out.count++] = n;
    return out;
}

bool contains(const std::vector<Cell>& cells, Cell k) { return std::find(cells.begin(), cells.end(), k) != cells.end(); }

}  // namespace

ShotTrace ShotTracer::trace(const Board& board, float aim, bool pierce) {
    ShotTrace out;
    if (!std::isfinite(aim)) aim = 0.0f;
    glm::vec3 dir{std::sin(aim), std::cos(aim), 0.0f};
    glm::vec3 p = CANNON;
    out.points.push_back(CANNON);
    for (int step = 0; step < TRACE_STEPS; ++step) {
        p += dir * TRACE_STEP;
        if (std::abs(p.x) > WALL_X) {
            const float side = p.x > 0.0f ? 1.0f : -1.0f;
            // The overshoot is folded back inside: with a wall at 4.0, x = 4.1 becomes 3.9. The
            // recorded bounce point is this folded one, just short of the wall.
            p.x = side * (2.0f * WALL_X - std::abs(p.x));
            dir.x = -dir.x;
            out.points.push_back(p);
        }
        if (p.y >= CEILING_Y) {
            p.y = CEILING_Y;
            out.points.push_back(p);
            if (!pierce) out.cell = snap(board, p, std::nullopt);
            return out;
        }
        const Candidates cand = candidates_at(board.geo, p);
        for (size_t i = 0; i < cand.count; ++i) {
            const Cell k = cand.cells[i];
            if (!board.balls.has(k)) continue;
            // The first candidate in range stops a normal shot, the cell under the point before
            // its neighbours, even if another ball is closer.
            if (glm::distance(board.geo.cell_pos(k), p) >= HIT_D) continue;
            if (pierce) {
                // A ball can stay in range for several steps, so it is added only the first time.
                if (!contains(out.hits, k)) out.hits.push_back(k);
                continue;
            }
            out.points.push_back(p);
            out.cell = snap(board, p, k);
            return out;
        }
    }
    // Reached when the step limit runs out, for example for a shot aimed downwards, which never
    // meets the ceiling.
    out.points.push_back(p);
    out.cell = snap(board, p, std::nullopt);
    return out;
}

Cell ShotTracer::snap(const Board& board, glm::vec3 p, std::optional<Cell> hit) {
    Candidates cand;
    cand.cells[cand.count++] = board.geo.cell_at(p);
    if (hit) {
        // The neighbours of the touched ball are offered, not those of the point, so the shot
        // settles beside what it struck or in the cell it is already in. Without a hit the cell
        // under the point is the only candidate.
        for (const Cell n : board.geo.neighbors(*hit)) cand.cells[cand.count++] = n;
    }
    std::optional<Cell> best;
    float best_d = 0.0f;
    for (size_t i = 0; i < cand.count; ++i) {
        const Cell k = cand.cells[i];
        if (!board.geo.valid(k) || board.balls.has(k)) continue;
        const float d = glm::distance(board.geo.cell_pos(k), p);
        // The strict comparison keeps the earlier candidate on a tie, which makes the cell under
        // the point win.
        if (!best || d < best_d) {
            best = k;
            best_d = d;
        }
    }
    if (best) return *best;
    // Play never comes here; a board set up by hand might, and a ball must never land on another.
    if (const auto free = _nearest_free(board, p)) return *free;
    return board.geo.cell_at(p);
}

std::optional<Cell> ShotTracer::_nearest_free(const Board& board, glm::vec3 p) {
    // Breadth first from the cell under the point: the first empty cell of the table wins.
    std::deque<Cell> queue{board.geo.cell_at(p)};
    std::vector<Cell> seen{queue.front()};
    while (!queue.empty()) {
        const Cell k = queue.front();
        queue.pop_front();
        if (!board.balls.has(k) && k.r < BallGrid::MAX_ROWS) return k;
        for (const Cell n : board.geo.neighbors(k)) {
            // Cells are marked when queued, so none enters twice, and the row bound keeps the
            // search from running on below the table.
            if (n.r >= BallGrid::MAX_ROWS || contains(seen, n)) continue;
            seen.push_back(n);
            queue.push_back(n);
        }
    }
    return std::nullopt;
}
