#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

class Random;

// One hedge maze of 7 × 10 cells: its walls, the routes from its three entrance gaps to its exit
// gap, and what every cell holds. A maze is a pure function of the generator it draws from and
// of the difficulty, drawn in one fixed order, so every peer seeded alike builds the same one.
class HedgeMazeGen {
public:
    static constexpr int COLS = 7;
    static constexpr int ROWS = 10;
    static constexpr std::array<int, 3> ENTRANCES = {1, 3, 5};
    static constexpr int EXIT_COL = 3;
    static constexpr int EXTRA_OPENINGS = 9;
    // Cell kinds.
    static constexpr std::string_view PLAIN{};
    static constexpr std::string_view BAR = "bar";
    static constexpr std::string_view TRAP = "trap";
    static constexpr std::string_view HOLE = "hole";

    using Cell = glm::ivec2;  // (row, column)
    using Route = std::vector<Cell>;
    using Routes = std::array<Route, 3>;

    // hwall[r][c]: the wall across column c on the near edge of row r (row 10: the exit edge).
    std::array<std::array<bool, COLS>, ROWS + 1> hwall{};
    // vwall[r][c]: the wall along row r left of column c (column 7: the right side).
    std::array<std::array<bool, COLS + 1>, ROWS> vwall{};
    std::array<std::array<std::string_view, COLS>, ROWS> kind{};
    int hard = 0;

    // The whole maze of difficulty `h`: walls, the three routes (entrance order), the kinds.
    Routes generate(Random& rng, int h);

    void _generate(Random& rng);
    void _open_between(Cell a, Cell b);
    [[nodiscard]] std::vector<Cell> _open_neighbors(Cell cell) const;
    [[nodiscard]] Route _bfs(Cell from, Cell to) const;
    void _place_hazards(const Routes& routes, Random& rng);
    [[nodiscard]] bool _straight(Cell cell) const;
    [[nodiscard]] bool _near(int r, int c, std::string_view k) const;

    // Whether the wall between two cells sharing an edge stands.
    [[nodiscard]] bool wall_between(Cell a, Cell b) const;
    [[nodiscard]] std::string_view kind_at(Cell cell) const {
        return kind[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)];
    }
    [[nodiscard]] static bool inside(Cell cell) {
        return cell.x >= 0 && cell.x < ROWS && cell.y >= 0 && cell.y < COLS;
    }

private:
    void _carve(Random& rng);
    void _extra_openings(Random& rng);
};
