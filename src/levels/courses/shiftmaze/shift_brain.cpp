/*
 * Steers a bot by choosing one point to head for on each update. _target splits the course into
 * before, inside and after the maze; inside, _in_maze follows a stored path of cells and plans it
 * anew through _bfs when the layout's version changes or the bot has left the path. Planning can
 * set a waiting time, during which update holds the bot still. A bot that stays slow too long has
 * its plan renewed and, if on the floor, tries a jump.
 */
#include "levels/courses/shiftmaze/shift_brain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <span>

#include "engine/core/random.h"
#include "levels/courses/shiftmaze/level_shift_maze.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr std::array<glm::ivec2, 4> DIRS = {{{1, 0}, {0, 1}, {0, -1}, {-1, 0}}};
constexpr float LINE_UP = 1.0f;
constexpr float AHEAD_IN = 2.0f;
constexpr float BEFORE_GAP = 1.2f;
constexpr float OFF_CENTRE = 0.9f;
constexpr float ARRIVED = 0.2f;
constexpr float SLOW = 0.8f;
constexpr double STUCK_TIME = 0.8;

double lerp(double a, double b, double s) { return a + (b - a) * s; }

bool inside(const LevelShiftMaze& l, glm::ivec2 c) { return c.x >= 0 && c.x < l.ROWS && c.y >= 0 && c.y < l.COLS; }

}  // namespace

std::vector<ShiftBrain::Cell> ShiftBrain::open_neighbors(const LevelShiftMaze& level, Cell cell) {
    std::vector<Cell> out;
    for (const glm::ivec2& d : DIRS) {
        const Cell n = cell + d;
        if (inside(level, n) && level.open_between(cell.x, cell.y, n.x, n.y)) out.push_back(n);
    }
    return out;
}

std::vector<ShiftBrain::Cell> ShiftBrain::_bfs(const LevelShiftMaze& level, Cell start) const {
    const Cell goal{level.ROWS - 1, level.entry_col()};
    if (!inside(level, start)) return {start};
    const auto idx = [&](Cell c) { return static_cast<size_t>(c.x * level.COLS + c.y); };
    std::vector<int> pred(static_cast<size_t>(level.ROWS * level.COLS), -2);  // -2: none yet, -1: the start
    pred[idx(start)] = -1;
    std::deque<Cell> queue{start};
    Random& g = *main.services().rng;
    bool reached = false;
    std::array<glm::ivec2, 4> dirs = DIRS;
    while (!queue.empty()) {
        const Cell cell = queue.front();
        queue.pop_front();
        // The search spreads one step at a time, so the first arrival at the goal is a shortest
        // way.
        if (cell == goal) {
            reached = true;
            break;
        }
        dirs = DIRS;
        // Shuffling only picks among equally short ways; a lower skill does it more often.
        if (g.randf() > skill) g.shuffle(std::span<glm::ivec2>(dirs));
        for (const glm::ivec2& d : dirs) {
            const Cell n = cell + d;
            if (!inside(level, n) || pred[idx(n)] != -2 || !level.open_between(cell.x, cell.y, n.x, n.y)) continue;
            pred[idx(n)] = static_cast<int>(idx(cell));
            queue.push_back(n);
        }
    }
    if (!reached) return {start};
    std::vector<Cell> path{goal};
    // Walks back to the start, whose -1 ends the loop. With 9 columns, index 31 is cell (3, 4).
    for (int at = pred[idx(goal)]; at >= 0; at = pred[static_cast<size_t>(at)]) {
        path.push_back({at / level.COLS, at % level.COLS});
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void ShiftBrain::update(Racer& racer, double delta) {
    const auto* level = dynamic_cast<const LevelShiftMaze*>(main.level());
    if (!level) return;
    const glm::vec3 p = racer.global_position();
    // Asked before the wait is checked, since _target may renew the plan and set _think.
    const glm::vec3 target = _target(*level, p);
    _think -= delta;
    if (_think > 0.0) {
        racer.move_input = glm::vec2(0.0f);
        return;
    }
    const glm::vec2 to(target.x - p.x, target.z - p.z);
    const float len = glm::length(to);
    // Input y runs against world z, hence the minus sign. The stop distance also keeps the
    // division away from a zero length. Skill 0.8 gives a strength of 0.96.
    racer.move_input = len < ARRIVED ? glm::vec2(0.0f)
                                     : glm::vec2(to.x, -to.y) / len * static_cast<float>(lerp(0.8, 1.0, skill));
    if (std::hypot(racer.velocity.x, racer.velocity.z) >= SLOW) {
        _stuck = 0.0;
        return;
    }
    _stuck += delta;
    if (_stuck <= STUCK_TIME) return;
    _stuck = 0.0;
    // No level version is -1, so the next step in the maze plans again.
    _version = -1;
    if (racer.is_on_floor()) racer.want_jump = true;
}

glm::vec3 ShiftBrain::_target(const LevelShiftMaze& level, glm::vec3 p) {
    const float z0 = LevelShiftMaze::Z0;
    if (p.z > z0 + 0.3f) {
        const float ex = level.cell_center(0, level.entry_col()).x;
        // Heads into the gap only when lined up to within 1.0; until then it aims 1.2 before the
        // border, so as not to run into it.
        return std::abs(p.x - ex) < LINE_UP ? glm::vec3(ex, 0.0f, z0 - AHEAD_IN) : glm::vec3(ex, 0.0f, z0 + BEFORE_GAP);
    }
    if (p.z < level.exit_z() - 0.2f) return {0.0f, 0.0f, level.FINISH_Z - 4.0f};
    return _in_maze(level, p);
}

glm::vec3 ShiftBrain::_in_maze(const LevelShiftMaze& level, glm::vec3 p) {
    Random& g = *main.services().rng;
    Cell cell = level.cell_of(p);
    cell = {std::clamp(cell.x, 0, level.ROWS - 1), std::clamp(cell.y, 0, level.COLS - 1)};
    auto on = std::find(_path.begin(), _path.end(), cell);
    if (level.version != _version || _path.empty() || on == _path.end()) {
        // Only a new version brings a hesitation, up to 0.28 s at skill 0.8; being pushed off the
        // path does not.
        if (level.version != _version) _think = g.randf_range(0.0, lerp(0.8, 0.15, skill));
        _version = level.version;
        _path = _bfs(level, cell);
        // Assigning the new path has made the old iterator invalid.
        on = std::find(_path.begin(), _path.end(), cell);
    }
    if (cell != _last_cell) {
        _last_cell = cell;
        _detour.reset();
        const std::vector<Cell> open = open_neighbors(level, cell);
        // More than two openings make a junction, as one of them is usually the way back. At skill
        // 0.8 the chance of a detour is 0.07, and it is dropped on entering another cell.
        if (open.size() > 2) {
            _think = std::max(_think, g.randf_range(0.0, 0.5) * (1.0 - skill));
            if (g.randf() < (1.0 - skill) * 0.35) _detour = open[g.next_u32() % open.size()];
        }
    }
    const glm::vec3 here = level.cell_center(cell.x, cell.y);
    if (_detour && *_detour != cell) return level.cell_center(_detour->x, _detour->y);
    if (on != _path.end() && on + 1 != _path.end()) {
        const Cell next = *(on + 1);
        // Centres on the opening before passing through, so as not to catch on the walls beside
        // it.
        if (next.x != cell.x && std::abs(p.x - here.x) > OFF_CENTRE) return {here.x, 0.0f, p.z};
        if (next.y != cell.y && std::abs(p.z - here.z) > OFF_CENTRE) return {p.x, 0.0f, here.z};
        return level.cell_center(next.x, next.y);
    }
    // The path ends in this cell, so the aim is one cell further, out through the gap.
    if (cell == Cell(level.ROWS - 1, level.entry_col())) return here - glm::vec3(0.0f, 0.0f, level.CELL);
    return here;
}
