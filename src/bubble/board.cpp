/*
 * Answers the rules' questions about the board by reading the ball list and the hex geometry,
 * without changing either. Two searches spread from cell to cell over a set of visited marks:
 * cluster grows through matching balls, while floating grows from row 0 through balls of any kind
 * and returns what it did not reach. Results are separate lists of cells, so a caller can remove
 * balls while walking one.
 */
#include "bubble/board.h"

#include <algorithm>
#include <deque>

#include "bubble/bubble_tuning.h"

namespace {

// Visited marks by cell, sized for the grid's table.
class CellMarks {
public:
    // Cells outside the table count as seen: no ball can stand there.
    bool test(Cell k) const { return !_in(k) || _marks[_slot(k)]; }
    void set(Cell k) {
        if (_in(k)) _marks[_slot(k)] = true;
    }

private:
    static bool _in(Cell k) { return k.r >= 0 && k.r < BallGrid::MAX_ROWS && k.c >= 0 && k.c < COLS; }
    static size_t _slot(Cell k) { return static_cast<size_t>(k.r) * COLS + static_cast<size_t>(k.c); }
    std::vector<bool> _marks = std::vector<bool>(static_cast<size_t>(BallGrid::MAX_ROWS) * COLS, false);
};

}  // namespace

std::vector<int> Board::colors_left() const {
    std::vector<int> out;
    for (const GridEntry& e : balls.entries()) {
        // The other kinds carry colour index 0, which would be counted as a real colour.
        if (e.ball.kind != K_COLOR) continue;
        if (std::find(out.begin(), out.end(), e.ball.col) == out.end()) out.push_back(e.ball.col);
    }
    return out;
}

std::vector<Cell> Board::cluster(Cell start, int col) const {
    // Taken without a look at the ball there, so the result has at least one cell, even for an
    // empty one.
    std::vector<Cell> out{start};
    CellMarks seen;
    seen.set(start);
    // The list is both result and queue: its size is read again at each step, so cells added below
    // get their turn.
    for (size_t i = 0; i < out.size(); ++i) {
        for (const Cell n : geo.neighbors(out[i])) {
            if (seen.test(n)) continue;
            const Ball* b = balls.find(n);
            if (!b) continue;
            // A rainbow passes the search on, so red, rainbow, red in a row counts as three; bombs
            // and crystals stop it.
            const bool joins = (b->kind == K_COLOR && b->col == col) || b->kind == K_RAINBOW;
            if (!joins) continue;
            // Marked when added, not when visited, or a cell touching two members would be added
            // twice.
            seen.set(n);
            out.push_back(n);
        }
    }
    return out;
}

std::vector<Cell> Board::blast(Cell k) const {
    std::vector<Cell> out;
    const glm::vec3 centre = geo.cell_pos(k);
    for (const GridEntry& e : balls.entries()) {
        // Measured between centres with the limit included; a ball at k itself, at distance 0, is
        // part of the blast.
        if (glm::distance(geo.cell_pos(e.cell), centre) <= BLAST) out.push_back(e.cell);
    }
    return out;
}

std::vector<Cell> Board::floating() const {
    CellMarks hung;
    std::deque<Cell> queue;
    for (const GridEntry& e : balls.entries()) {
        if (e.cell.r != 0) continue;
        hung.set(e.cell);
        queue.push_back(e.cell);
    }
    while (!queue.empty()) {
        const Cell k = queue.front();
        queue.pop_front();
        for (const Cell n : geo.neighbors(k)) {
            if (hung.test(n) || !balls.has(n)) continue;
            hung.set(n);
            queue.push_back(n);
        }
    }
    std::vector<Cell> out;
    for (const GridEntry& e : balls.entries()) {
        // With row 0 empty nothing was marked, and the whole board is returned as floating.
        if (!hung.test(e.cell)) out.push_back(e.cell);
    }
    return out;
}

float Board::lowest_y() const {
    float low = 99.0f;
    for (const GridEntry& e : balls.entries()) low = std::min(low, geo.cell_pos(e.cell).y);
    return low;
}

int Board::clearable_count() const {
    int n = 0;
    for (const GridEntry& e : balls.entries()) {
        if (e.ball.kind != K_CRYSTAL) ++n;
    }
    return n;
}
