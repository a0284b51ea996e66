/*
 * Builds a random maze as tables of walls and cell kinds, and finds a shortest route from each
 * entrance to the exit. All walls start standing, a depth-first carve joins every cell, and some
 * extra walls then fall to create loops. The routes are searched on the finished walls, and
 * hazards come last because their places depend on the routes. Every step shares one generator, so
 * adding, dropping or reordering a draw changes all that follows it.
 */
#include "levels/courses/maze/hedge_maze_gen.h"

#include <algorithm>
#include <deque>

#include "engine/core/random.h"

namespace {

using Cell = HedgeMazeGen::Cell;

constexpr int R = HedgeMazeGen::ROWS;
constexpr int C = HedgeMazeGen::COLS;
// Carving tries the neighbours in this order: below, above, right, left.
constexpr std::array<Cell, 4> CARVE_STEPS = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
// Far more attempts than nine openings ever take; only a broken generator would reach it.
constexpr int MAX_ATTEMPTS = 100000;

// Takes exactly one number from the generator; n must be above zero.
uint32_t draw(Random& rng, int n) { return rng.next_u32() % static_cast<uint32_t>(n); }

size_t at(int i) { return static_cast<size_t>(i); }

}  // namespace

// Stores the difficulty first because _place_hazards reads it. The tables are reset on each call,
// so one object can make several mazes in turn.
HedgeMazeGen::Routes HedgeMazeGen::generate(Random& rng, int h) {
    hard = h;
    _generate(rng);
    Routes routes;
    for (size_t i = 0; i < ENTRANCES.size(); ++i) routes[i] = _bfs({0, ENTRANCES[i]}, {ROWS - 1, EXIT_COL});
    _place_hazards(routes, rng);
    return routes;
}

void HedgeMazeGen::_generate(Random& rng) {
    for (auto& row : hwall) row.fill(true);
    for (auto& row : vwall) row.fill(true);
    for (auto& row : kind) row.fill(PLAIN);
    _carve(rng);
    _extra_openings(rng);
    // The gaps are cut in the outer edge and lead to no cell, so they do not count as openings in
    // _open_neighbors.
    for (int e : ENTRANCES) hwall[0][at(e)] = false;
    hwall[ROWS][EXIT_COL] = false;
}

// Walks to random unseen neighbours and steps back at dead ends. Each cell is marked when pushed,
// so it is entered once, and the 70 cells are joined by exactly 69 openings.
void HedgeMazeGen::_carve(Random& rng) {
    const int row = static_cast<int>(draw(rng, R));
    const int col = static_cast<int>(draw(rng, C));
    std::array<std::array<bool, C>, R> seen{};
    std::vector<Cell> stack{{row, col}};
    seen[at(row)][at(col)] = true;
    std::vector<Cell> options;
    while (!stack.empty()) {
        const Cell top = stack.back();
        options.clear();
        for (const Cell& d : CARVE_STEPS) {
            const Cell n = top + d;
            if (inside(n) && !seen[at(n.x)][at(n.y)]) options.push_back(n);
        }
        if (options.empty()) {
            stack.pop_back();
            continue;
        }
        const Cell next = options[draw(rng, static_cast<int>(options.size()))];
        _open_between(top, next);
        seen[at(next.x)][at(next.y)] = true;
        stack.push_back(next);
    }
}

// Of the 123 inner walls 54 still stand after the carve, and nine of them fall here. An attempt
// that finds no wall to remove costs its three draws and is not counted.
void HedgeMazeGen::_extra_openings(Random& rng) {
    int removed = 0;
    for (int attempt = 0; removed < EXTRA_OPENINGS && attempt < MAX_ATTEMPTS; ++attempt) {
        const int row = static_cast<int>(draw(rng, R));
        const int col = static_cast<int>(draw(rng, C));
        const double u = rng.randf();
        const Cell cell{row, col};
        // When the right-hand wall is missing or the cell is in the last column, the wall below is
        // tried even for u under 0.5.
        if (u < 0.5 && col < C - 1 && wall_between(cell, {row, col + 1})) {
            _open_between(cell, {row, col + 1});
            ++removed;
        } else if (row < R - 1 && wall_between(cell, {row + 1, col})) {
            _open_between(cell, {row + 1, col});
            ++removed;
        }
    }
}

// The cells must share an edge, which is not checked. A wall is stored under the larger index, so
// the one between (2, 3) and (2, 4) is vwall[2][4].
bool HedgeMazeGen::wall_between(Cell a, Cell b) const {
    if (a.x == b.x) return vwall[at(a.x)][at(std::max(a.y, b.y))];
    return hwall[at(std::max(a.x, b.x))][at(a.y)];
}

void HedgeMazeGen::_open_between(Cell a, Cell b) {
    if (a.x == b.x) {
        vwall[at(a.x)][at(std::max(a.y, b.y))] = false;
    } else {
        hwall[at(std::max(a.x, b.x))][at(a.y)] = false;
    }
}

// The order above, below, left, right settles which of several equally short routes _bfs finds.
std::vector<HedgeMazeGen::Cell> HedgeMazeGen::_open_neighbors(Cell cell) const {
    std::vector<Cell> out;
    if (!inside(cell)) return out;
    const size_t r = at(cell.x), c = at(cell.y);
    if (cell.x > 0 && !hwall[r][c]) out.push_back({cell.x - 1, cell.y});
    if (cell.x < R - 1 && !hwall[r + 1][c]) out.push_back({cell.x + 1, cell.y});
    if (cell.y > 0 && !vwall[r][c]) out.push_back({cell.x, cell.y - 1});
    if (cell.y < C - 1 && !vwall[r][c + 1]) out.push_back({cell.x, cell.y + 1});
    return out;
}

// The route includes both ends. An end outside the maze, or an exit that can't be reached, gives a
// route of `from` alone.
HedgeMazeGen::Route HedgeMazeGen::_bfs(Cell from, Cell to) const {
    if (!inside(from) || !inside(to)) return {from};
    std::array<std::array<bool, C>, R> known{};
    std::array<std::array<Cell, C>, R> pred{};
    known[at(from.x)][at(from.y)] = true;
    pred[at(from.x)][at(from.y)] = from;
    std::deque<Cell> queue{from};
    bool reached = false;
    while (!queue.empty()) {
        const Cell cell = queue.front();
        queue.pop_front();
        if (cell == to) {
            reached = true;
            break;
        }
        for (const Cell& n : _open_neighbors(cell)) {
            if (known[at(n.x)][at(n.y)]) continue;
            // Marking a cell when it is queued keeps its first predecessor, which lies on a
            // shortest path.
            known[at(n.x)][at(n.y)] = true;
            pred[at(n.x)][at(n.y)] = cell;
            queue.push_back(n);
        }
    }
    // The carving joins every cell, so only tables changed by hand end here.
    if (!reached) return {from};
    Route route{to};
    for (Cell c = to; c != from;) {
        c = pred[at(c.x)][at(c.y)];
        route.push_back(c);
    }
    std::reverse(route.begin(), route.end());
    return route;
}

// Holes go only on cells off every route, so each route keeps its floor or a trap tile. Chances
// are drawn only after the tests before them pass, so the order of the conditions also decides how
// many draws are used.
void HedgeMazeGen::_place_hazards(const Routes& routes, Random& rng) {
    std::array<std::array<bool, C>, R> on_route{};
    for (const Route& route : routes) {
        for (const Cell& cell : route) {
            if (inside(cell)) on_route[at(cell.x)][at(cell.y)] = true;
        }
    }
    int bars = 0;
    const int cap = 6 + 3 * hard;
    const double h = static_cast<double>(hard);
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < C; ++c) {
            const Cell cell{r, c};
            std::string_view& k = kind[at(r)][at(c)];
            const size_t d = _open_neighbors(cell).size();
            if (on_route[at(r)][at(c)]) {
                if (r == 0 || r == R - 1) continue;
                // The chance is 0.6 at difficulty 0 and 0.85 at 1, with caps of 6 and 9 bars. A
                // junction that misses out stays plain, as a cell with three openings is never
                // straight.
                if (d >= 3 && bars < cap && rng.randf() < 0.6 + 0.25 * h) {
                    k = BAR;
                    ++bars;
                    continue;
                }
                // The draw comes before the test for a neighbouring trap.
                if (r >= 2 && _straight(cell) && rng.randf() < 0.3 + 0.15 * h && !_near(r, c, TRAP)) k = TRAP;
                continue;
            }
            if (r == 0) continue;
            // A dead end that escapes the first draw gets the second as well, so it becomes a hole
            // in about 79 of 100 cases.
            bool hole = d == 1 && rng.randf() < 0.75;
            hole = hole || rng.randf() < 0.15;
            if (hole) k = HOLE;
        }
    }
}

// Compares the step in with the step out. For (4, 3) with neighbours (3, 3) and (5, 3) both are
// (-1, 0), while a corner gives two different steps.
bool HedgeMazeGen::_straight(Cell cell) const {
    const std::vector<Cell> n = _open_neighbors(cell);
    if (n.size() != 2) return false;
    return n[0] - cell == cell - n[1];
}

// Diagonal cells do not count. During placement only the cells above and to the left have been
// decided, which is enough to keep two traps from touching.
bool HedgeMazeGen::_near(int r, int c, std::string_view k) const {
    for (const Cell& d : CARVE_STEPS) {
        const Cell n = Cell{r, c} + d;
        if (inside(n) && kind_at(n) == k) return true;
    }
    return false;
}
