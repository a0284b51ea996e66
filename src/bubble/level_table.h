#pragma once

class Board;
class Random;

// What a level starts with, from its number.
struct LevelParams {
    int ncolors = 3;
    int rows = 4;
    int descend_every = 9;
    int bombs = 1;
    int rainbows = 1;
    int crystals = 2;
    int shots_max = 33;
};

// The levels of the bubble game: their parameters and the generation of their boards.
class LevelTable {
public:
    // Every level gets at least this many shots; the formula alone reaches it at level 32 and
    // would give none from level 52 on.
    static constexpr int SHOTS_FLOOR = 20;
    static constexpr int SPECIAL_TRIES = 20;

    static LevelParams params(int level);
    // Fills an empty board with the level's colour rows, then replaces colour balls by bombs,
    // rainbows and crystals, every draw from `rng` in a fixed order.
    static void build(Board& board, Random& rng, const LevelParams& p);

private:
    static void _fill_rows(Board& board, Random& rng, const LevelParams& p);
    static void _place_specials(Board& board, Random& rng, int kind, int count, int rows);
};
