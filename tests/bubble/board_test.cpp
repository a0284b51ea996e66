/*
 * Lays out small boards from letters and checks the queries on them: colours left, clusters,
 * blasts, floating balls, height and what a win needs. Several tests compare whole vectors, so the
 * order of the results counts as well as their content.
 */
#include "bubble/board.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board_setup.h"

namespace {

using bubble_test::lay;

bool has(const std::vector<Cell>& cells, Cell k) { return std::find(cells.begin(), cells.end(), k) != cells.end(); }

TEST(Board, ColoursLeftComeInOrderOfFirstAppearanceWithoutSpecials) {
    Board b;
    lay(b, {"*@#YYR", "BRY"});
    // Yellow (2) comes first in row 0, then red (0); blue (1) appears only in row 1.
    EXPECT_EQ(b.colors_left(), (std::vector<int>{2, 0, 1}));
    lay(b, {"*@#"});
    EXPECT_TRUE(b.colors_left().empty());
}

TEST(Board, AClusterRunsBreadthFirstThroughItsColourAndRainbows) {
    Board b;
    lay(b, {"RR@BR*", "R#..."});
    const std::vector<Cell> red = b.cluster({0, 0}, 0);
    // (0,0) first, then its neighbours (1,0) and (0,1), then the rainbow beside (1,0).
    EXPECT_EQ(red, (std::vector<Cell>{{0, 0}, {1, 0}, {0, 1}, {2, 0}}));
    EXPECT_FALSE(has(red, {4, 0}));  // a red behind the blue does not join
    // A rainbow joins any colour: the blue group reaches it too.
    EXPECT_EQ(b.cluster({3, 0}, 1), (std::vector<Cell>{{3, 0}, {2, 0}}));
    // Bombs and crystals never join.
    EXPECT_EQ(b.cluster({4, 0}, 0).size(), 1u);
}

TEST(Board, ABlastReachesThirteenCellsInTheOpenAndFewerAtTheWall) {
    Board b;
    lay(b, {"RRRRRRRRRR", "RRRRRRRRR", "RRRRRRRRRR", "RRRRRRRRR", "RRRRRRRRRR"});
    // The cell itself, its six neighbours and six just beyond them, such as the one two rows
    // straight up.
    EXPECT_EQ(b.blast({4, 2}).size(), 13u);
    const std::vector<Cell> corner = b.blast({0, 0});
    EXPECT_EQ(corner, (std::vector<Cell>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}));
    // Cells two apart stay.
    EXPECT_FALSE(has(b.blast({4, 2}), {2, 2}));
    EXPECT_TRUE(has(b.blast({4, 2}), {4, 0 + 4}));
}

TEST(Board, FloatingBallsAreThoseNotHangingFromRowZero) {
    Board b;
    lay(b, {"R........B", "R.......B", "..........", "...*@....."});
    // Bomb and rainbow touch each other but nothing that leads up to row 0.
    EXPECT_EQ(b.floating(), (std::vector<Cell>{{3, 3}, {4, 3}}));
    // The empty string still takes up row 0, so both reds in row 1 hang from nothing.
    lay(b, {"", "RR"});
    EXPECT_EQ(b.floating().size(), 2u);
}

TEST(Board, LowestBallAndWhatMustBeClearedForAWin) {
    Board b;
    EXPECT_FLOAT_EQ(b.lowest_y(), 99.0f);
    lay(b, {"R#", "", "#"});
    // The lowest ball is the crystal in row 2: crystals count for the height, though not among the
    // balls to clear.
    EXPECT_NEAR(b.lowest_y(), 10.768f, 1e-3);
    EXPECT_EQ(b.clearable_count(), 1);
    lay(b, {"#@*"});
    EXPECT_EQ(b.clearable_count(), 2);
}

}  // namespace
