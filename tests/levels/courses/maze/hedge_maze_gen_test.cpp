/*
 * Checks the hedge maze generator on a grid of ten rows and seven columns, where a Cell holds its
 * row in x and its column in y. Small helpers turn a maze into a text, a wall count or a count of
 * reachable cells, so that whole mazes can be compared or measured. The tests of whole mazes run
 * the generator from a seeded Random and look at walls, routes and kinds together. The others
 * start with every wall standing and open a few by hand, which makes the right neighbours and
 * routes known in advance.
 */
#include "levels/courses/maze/hedge_maze_gen.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

using Cell = HedgeMazeGen::Cell;

// The maze as text: "+--+" lines for the edges, "|" for the side walls, and one letter per cell
// (. plain, B bar, T trap, O hole).
std::string picture(const HedgeMazeGen& m) {
    std::string out;
    for (int r = 0; r <= 10; ++r) {
        for (int c = 0; c < 7; ++c) out += m.hwall[r][c] ? "+-" : "+ ";
        out += "+\n";
        // There are eleven edge lines but ten rows of cells, so the last pass must stop here,
        // before it would read an eleventh row of side walls.
        if (r == 10) break;
        for (int c = 0; c <= 7; ++c) {
            out += m.vwall[r][c] ? "|" : " ";
            // Likewise each row has eight side walls around seven cells; the eighth pass draws the
            // outer wall and ends.
            if (c == 7) break;
            const std::string_view k = m.kind[r][c];
            // A kind outside the known three becomes a question mark, so it shows up in a failed
            // comparison instead of passing as plain.
            out += k == "bar" ? "B" : k == "trap" ? "T" : k == "hole" ? "O" : k.empty() ? "." : "?";
        }
        out += "\n";
    }
    return out;
}

// Counts standing walls without the outer border. Nine horizontal lines of 7 and ten rows of 6
// side walls give 63 + 60 = 123 places in all.
int inner_walls(const HedgeMazeGen& m) {
    int n = 0;
    for (int r = 1; r < 10; ++r) {
        for (int c = 0; c < 7; ++c) n += m.hwall[r][c] ? 1 : 0;
    }
    for (int r = 0; r < 10; ++r) {
        for (int c = 1; c < 7; ++c) n += m.vwall[r][c] ? 1 : 0;
    }
    return n;
}

// Every cell from (0, 3) over open walls.
int reachable(const HedgeMazeGen& m) {
    std::set<std::pair<int, int>> seen{{0, 3}};
    std::vector<Cell> todo{{0, 3}};
    while (!todo.empty()) {
        const Cell c = todo.back();
        todo.pop_back();
        for (const Cell& n : m._open_neighbors(c)) {
            // The insert reports false for a cell seen before, so each cell is queued once and
            // loops in the maze can't keep the search running.
            if (seen.insert({n.x, n.y}).second) todo.push_back(n);
        }
    }
    return static_cast<int>(seen.size());
}

// Sets the walls alone; a test that depends on the kinds has to fill them itself.
HedgeMazeGen closed() {
    HedgeMazeGen m;
    for (auto& row : m.hwall) row.fill(true);
    for (auto& row : m.vwall) row.fill(true);
    return m;
}

TEST(HedgeMazeGen, OneSeedGivesThisMaze) {
    Random g(7);
    HedgeMazeGen m;
    const HedgeMazeGen::Routes routes = m.generate(g, 0);
    const std::string want =
        "+-+ +-+ +-+ +-+\n"
        "|. . . . . . .|\n"
        "+ +-+-+-+ + + +\n"
        "|. .|. . B .|.|\n"
        "+-+ + +-+-+ + +\n"
        "|. .|. . . .|O|\n"
        "+ +-+-+ + + + +\n"
        "|. .|. O B|.|.|\n"
        "+-+ + +-+ + + +\n"
        "|O|. O|. .|. .|\n"
        "+ +-+-+ +-+-+ +\n"
        "|. . O|B .|. .|\n"
        "+ +-+-+ + + + +\n"
        "|B T . . .|.|.|\n"
        "+ +-+-+-+ + + +\n"
        "|B .|. .|. .|.|\n"
        "+ + + + +-+-+ +\n"
        "|.|B .|. . .|O|\n"
        "+ + + +-+-+ + +\n"
        "|O .|. . O|. O|\n"
        "+-+-+-+ +-+-+-+\n";
    EXPECT_EQ(picture(m), want);
    // The route can be followed in the picture: from (0, 3) one column right to (0, 4), then down
    // through the gap at hwall[1][4], which is the fifth opening on the second edge line.
    const HedgeMazeGen::Route middle = {{0, 3}, {0, 4}, {1, 4}, {1, 5}, {2, 5}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {5, 3},
                                        {6, 3}, {6, 2}, {6, 1}, {6, 0}, {7, 0}, {7, 1}, {8, 1}, {8, 2}, {9, 2}, {9, 3}};
    EXPECT_EQ(routes[1], middle);
}

TEST(HedgeMazeGen, TheSameGeneratorStateGivesTheSameMazeRoutesAndKinds) {
    for (uint64_t seed : {1u, 2u, 99u, 123456u}) {
        SCOPED_TRACE(seed);
        for (int hard : {0, 1}) {
            Random a(seed), b(seed);
            HedgeMazeGen ma, mb;
            const auto ra = ma.generate(a, hard);
            const auto rb = mb.generate(b, hard);
            EXPECT_EQ(picture(ma), picture(mb));
            EXPECT_EQ(ra, rb);
            // Equal mazes aren't enough: a different number of draws would shift everything taken
            // from the same generator afterwards.
            EXPECT_EQ(a.state(), b.state()) << "the same number of draws";
        }
    }
}

TEST(HedgeMazeGen, MazesOverManySeedsKeepTheirRules) {
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        for (int hard : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " hard " << hard);
            Random g(seed);
            HedgeMazeGen m;
            const auto routes = m.generate(g, hard);
            // A perfect maze opens 69 of the 123 inner walls; nine more make loops.
            EXPECT_EQ(inner_walls(m), 123 - 69 - 9);
            // The wall count alone would also fit a maze with a part cut off and more loops
            // elsewhere, so all 70 cells must be reached as well.
            EXPECT_EQ(reachable(m), 70);
            for (int c = 0; c < 7; ++c) {
                EXPECT_EQ(m.hwall[0][c], c != 1 && c != 3 && c != 5) << c;
                EXPECT_EQ(m.hwall[10][c], c != 3) << c;
            }
            for (int r = 0; r < 10; ++r) EXPECT_TRUE(m.vwall[r][0] && m.vwall[r][7]) << r;
            std::set<std::pair<int, int>> on;
            const int entrances[] = {1, 3, 5};
            for (size_t i = 0; i < 3; ++i) {
                const auto& route = routes[i];
                ASSERT_GE(route.size(), 10u);
                EXPECT_EQ(route.front(), Cell(0, entrances[i]));
                EXPECT_EQ(route.back(), Cell(9, 3));
                for (size_t k = 0; k + 1 < route.size(); ++k) {
                    const Cell d = route[k + 1] - route[k];
                    // Exactly one step along one axis. This is an assertion because the wall query
                    // on the next line is about two adjacent cells.
                    ASSERT_EQ(std::abs(d.x) + std::abs(d.y), 1);
                    EXPECT_FALSE(m.wall_between(route[k], route[k + 1]));
                }
                // Cells of all three routes go into one set, since the rules for kinds below ask
                // whether a cell lies on any route.
                for (const Cell& c : route) on.insert({c.x, c.y});
            }
            int bars = 0;
            for (int r = 0; r < 10; ++r) {
                for (int c = 0; c < 7; ++c) {
                    const std::string_view k = m.kind[r][c];
                    const bool route = on.contains({r, c});
                    const size_t d = m._open_neighbors({r, c}).size();
                    if (k == "bar") {
                        ++bars;
                        // A bar needs a junction, three or more open sides, on a route and away
                        // from the first and last rows.
                        EXPECT_TRUE(route && d >= 3 && r >= 1 && r <= 8) << r << " " << c;
                    } else if (k == "trap") {
                        EXPECT_TRUE(route && m._straight({r, c}) && r >= 2 && r <= 8) << r << " " << c;
                        // Looking down and right is enough: a trap above or to the left was
                        // compared with this cell when the loop stood there. The bound comes first
                        // so that the last row and column don't read past the grid.
                        EXPECT_TRUE(r + 1 >= 10 || m.kind[r + 1][c] != "trap");
                        EXPECT_TRUE(c + 1 >= 7 || m.kind[r][c + 1] != "trap");
                    } else if (k == "hole") {
                        EXPECT_TRUE(!route && r >= 1) << r << " " << c;
                    } else {
                        EXPECT_TRUE(k.empty()) << k;
                    }
                }
            }
            EXPECT_LE(bars, hard == 0 ? 6 : 9);
            EXPECT_TRUE(m.kind[9][3].empty());
        }
    }
}

TEST(HedgeMazeGen, OpenNeighboursComeAboveBelowLeftRight) {
    HedgeMazeGen m = closed();
    m._open_between({4, 3}, {4, 4});
    // The cells are given in the opposite order here and the wall between them, hwall[5][3], still
    // opens, so the order of the arguments doesn't matter.
    m._open_between({5, 3}, {4, 3});
    m._open_between({4, 2}, {4, 3});
    m._open_between({3, 3}, {4, 3});
    EXPECT_FALSE(m.vwall[4][4]);
    EXPECT_FALSE(m.hwall[5][3]);
    EXPECT_FALSE(m.vwall[4][3]);
    EXPECT_FALSE(m.hwall[4][3]);
    const std::vector<Cell> want = {{3, 3}, {5, 3}, {4, 2}, {4, 4}};
    EXPECT_EQ(m._open_neighbors({4, 3}), want);
    EXPECT_FALSE(m._straight({4, 3}));
    // The entry gap leads nowhere.
    m.hwall[0][1] = false;
    EXPECT_TRUE(m._open_neighbors({0, 1}).empty());
}

TEST(HedgeMazeGen, StraightCellsAndTrapsNearby) {
    HedgeMazeGen m = closed();
    for (auto& row : m.kind) row.fill("");
    m._open_between({2, 2}, {3, 2});
    m._open_between({3, 2}, {4, 2});
    EXPECT_TRUE(m._straight({3, 2}));
    // A third opening turns the straight passage into a junction, although the way up and down is
    // still there.
    m._open_between({3, 2}, {3, 3});
    EXPECT_FALSE(m._straight({3, 2}));
    m.kind[3][3] = "trap";
    // Next to a trap counts even across a standing wall.
    EXPECT_TRUE(m._near(2, 3, "trap"));
    EXPECT_TRUE(m._near(3, 4, "trap"));
    // The trap at (3, 3) touches (2, 2) by a corner only, and diagonals don't count.
    EXPECT_FALSE(m._near(2, 2, "trap"));
    EXPECT_FALSE(m._near(0, 0, "trap"));
}

TEST(HedgeMazeGen, BreadthFirstGivesAShortestRouteOrTheStartAlone) {
    HedgeMazeGen m = closed();
    // With no way through, the result is the start alone and not an empty route, so a caller must
    // look at the last cell to know whether the goal was reached.
    EXPECT_EQ(m._bfs({0, 1}, {9, 3}), HedgeMazeGen::Route{Cell(0, 1)});
    // A column down and a row across, and a longer way round.
    for (int r = 0; r < 9; ++r) m._open_between({r, 1}, {r + 1, 1});
    for (int c = 1; c < 3; ++c) m._open_between({9, c}, {9, c + 1});
    const auto route = m._bfs({0, 1}, {9, 3});
    // Nine steps down and two across make eleven steps, so twelve cells with the start; index 9 is
    // the corner where the route turns.
    ASSERT_EQ(route.size(), 12u);
    EXPECT_EQ(route[9], Cell(9, 1));
    EXPECT_EQ(route[11], Cell(9, 3));
}

}  // namespace
