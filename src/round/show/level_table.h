#pragma once

#include <array>

#include "level_rows/level_rows.h"

// What a show plans from: the level rows and their lists (level_rows/), the rounds of a knockout
// show and the cup's points.

// The three rounds of a knockout show: the pool they draw from and how many qualify.
struct ShowRound {
    LevelPool pool;
    int q;
};

inline constexpr std::array<ShowRound, 3> ROUNDS = {{
    {LevelPool::COURSE, 5},
    {LevelPool::PARTY, 3},
    {LevelPool::FINAL, 1},
}};

inline constexpr int CUP_ROUNDS = 5;
inline constexpr std::array<int, 8> CUP_POINTS = {10, 8, 6, 5, 4, 3, 2, 1};
inline constexpr int PARTY_ROUNDS = 6;
