/*
 * Checks the geometry of the ball grid: which cells exist, where their centres lie, which cells
 * touch and which cell a point belongs to. Rows of ten and nine cells alternate, and the grid's
 * parity decides whether row 0 is a long or a short one. Nearly every test therefore sets or
 * varies the parity first, since the same cell has another place and other neighbours under the
 * other parity.
 */
#include "bubble/hex_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct PosCase {
    int par;
    Cell k;
    float x, y;
};

TEST(HexGrid, RowsAlternateTenAndNineCellsByParity) {
    HexGrid g;
    EXPECT_EQ(g.cols_in(0), 10);
    EXPECT_EQ(g.cols_in(1), 9);
    EXPECT_EQ(g.cols_in(2), 10);
    EXPECT_TRUE(g.valid({9, 0}));
    EXPECT_FALSE(g.valid({9, 1}));
    EXPECT_FALSE(g.valid({-1, 0}));
    EXPECT_FALSE(g.valid({0, -1}));
    EXPECT_FALSE(g.valid({10, 0}));
    EXPECT_TRUE(g.valid({0, 500}));  // rows have no lower bound
    g.set_par(1);
    EXPECT_EQ(g.cols_in(0), 9);
    EXPECT_EQ(g.cols_in(1), 10);
    EXPECT_TRUE(g.valid({9, 1}));
    EXPECT_FALSE(g.valid({9, 0}));
}

TEST(HexGrid, CellCentresFollowRowAndParity) {
    // Long rows start at x -4.5 and short ones at -4.0, one unit per column. Each row lies 0.866
    // lower: row 11 is at 12.5 - 9.526 = 2.974.
    const std::vector<PosCase> cases = {
        {0, {0, 0}, -4.5f, 12.5f},  {0, {9, 0}, 4.5f, 12.5f},  {0, {0, 1}, -4.0f, 11.634f},
        {0, {8, 1}, 4.0f, 11.634f}, {0, {3, 2}, -1.5f, 10.768f}, {0, {0, 11}, -4.0f, 2.974f},
        {1, {0, 0}, -4.0f, 12.5f},  {1, {8, 0}, 4.0f, 12.5f},  {1, {0, 1}, -4.5f, 11.634f},
        {1, {9, 1}, 4.5f, 11.634f},
    };
    for (const PosCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "par " << c.par << " cell " << c.k.c << "," << c.k.r);
        HexGrid g;
        g.set_par(c.par);
        const glm::vec3 p = g.cell_pos(c.k);
        EXPECT_NEAR(p.x, c.x, 1e-4);
        EXPECT_NEAR(p.y, c.y, 1e-3);
        EXPECT_EQ(p.z, 0.0f);
    }
}

struct NeighborCase {
    int par;
    Cell k;
    std::vector<Cell> expected;
};

TEST(HexGrid, NeighboursComeInTheFixedOrderOfTheRow) {
    // Cells off the board are left out and the rest keep their order: {0, 0} under parity 0 has
    // only its right and one lower neighbour.
    const std::vector<NeighborCase> cases = {
        // even row: (-1,0) (+1,0) (-1,-1) (0,-1) (-1,+1) (0,+1)
        {0, {3, 2}, {{2, 2}, {4, 2}, {2, 1}, {3, 1}, {2, 3}, {3, 3}}},
        // odd row: (-1,0) (+1,0) (0,-1) (+1,-1) (0,+1) (+1,+1)
        {0, {3, 1}, {{2, 1}, {4, 1}, {3, 0}, {4, 0}, {3, 2}, {4, 2}}},
        {0, {0, 0}, {{1, 0}, {0, 1}}},
        {0, {9, 0}, {{8, 0}, {8, 1}}},
        {0, {8, 1}, {{7, 1}, {8, 0}, {9, 0}, {8, 2}, {9, 2}}},
        {0, {0, 2}, {{1, 2}, {0, 1}, {0, 3}}},
        {1, {0, 0}, {{1, 0}, {0, 1}, {1, 1}}},
        {1, {3, 1}, {{2, 1}, {4, 1}, {2, 0}, {3, 0}, {2, 2}, {3, 2}}},
    };
    for (const NeighborCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "par " << c.par << " cell " << c.k.c << "," << c.k.r);
        HexGrid g;
        g.set_par(c.par);
        const Neighbors n = g.neighbors(c.k);
        ASSERT_EQ(n.size(), c.expected.size());
        for (size_t i = 0; i < n.size(); ++i) EXPECT_EQ(n[i], c.expected[i]) << "at " << i;
    }
}

TEST(HexGrid, NeighbourCentresAreOneBallApartOnBothParities) {
    for (int par : {0, 1}) {
        HexGrid g;
        g.set_par(par);
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < g.cols_in(r); ++c) {
                for (const Cell n : g.neighbors({c, r})) {
                    // Neighbours in adjacent rows are half a unit apart in x and 0.866 in y, and
                    // 0.25 + 0.75 gives a distance of 1.
                    EXPECT_NEAR(glm::distance(g.cell_pos({c, r}), g.cell_pos(n)), 1.0f, 1e-3)
                        << "par " << par << " " << c << "," << r << " to " << n.c << "," << n.r;
                }
            }
        }
    }
}

TEST(HexGrid, CellAtMapsEveryPointToAValidCell) {
    HexGrid g;
    EXPECT_EQ(g.cell_at({0.0f, 20.0f, 0.0f}).r, 0);        // above the ceiling
    EXPECT_EQ(g.cell_at({-50.0f, 10.768f, 0.0f}), (Cell{0, 2}));  // left of the board
    EXPECT_EQ(g.cell_at({50.0f, 11.634f, 0.0f}), (Cell{8, 1}));   // right of an odd row
    EXPECT_EQ(g.cell_at({-1.5f, 10.768f, 0.0f}), (Cell{3, 2}));
    EXPECT_EQ(g.cell_at({0.0f, 12.5f, 0.0f}), (Cell{5, 0}));  // a half rounds away from zero
    EXPECT_EQ(g.cell_at({-5.0f, 12.5f, 0.0f}), (Cell{0, 0}));
    // Such a value does not fit an int, and converting it unbounded would be undefined, as for the
    // NAN below. At x 0 a long row gives column 5.
    EXPECT_EQ(g.cell_at({0.0f, -1.0e30f, 0.0f}).c, 5);
    EXPECT_TRUE(g.valid(g.cell_at({NAN, NAN, 0.0f})));
    for (float x = -6.0f; x <= 6.0f; x += 0.37f) {
        for (float y = 0.0f; y <= 14.0f; y += 0.29f) EXPECT_TRUE(g.valid(g.cell_at({x, y, 0.0f})));
    }
}

TEST(HexGrid, ANewRowKeepsTheOldBallsXAndDropsThemOneRow) {
    HexGrid g;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < g.cols_in(r); ++c) {
            const glm::vec3 before = g.cell_pos({c, r});
            HexGrid after;
            // A new top row pushes row r to r + 1. Flipping the parity with it keeps each old
            // row's length, and so its x: the ten balls of row 0 become a row 1 of ten.
            after.set_par(1);
            const glm::vec3 moved = after.cell_pos({c, r + 1});
            EXPECT_FLOAT_EQ(moved.x, before.x);
            EXPECT_NEAR(before.y - moved.y, 0.866f, 1e-4);
        }
    }
    g.set_par(1);
    EXPECT_FLOAT_EQ(g.cell_pos({0, 0}).x, -4.0f);
    EXPECT_FLOAT_EQ(g.cell_pos({8, 0}).x, 4.0f);
}

}  // namespace
