/*
 * Checks the order in which BallGrid keeps its balls and the cells it accepts. Order matters
 * because the entries are walked in insertion order, whatever their row or column.
 */
#include "bubble/ball_grid.h"

#include <gtest/gtest.h>

namespace {

// Takes only the cells, so a comparison covers places and sequence but not the balls.
std::vector<Cell> order(const BallGrid& g) {
    std::vector<Cell> out;
    for (const GridEntry& e : g.entries()) out.push_back(e.cell);
    return out;
}

TEST(BallGrid, IteratesInInsertionOrderAndAWriteKeepsItsPlace) {
    BallGrid g;
    EXPECT_TRUE(g.put({3, 1}, {K_COLOR, 2}));
    EXPECT_TRUE(g.put({0, 0}, {K_COLOR, 1}));
    EXPECT_TRUE(g.put({5, 2}, {K_BOMB, 0}));
    EXPECT_TRUE(g.put({3, 1}, {K_CRYSTAL, 0}));  // rewritten: stays first
    EXPECT_EQ(order(g), (std::vector<Cell>{{3, 1}, {0, 0}, {5, 2}}));
    EXPECT_EQ(g.find({3, 1})->kind, K_CRYSTAL);
    EXPECT_TRUE(g.erase({0, 0}));
    EXPECT_FALSE(g.erase({0, 0}));
    EXPECT_FALSE(g.has({0, 0}));
    EXPECT_EQ(g.find({5, 2})->kind, K_BOMB);
    EXPECT_TRUE(g.put({0, 0}, {K_COLOR, 4}));  // back in: goes last
    EXPECT_EQ(order(g), (std::vector<Cell>{{3, 1}, {5, 2}, {0, 0}}));
}

TEST(BallGrid, RefusesCellsOutsideItsTable) {
    BallGrid g;
    // Columns -1 and 10 and row MAX_ROWS each lie one step outside the table. Asking about a
    // negative row is allowed and answers false.
    EXPECT_FALSE(g.put({-1, 0}, {}));
    EXPECT_FALSE(g.put({10, 0}, {}));
    EXPECT_FALSE(g.put({0, BallGrid::MAX_ROWS}, {}));
    EXPECT_FALSE(g.has({0, -3}));
    EXPECT_TRUE(g.empty());
}

TEST(BallGrid, ShiftDownMovesEveryBallOneRowInTheSameOrder) {
    BallGrid g;
    g.put({2, 0}, {K_COLOR, 1});
    g.put({4, 3}, {K_RAINBOW, 0});
    g.put({0, 1}, {K_COLOR, 5});
    g.shift_down();
    // The sequence stays that of insertion, not of rows: (4,4) still comes before (0,2).
    EXPECT_EQ(order(g), (std::vector<Cell>{{2, 1}, {4, 4}, {0, 2}}));
    EXPECT_FALSE(g.has({2, 0}));
    EXPECT_EQ(g.find({4, 4})->kind, K_RAINBOW);
    EXPECT_EQ(g.find({0, 2})->col, 5);
}

}  // namespace
