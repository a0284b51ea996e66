/*
 * Turns a level number into bounded difficulty values and fills a board from them. The colour rows
 * go in first and some of their balls are then swapped for specials, so the second step depends on
 * the first. Both draw from one generator, so adding, dropping or moving a draw changes the boards
 * that a given seed produces.
 */
#include "bubble/level_table.h"

#include <algorithm>
#include <cmath>

#include "bubble/board.h"
#include "bubble/bubble_tuning.h"
#include "engine/core/random.h"

namespace {

// A level far beyond any game still gets the parameters of a large one.
constexpr int LEVEL_CAP = 1'000'000;
constexpr double COPY_CHANCE = 0.5;  // a cell looks at its neighbours at all
constexpr double COPY_EACH = 0.6;    // and copies the first neighbour whose draw falls below this

}  // namespace

LevelParams LevelTable::params(int level) {
    const int l = std::clamp(level, 1, LEVEL_CAP);
    LevelParams p;
    // Level 1 gives 3 colours, and from level 4 on the count stays at 6. The clamp above also
    // keeps 2 + l from overflowing.
    p.ncolors = std::clamp(2 + l, 3, 6);
    p.rows = std::min(3 + l, 7);
    p.descend_every = std::max(5, 10 - l);
    p.bombs = std::min(1 + l / 2, 3);
    p.rainbows = std::min(1 + l / 3, 2);
    p.crystals = std::min(2 + l / 2, 5);
    const int formula = static_cast<int>(std::floor(p.rows * COLS * 0.6)) + 10 - l;
    p.shots_max = std::max(formula, SHOTS_FLOOR);
    return p;
}

void LevelTable::build(Board& board, Random& rng, const LevelParams& p) {
    _fill_rows(board, rng, p);
    _place_specials(board, rng, K_BOMB, p.bombs, p.rows);
    _place_specials(board, rng, K_RAINBOW, p.rainbows, p.rows);
    _place_specials(board, rng, K_CRYSTAL, p.crystals, p.rows);
}

void LevelTable::_fill_rows(Board& board, Random& rng, const LevelParams& p) {
    // At least 1, since the modulo below would otherwise divide by zero.
    const auto ncolors = static_cast<uint32_t>(std::max(1, p.ncolors));
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < board.geo.cols_in(r); ++c) {
            const Cell k{c, r};
            int col = static_cast<int>(rng.next_u32() % ncolors);
            if (rng.randf() < COPY_CHANCE) {
                for (const Cell n : board.geo.neighbors(k)) {
                    // On a board that starts empty only cells filled earlier in this loop are
                    // found, so colours spread into clusters along the fill order.
                    const Ball* b = board.balls.find(n);
                    if (!b || b->kind != K_COLOR) continue;
                    if (rng.randf() < COPY_EACH) {
                        col = b->col;
                        break;
                    }
                }
            }
            board.balls.put(k, {K_COLOR, col});
        }
    }
}

void LevelTable::_place_specials(Board& board, Random& rng, int kind, int count, int rows) {
    if (rows < 2) return;  // row 0 never holds a special ball
    for (int i = 0; i < count; ++i) {
        // A draw that lands on an empty cell or on another special is repeated. After
        // SPECIAL_TRIES misses this ball is given up, so a board may hold fewer than `count`.
        for (int t = 0; t < SPECIAL_TRIES; ++t) {
            const int r = static_cast<int>(rng.randi_range(1, rows - 1));
            const int c = static_cast<int>(rng.next_u32() % static_cast<uint32_t>(board.geo.cols_in(r)));
            const Ball* b = board.balls.find({c, r});
            if (b && b->kind == K_COLOR) {
                board.balls.put({c, r}, {kind, 0});
                break;
            }
        }
    }
}
