/*
 * Checks the wall keys, the listing order and the seeded layouts of the shifting maze. A layout is
 * the set of keys of the inner walls that stand, so a missing key is an opening. Small grids are
 * pinned to exact results; larger ones are checked by counting walls and by flooding the open
 * cells from (0, 0). The flood looks walls up through the same key function, so it relies on the
 * keys pinned in the first test.
 */
#include "levels/courses/shiftmaze/shift_layout.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

// The cells joined to (0, 0) where no wall of `standing` lies between.
size_t joined(const std::set<std::string>& standing, int rows, int cols) {
    std::set<std::pair<int, int>> seen{{0, 0}};
    std::vector<std::pair<int, int>> todo{{0, 0}};
    while (!todo.empty()) {
        const auto [r, c] = todo.back();
        todo.pop_back();
        const std::pair<int, int> next[] = {{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}};
        for (const auto& [nr, nc] : next) {
            if (nr < 0 || nr >= rows || nc < 0 || nc >= cols) continue;
            if (standing.contains(shift_keys::between(r, c, nr, nc))) continue;
            if (seen.insert({nr, nc}).second) todo.push_back({nr, nc});
        }
    }
    return seen.size();
}

// The key takes the larger row or column of the pair, so the order of the two cells does not
// matter.
TEST(ShiftLayout, KeysNameTheWallsBetweenNeighbours) {
    EXPECT_EQ(shift_keys::h(3, 4), "h3_4");
    EXPECT_EQ(shift_keys::v(0, 9), "v0_9");
    EXPECT_EQ(shift_keys::between(2, 5, 3, 5), "h3_5");
    EXPECT_EQ(shift_keys::between(3, 5, 2, 5), "h3_5");
    EXPECT_EQ(shift_keys::between(2, 5, 2, 4), "v2_5");
    EXPECT_EQ(shift_keys::between(2, 5, 2, 6), "v2_6");
}

TEST(ShiftLayout, InnerWallsAreListedCellByCellEachHBeforeItsV) {
    const std::vector<std::string> want = {"v0_1", "v0_2", "h1_0", "h1_1", "v1_1", "h1_2", "v1_2"};
    EXPECT_EQ(ShiftLayout::inner_walls(2, 3), want);
}

TEST(ShiftLayout, OneSeedGivesThisLayout) {
    Random g(11);
    const std::set<std::string> got = ShiftLayout::make(g, 3, 4);
    // 17 inner walls, 11 opened by the search, int(0.06 * 6) = 0 loops.
    const std::set<std::string> want = {"h1_1", "v0_1", "v0_3", "v1_2", "v1_3", "v2_1"};
    EXPECT_EQ(got, want);
}

TEST(ShiftLayout, EveryWorldsGridGivesAPerfectMazeWithAFewLoops) {
    struct Grid {
        int rows, cols;
    };
    for (const Grid& grid : {Grid{14, 9}, Grid{12, 7}, Grid{13, 8}, Grid{15, 10}, Grid{13, 9}, Grid{12, 8}}) {
        for (uint64_t seed : {1u, 7u, 7829u}) {
            SCOPED_TRACE(testing::Message() << grid.rows << "x" << grid.cols << " seed " << seed);
            Random a(seed), b(seed);
            const auto got = ShiftLayout::make(a, grid.rows, grid.cols);
            EXPECT_EQ(got, ShiftLayout::make(b, grid.rows, grid.cols));
            // Equal states mean that whatever is drawn next from either generator agrees too.
            EXPECT_EQ(a.state(), b.state());
            const int inner = (grid.rows - 1) * grid.cols + grid.rows * (grid.cols - 1);
            // Joining n cells without a loop opens n - 1 walls. For 14x9, 229 inner walls less 125
            // leave 104, and int(0.06 * 104) = 6, so 98 to 104 walls may stand.
            const int tree = inner - (grid.rows * grid.cols - 1);
            const int loops = static_cast<int>(0.06 * tree);
            // A wall picked twice opens nothing the second time.
            EXPECT_LE(static_cast<int>(got.size()), tree);
            EXPECT_GE(static_cast<int>(got.size()), tree - loops);
            EXPECT_EQ(joined(got, grid.rows, grid.cols), static_cast<size_t>(grid.rows * grid.cols));
            for (const std::string& k : got) EXPECT_TRUE(k.front() == 'h' || k.front() == 'v') << k;
        }
    }
}

}  // namespace
