/*
 * Checks the table of level parameters and the boards built from it. The parameters come from the
 * level number alone; build then fills a board from them with a random generator passed in by the
 * caller, so a fixed seed gives a fixed board. The board tests look at what must hold for any
 * seed, such as row lengths and the number and place of special balls.
 */
#include "bubble/level_table.h"

#include <gtest/gtest.h>

#include <set>

#include "bubble/board.h"
#include "engine/core/random.h"

namespace {

struct Row {
    int level, ncolors, rows, descend_every, bombs, rainbows, crystals, shots;
};

TEST(LevelTable, ParametersGrowWithTheLevelAndStopAtSix) {
    // Shots rise by 5 a level up to 48 at level 4, then fall by 1 a level: 52 - 10 = 42 at level
    // 10.
    const std::vector<Row> rows = {
        {1, 3, 4, 9, 1, 1, 2, 33}, {2, 4, 5, 8, 2, 1, 3, 38}, {3, 5, 6, 7, 2, 2, 3, 43},
        {4, 6, 7, 6, 3, 2, 4, 48}, {5, 6, 7, 5, 3, 2, 4, 47}, {6, 6, 7, 5, 3, 2, 5, 46},
        {10, 6, 7, 5, 3, 2, 5, 42},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level);
        const LevelParams p = LevelTable::params(r.level);
        EXPECT_EQ(p.ncolors, r.ncolors);
        EXPECT_EQ(p.rows, r.rows);
        EXPECT_EQ(p.descend_every, r.descend_every);
        EXPECT_EQ(p.bombs, r.bombs);
        EXPECT_EQ(p.rainbows, r.rainbows);
        EXPECT_EQ(p.crystals, r.crystals);
        EXPECT_EQ(p.shots_max, r.shots);
    }
}

TEST(LevelTable, EveryLevelStartsWithAtLeastTwentyShots) {
    // The fall reaches 52 - 31 = 21 at level 31 and stops at 20 from level 32 on, even for a huge
    // level number.
    const std::vector<std::pair<int, int>> cases = {{31, 21}, {32, 20}, {33, 20}, {50, 20}, {51, 20},
                                                    {52, 20}, {60, 20}, {100000, 20}};
    for (const auto& [level, shots] : cases) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        EXPECT_EQ(LevelTable::params(level).shots_max, shots);
    }
    EXPECT_EQ(LevelTable::params(0).shots_max, 33);  // below 1 reads as level 1
}

TEST(LevelTable, LevelOneHasFourRowsOfThreeColoursAndItsSpecialsBelowRowZero) {
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Board b;
        Random rng(seed);
        LevelTable::build(b, rng, LevelTable::params(1));
        EXPECT_EQ(b.balls.size(), 38u);
        int per_row[4] = {0, 0, 0, 0};
        int kinds[4] = {0, 0, 0, 0};
        for (const GridEntry& e : b.balls.entries()) {
            // Has to be an ASSERT, since the row is used as an index into per_row, which has four
            // places.
            ASSERT_LT(e.cell.r, 4);
            ++per_row[e.cell.r];
            ++kinds[e.ball.kind];
            if (e.ball.kind == K_COLOR) {
                EXPECT_LT(e.ball.col, 3);
            } else {
                EXPECT_GE(e.cell.r, 1);
                EXPECT_EQ(e.ball.col, 0);
            }
        }
        // The rows are full with the specials counted in, so a special ball takes the place of a
        // coloured one and adds none.
        EXPECT_EQ(per_row[0], 10);
        EXPECT_EQ(per_row[1], 9);
        EXPECT_EQ(per_row[2], 10);
        EXPECT_EQ(per_row[3], 9);
        EXPECT_EQ(kinds[K_BOMB], 1);
        EXPECT_EQ(kinds[K_RAINBOW], 1);
        EXPECT_EQ(kinds[K_CRYSTAL], 2);
    }
}

TEST(LevelTable, FromLevelFourTheBoardHasSevenRowsInSixColours) {
    for (int level : {4, 7, 60}) {
        Board b;
        Random rng(5);
        LevelTable::build(b, rng, LevelTable::params(level));
        // Seven rows from a long one: 4 * 10 + 3 * 9 = 67.
        EXPECT_EQ(b.balls.size(), 67u);
        std::set<int> cols;
        for (const GridEntry& e : b.balls.entries()) {
            if (e.ball.kind == K_COLOR) cols.insert(e.ball.col);
        }
        // The set is sorted, so its last element is the highest colour in use.
        EXPECT_LE(*cols.rbegin(), 5);
    }
}

TEST(LevelTable, ASpecialBallWhoseTriesAllFailIsSkipped) {
    LevelParams p;
    p.ncolors = 3;
    p.rows = 2;
    p.bombs = 40;  // more than row 1's nine cells
    p.rainbows = 3;
    p.crystals = 0;
    Board b;
    Random rng(8);
    LevelTable::build(b, rng, p);
    // Both rows stay full, 10 + 9. Row 0 takes no specials, so nine of the 40 bombs fill row 1 and
    // no cell is left for a rainbow.
    EXPECT_EQ(b.balls.size(), 19u);
    int specials = 0;
    for (const GridEntry& e : b.balls.entries()) {
        if (e.ball.kind == K_COLOR) continue;
        EXPECT_EQ(e.cell.r, 1);
        ++specials;
    }
    EXPECT_EQ(specials, 9);
    for (const GridEntry& e : b.balls.entries()) EXPECT_NE(e.ball.kind, K_RAINBOW);
}

TEST(LevelTable, TheSameSeedBuildsTheSameBoard) {
    Board a, b;
    // Two generators with one seed; a shared one would already have moved on when the second board
    // is built.
    Random ra(77), rb(77);
    LevelTable::build(a, ra, LevelTable::params(3));
    LevelTable::build(b, rb, LevelTable::params(3));
    ASSERT_EQ(a.balls.size(), b.balls.size());
    for (size_t i = 0; i < a.balls.size(); ++i) {
        EXPECT_EQ(a.balls.entries()[i].cell, b.balls.entries()[i].cell);
        EXPECT_EQ(a.balls.entries()[i].ball.kind, b.balls.entries()[i].ball.kind);
        EXPECT_EQ(a.balls.entries()[i].ball.col, b.balls.entries()[i].ball.col);
    }
}

}  // namespace
