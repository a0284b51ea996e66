#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "round/brains/brain.h"

class LevelShiftMaze;
class Main;

// The shifting maze's bot: plans a shortest way through the walls standing now, plans again
// after every swap (after a moment's hesitation), and sometimes takes a wrong turn at a junction.
class ShiftBrain : public Brain {
public:
    using Cell = glm::ivec2;  // (row, column)

    ShiftBrain(Main& main, double skill) : main(main), skill(skill) {}

    Main& main;
    double skill = 0.8;
    std::vector<Cell> _path;
    int _version = -1;
    double _think = 0.0;
    double _stuck = 0.0;
    Cell _last_cell{-1, -1};
    std::optional<Cell> _detour;

    void update(Racer& racer, double delta) override;
    void reset_waypoint(Racer& /*racer*/) override { _version = -1; }

    // The open neighbours, in the order row + 1, column + 1, column - 1, row - 1.
    [[nodiscard]] static std::vector<Cell> open_neighbors(const LevelShiftMaze& level, Cell cell);
    // A shortest way from `start` to the exit cell through the standing walls; [start] when
    // there is none.
    [[nodiscard]] std::vector<Cell> _bfs(const LevelShiftMaze& level, Cell start) const;

private:
    [[nodiscard]] glm::vec3 _target(const LevelShiftMaze& level, glm::vec3 p);
    [[nodiscard]] glm::vec3 _in_maze(const LevelShiftMaze& level, glm::vec3 p);
};
