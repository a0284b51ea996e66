/*
 * Steers a bot through the two hedge mazes by correcting what the course bot decides. Every update
 * lets BotBrain choose first, then may ask for a jump over a bar, and finally replaces the stick
 * if a hedge lies between the racer and its waypoint. Positions are turned into grid cells, a
 * breadth-first search finds the way through the gaps, and only its first step is steered for.
 * Nothing of the search is kept between updates, so a racer knocked elsewhere simply gets a new
 * way from its new cell.
 */
#include "levels/courses/maze/maze_brain.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "levels/courses/maze/level_maze.h"
#include "round/racer/racer.h"

namespace {

using Cell = MazeBrain::Cell;

constexpr float STRAIGHT_BELOW = 0.05f;

size_t at(int i) { return static_cast<size_t>(i); }

// In a Cell, x is the row (along -z) and y the column (along +x). Diagonal cells differ by 2 in
// total and do not count.
bool side_by_side(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

}  // namespace

// Both arrays share one index: _entry_z[m] is the entry edge of _mazes[m].
MazeBrain::MazeBrain(Main& p_main, const LevelMaze& level, double p_skill)
    : BotBrain(p_main, p_skill), _mazes(level.mazes), _entry_z{LevelMaze::Z0, LevelMaze::Z0_2} {}

void MazeBrain::update(Racer& racer, double delta) {
    BotBrain::update(racer, delta);
    // Comes before the early return below, so a bot whose stick is still can also hop.
    _bar_hop(racer);
    // A still stick is the course bot's choice (a pause at a turn): it stands.
    if (racer.finished || racer.move_input == glm::vec2(0.0f)) return;
    const std::vector<Waypoint>* wps = route();
    if (!wps || wps->empty()) return;
    // The index may have run past the last waypoint; the bot then keeps to the last one.
    const size_t i = std::min(wp_idx, wps->size() - 1);
    const glm::vec3 aim = aim_point((*wps)[i]);
    const glm::vec3 then = i + 1 < wps->size() ? (*wps)[i + 1].pos : aim;
    const glm::vec3 pos = racer.global_position();
    const std::optional<glm::vec3> target = detour(pos, aim, then);
    if (!target) return;
    glm::vec2 d{target->x - pos.x, target->z - pos.z};
    const float len = glm::length(d);
    if (len < STRAIGHT_BELOW) return;
    d /= len;
    // Stick y is the opposite of world z: a target straight toward -z gives (0, 1) times the speed
    // factor.
    racer.move_input = glm::vec2(d.x, -d.y) * static_cast<float>(speed_factor);
}

// A bar sweeps its whole cell and always covers the hub the route runs through: the bot hops
// as it runs in, and flies over the arm whatever its angle.
void MazeBrain::_bar_hop(Racer& racer) const {
    if (racer.finished || !racer.can_control || racer.stun > 0.0f || !racer.is_on_floor()) return;
    const glm::vec3 pos = racer.global_position();
    const glm::vec2 v(racer.velocity.x, racer.velocity.z);
    const float speed = glm::length(v);
    if (speed < HOP_SPEED) return;
    const glm::vec2 dir = v / speed;
    const glm::vec3 ahead = pos + glm::vec3(dir.x, 0.0f, dir.y) * HOP_AT;
    const int m = _maze_at(ahead);
    if (m < 0) return;
    const Cell c = _cell(m, ahead);
    if (_mazes[at(m)].kind_at(c) != HedgeMazeGen::BAR) return;
    const glm::vec3 hub = _centre(m, c);
    const glm::vec2 to(hub.x - pos.x, hub.z - pos.z);
    const float d = glm::length(to);
    // The distance test comes first and so keeps a zero d out of the division. HOP_AIM allows
    // about 32 degrees between the run and the hub.
    if (d < HOP_NEAR || d > HOP_FAR || glm::dot(to / d, dir) < HOP_AIM) return;
    racer.want_jump = true;
}

std::optional<glm::vec3> MazeBrain::detour(glm::vec3 pos, glm::vec3 aim, glm::vec3 then) const {
    const int m = _maze_at(pos);
    if (m < 0) return std::nullopt;
    const HedgeMazeGen& maze = _mazes[at(m)];
    // A waypoint in a gap belongs to the cell beyond it, the one the route enters next.
    glm::vec3 probe = aim;
    const glm::vec2 on(then.x - aim.x, then.z - aim.z);
    // On a row edge such as z = -18 in the first maze, going on toward -z probes -18.1, which is
    // row 1, while going back probes -17.9, row 0. At the last waypoint `then` equals `aim` and
    // nothing is moved.
    if (glm::length(on) > 1e-4f) probe += glm::vec3(on.x, 0.0f, on.y) / glm::length(on) * NUDGE;
    // Both cells are taken in the racer's maze, so an aim past its exit is clamped to a cell at
    // its edge.
    const Cell here = _cell(m, pos), goal = _cell(m, probe);
    // Within one cell, or into an open neighbour, the straight line stays clear of the hedges.
    if (here == goal || (side_by_side(here, goal) && !maze.wall_between(here, goal))) return std::nullopt;
    const std::vector<Cell> w = way(maze, here, goal);
    if (w.size() < 2) return std::nullopt;
    const Cell next = w[1];
    const glm::vec3 c = _centre(m, here);
    // Into line with the gap first, so that the racer does not catch the hedge's end.
    if (next.x != here.x && std::abs(pos.x - c.x) > OFF_CENTRE) return glm::vec3(c.x, 0.0f, pos.z);
    // The same for a sideways step, where z has to line up. In the x case above, a cell centred on
    // x = 0 sends a racer at 1.2 sideways first, while one at 0.8 goes straight on.
    if (next.y != here.y && std::abs(pos.z - c.z) > OFF_CENTRE) return glm::vec3(pos.x, 0.0f, c.z);
    return _centre(m, next);
}

std::vector<Cell> MazeBrain::way(const HedgeMazeGen& maze, Cell from, Cell to) {
    constexpr int R = HedgeMazeGen::ROWS, C = HedgeMazeGen::COLS;
    if (!HedgeMazeGen::inside(from) || !HedgeMazeGen::inside(to)) return {};
    std::array<std::array<bool, C>, R> known{};
    std::array<std::array<Cell, C>, R> pred{};
    known[at(from.x)][at(from.y)] = true;
    std::deque<Cell> queue{from};
    while (!queue.empty() && !known[at(to.x)][at(to.y)]) {
        const Cell cell = queue.front();
        queue.pop_front();
        for (const Cell& n : maze._open_neighbors(cell)) {
            // Cells are marked when queued, so each enters once and keeps its shortest
            // predecessor. A hole is let through only as the goal itself.
            if (known[at(n.x)][at(n.y)] || (n != to && maze.kind_at(n) == HedgeMazeGen::HOLE)) continue;
            known[at(n.x)][at(n.y)] = true;
            pred[at(n.x)][at(n.y)] = cell;
            queue.push_back(n);
        }
    }
    if (!known[at(to.x)][at(to.y)]) return {};
    std::vector<Cell> out{to};
    for (Cell c = to; c != from;) {
        c = pred[at(c.x)][at(c.y)];
        out.push_back(c);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

int MazeBrain::_maze_at(glm::vec3 pos) const {
    const float depth = LevelMaze::CELL * static_cast<float>(HedgeMazeGen::ROWS);
    // An entry edge belongs to its maze, the far edge does not. Only z is tested, so x may lie
    // outside the hedges.
    for (size_t m = 0; m < _entry_z.size(); ++m) {
        if (pos.z <= _entry_z[m] && pos.z > _entry_z[m] - depth) return static_cast<int>(m);
    }
    return -1;
}

// Rounds down, then clamps to the grid: (1, -21) in the first maze gives row floor(7 / 4) = 1 and
// column floor(15 / 4) = 3.
Cell MazeBrain::_cell(int maze, glm::vec3 p) const {
    const int r = static_cast<int>(std::floor((_entry_z[at(maze)] - p.z) / LevelMaze::CELL));
    const int c = static_cast<int>(std::floor((p.x - LevelMaze::X0) / LevelMaze::CELL));
    return {std::clamp(r, 0, HedgeMazeGen::ROWS - 1), std::clamp(c, 0, HedgeMazeGen::COLS - 1)};
}

glm::vec3 MazeBrain::_centre(int maze, Cell c) const {
    return {LevelMaze::cx(c.y), 0.0f, _entry_z[at(maze)] - LevelMaze::CELL * (static_cast<float>(c.x) + 0.5f)};
}
