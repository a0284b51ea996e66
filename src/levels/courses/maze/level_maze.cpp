/*
 * Builds a course of two hedge mazes in a row, joined by platforms and closed by a ramp to the
 * finish. For each maze the level runs the generator on its own inherited tables, turns them into
 * floor, traps, bars and hedges, and keeps a copy before the next maze overwrites them. Each maze
 * also returns three lists of waypoints, which are joined into three bot paths from start to
 * finish. The mazes and their bars share the level's generator, so the order of building is part
 * of the result.
 */
#include "levels/courses/maze/level_maze.h"

#include <numbers>

#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "hazards/sweeper.h"
#include "kit/prop_catalogue.h"
#include "levels/course_bot/bot_brain.h"
#include "levels/courses/maze/maze_brain.h"
#include "round/racer/racer.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr glm::vec4 GROUND{0.2f, 0.14f, 0.34f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 HUB{0.22f, 0.2f, 0.26f, 1.0f};
constexpr glm::vec4 KNOB{0.92f, 0.9f, 0.95f, 1.0f};
constexpr float HEDGE_LOW = -1.0f;  // hedges reach below the floor's top
// Tiles are laid 2 m apart, so this size leaves a seam of 0.06 between them.
constexpr float TILE = 1.94f;
constexpr float BAR_ARM = 4.0f / 2.0f - 0.35f;
constexpr float BAR_HEIGHT = 0.6f;
constexpr float BAR_KNOCK = 9.0f;
constexpr std::array<float, 3> STUDS = {0.5f, 0.95f, 1.4f};
constexpr glm::vec3 STUD{0.16f, 0.36f, 0.36f};
constexpr float HUB_H = 0.85f;

size_t at(int i) { return static_cast<size_t>(i); }

}  // namespace

std::unique_ptr<LevelBase> make_level_maze() { return std::make_unique<LevelMaze>(); }

std::unique_ptr<Brain> LevelMaze::make_brain(Main& main, double skill) {
    return std::make_unique<MazeBrain>(main, *this, skill);
}

// A bot that fell on a side route comes back on the middle one, so its path must change before its
// waypoint is looked up again. Racers without a BotBrain, and those still on the start platform,
// are left alone.
void LevelMaze::on_respawn(Racer& r) {
    auto* bot = dynamic_cast<BotBrain*>(r.brain);
    if (!bot || r.global_position().z >= Z0) return;
    // The maze checkpoints lie on the middle route.
    bot->path_idx = 1;
    bot->reset_waypoint(r);
}

// _fields comes first because it replaces `vis`, which the mazes draw into. The mazes must be
// built in this order, since the second continues the generator where the first left it, and
// _paths needs the waypoints of both.
void LevelMaze::build() {
    _fields();
    box({0.0f, -80.0f}, -14.0f, {120.0f, 1.0f, 260.0f}, GROUND, false);
    _start();
    const auto first = _maze(Z0, 0);
    _between();
    const auto second = _maze(Z0_2, 1);
    _after();
    _paths(first, second);
    _story();
}

void LevelMaze::_fields() {
    apply_row(ID);
    respawn_spread = {0.8f, 0.8f};
    wp_by_dist = true;
    vis = Props(Props::Options{.off = context().dedicated});
}

void LevelMaze::_start() {
    platform(4.0f, Z0, 28.0f, 0.0f, C_FLOOR);
    box({0.0f, 4.25f}, 2.0f, {28.5f, 2.0f, 0.5f}, C_HEDGE_OUT);
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    // Two rows of four, with x at -4.5, -1.5, 1.5 and 4.5.
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back({-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, i < 4 ? -1.0f : -3.5f});
    }
    box({0.0f, -6.0f}, 0.02f, {28.0f, 0.04f, 0.6f}, WHITE, false);
}

void LevelMaze::_between() {
    platform(Z_END, -62.0f, 8.0f, 0.0f, C_FLOOR2);
    cp(-55.0f, {0.0f, 1.0f, -57.0f});
    platform(-62.0f, Z0_2, 28.0f, 0.0f, C_FLOOR);
    // Each hedge spans 4.25 to 13.95 on its side, which closes the wide platform's edge and leaves
    // the 8 m passage open.
    for (float x : SIDES_BOTH) box({9.1f * x, -62.25f}, 2.0f, {9.7f, 2.0f, 0.5f}, C_HEDGE_OUT);
}

void LevelMaze::_after() {
    platform(Z_END2, -114.0f, 8.0f, 0.0f, C_FLOOR2);
    cp(-109.0f, {0.0f, 1.0f, -111.0f});
    // Starts at -114 and runs 12 m, so it ends at -126 and height 3, where the next platform
    // begins.
    ramp(-114.0f, 12.0f, 8.0f, 0.0f, 3.0f, C_FLOOR);
    platform(-126.0f, -140.0f, 8.0f, 3.0f, C_FLOOR2);
    box({0.0f, -140.5f}, 6.0f, {8.5f, 6.0f, 1.0f}, C_HEDGE_OUT);
    finish_arch(FINISH_Z, 8.0f, 3.0f);
}

// Needs a generator in the context, and h must be 0 or 1 as it also indexes `routes` and `mazes`.
// mz0 is set first because the walls, checkpoints and waypoints are measured from it.
std::array<std::vector<Waypoint>, 3> LevelMaze::_maze(float z0, int h) {
    mz0 = z0;
    const Routes made = generate(*context().rng, h);
    _build_floor();
    _build_walls();
    // Route 1 starts at the middle entrance, the same route on_respawn puts bots back on.
    _build_checkpoints(made[1]);
    routes[at(h)] = made;
    // The second maze is generated into the same tables, so this one has to be saved now.
    mazes[at(h)] = *this;
    std::array<std::vector<Waypoint>, 3> out;
    for (size_t i = 0; i < made.size(); ++i) out[i] = _waypoints(made[i]);
    return out;
}

void LevelMaze::_build_floor() {
    // Traps give way sooner in the harder maze: 0.75 at difficulty 0 and 0.62 at 1.
    const float shake = 0.75f - 0.13f * static_cast<float>(hard);
    for (int r = 0; r < ROWS; ++r) {
        const float z = cz(r);
        // The loop has no step of its own; each branch must move c forward or it would never end.
        for (int c = 0; c < COLS;) {
            const std::string_view k = kind_at({r, c});
            if (k == HOLE) {
                ++c;
                continue;
            }
            if (k == TRAP) {
                auto* t = make_child<FallingTile>(HazardEnv::from(context()));
                t->set_position({cx(c), 0.0f, z});
                t->setup(C_TRAP, {CELL, 0.4f, CELL}, true, true, shake);
                ++c;
                continue;
            }
            // Joins neighbouring plain and bar cells into one solid box. A row of plain, bar,
            // plain, hole gives a box three cells long centred on column 1, and the hole gets
            // nothing.
            int end = c;
            while (end + 1 < COLS && (kind_at({r, end + 1}) == PLAIN || kind_at({r, end + 1}) == BAR)) ++end;
            const float n = static_cast<float>(end - c + 1);
            _solid({(cx(c) + cx(end)) * 0.5f, -0.5f, z}, {n * CELL, 1.0f, CELL});
            for (int cc = c; cc <= end; ++cc) {
                // The look stays in four tiles per cell however long the box beneath is.
                for (int q = 0; q < 4; ++q) {
                    const glm::vec3 p{cx(cc) - 1.0f + 2.0f * static_cast<float>(q % 2), -0.5f,
                                      z - 1.0f + 2.0f * static_cast<float>(q / 2)};
                    vis.box(p, {TILE, 1.0f, TILE}, TILES[at((2 * r + 3 * cc + q) % 4)]);
                }
            }
            c = end + 1;
        }
        // The bars get a pass of their own, since the loop above handles whole runs. Going by
        // column fixes the order in which _bar draws.
        for (int c = 0; c < COLS; ++c) {
            if (kind_at({r, c}) == BAR) _bar({cx(c), 0.0f, z});
        }
    }
}

// Draws speed, direction and phase in that order for each bar, and does so on a dedicated server
// too, so the generator moves on equally there.
void LevelMaze::_bar(glm::vec3 pos) {
    Random& g = *context().rng;
    const double range = g.randf_range(1.8, 2.5);
    const double dir = g.randf() < 0.5 ? 1.0 : -1.0;
    // The harder maze turns bars a fifth faster, 2.16 to 3.0 instead of 1.8 to 2.5, and the sign
    // gives the direction.
    const float speed = static_cast<float>(range * (1.0 + 0.2 * static_cast<double>(hard)) * dir);
    const float phase = static_cast<float>(g.randf() * PI);
    auto* s = make_child<Sweeper>(HazardEnv::from(context()));
    s->set_position(pos);
    s->setup(BAR_ARM, speed, BAR_HEIGHT, C_BAR, phase, false);
    s->knock_force = BAR_KNOCK;
    sweepers.emplace_back(s);
    // The studs hang on the pivot so that they turn with the bar, while the hub and knob stand
    // still and go into `vis`.
    if (Node3D* pivot = s->pivot.get()) {
        Props studs(Props::Options{.single = true, .off = context().dedicated});
        for (float side : SIDES_BOTH) {
            for (float d : STUDS) studs.box({side * d, 0.0f, 0.0f}, STUD, WHITE);
        }
        studs.commit(*pivot);
    }
    vis.cyl(pos, 0.3f, 0.22f, HUB_H, HUB, 10);
    vis.sphere(pos + glm::vec3(0.0f, HUB_H + 0.08f, 0.0f), 0.16f, KNOB, 8, 5);
}

void LevelMaze::_build_walls() {
    // Centres the hedge between HEDGE_LOW and WALL_H, so its foot is below the floor's top and no
    // gap shows under it.
    const float yc = HEDGE_LOW + (WALL_H - HEDGE_LOW) * 0.5f;
    const float tall = WALL_H - HEDGE_LOW;
    for (int r = 0; r <= ROWS; ++r) {
        const float z = mz0 - CELL * static_cast<float>(r);
        for (int c = 0; c < COLS;) {
            if (!hwall[at(r)][at(c)]) {
                ++c;
                continue;
            }
            int c1 = c;
            while (c1 + 1 < COLS && hwall[at(r)][at(c1 + 1)]) ++c1;
            // Neighbouring walls become one hedge. Adding WALL_T to its length carries each end
            // half a thickness past the corner, which closes the joint with crossing hedges.
            const float x0 = X0 + CELL * static_cast<float>(c), x1 = X0 + CELL * static_cast<float>(c1 + 1);
            _wall({(x0 + x1) * 0.5f, yc, z}, {x1 - x0 + WALL_T, tall, WALL_T}, r == 0 || r == ROWS);
            c = c1 + 1;
        }
    }
    // Runs up to and including COLS, because seven columns have eight wall lines.
    for (int c = 0; c <= COLS; ++c) {
        const float x = X0 + CELL * static_cast<float>(c);
        for (int r = 0; r < ROWS;) {
            if (!vwall[at(r)][at(c)]) {
                ++r;
                continue;
            }
            int r1 = r;
            while (r1 + 1 < ROWS && vwall[at(r1 + 1)][at(c)]) ++r1;
            // Rows run toward negative z, so z0 is the larger value and z0 - z1 is a positive
            // length.
            const float z0 = mz0 - CELL * static_cast<float>(r), z1 = mz0 - CELL * static_cast<float>(r1 + 1);
            _wall({x, yc, (z0 + z1) * 0.5f}, {WALL_T, tall, z0 - z1 + WALL_T}, c == 0 || c == COLS);
            r = r1 + 1;
        }
    }
}

// Without a physics world no body is made, but the callers still draw their visuals. add_box is
// given half of the full size.
void LevelMaze::_solid(glm::vec3 centre, glm::vec3 size) {
    PhysicsWorld* physics = context().physics;
    if (!physics) return;
    auto* body = make_child<StaticBody>(*physics, "maze_solid");
    body->set_collision_layer(LAYER_WORLD);
    body->set_position(centre);
    body->add_box(size * 0.5f);
}

void LevelMaze::_wall(glm::vec3 centre, glm::vec3 size, bool outer) {
    _solid(centre, size);
    const glm::vec4 c = outer ? C_HEDGE_OUT : C_HEDGE;
    vis.box(centre, size, c);
    const float top = centre.y + size.y * 0.5f;
    // Taking size.y away leaves a cap exactly 0.14 high, reaching from 0.01 below the hedge's top
    // to 0.13 above it. The darker band at the foot is made the same way, 0.18 high.
    vis.box({centre.x, top + 0.06f, centre.z}, size + glm::vec3(0.12f, 0.14f - size.y, 0.12f), C_CAP);
    vis.box({centre.x, 0.22f, centre.z}, size + glm::vec3(0.06f, 0.18f - size.y, 0.06f), prop_kit::darkened(c, 0.25f));
}

// For each threshold the first plain cell on the route at that row or beyond is used, so nobody
// comes back onto a bar or a trap. If there is none, that checkpoint is left out.
void LevelMaze::_build_checkpoints(const Route& route) {
    for (int threshold : {3, 6}) {
        for (const Cell& cell : route) {
            if (cell.x < threshold || kind_at(cell) != PLAIN) continue;
            // The first value lies half a metre past the cell's near edge.
            cp(mz0 - CELL * static_cast<float>(cell.x) - 0.5f, {cx(cell.y), 1.0f, cz(cell.x)});
            break;
        }
    }
}

// Gives one point before the entrance, one per cell and one on each border between cells, so a
// route of n cells yields 2n waypoints.
std::vector<Waypoint> LevelMaze::_waypoints(const Route& route) const {
    std::vector<Waypoint> out;
    if (route.empty()) return out;
    out.push_back({{cx(route.front().y), 0.0f, mz0 + 3.0f}, 1.0f, false});
    const Cell forward{1, 0};
    const auto step_out = [&](size_t i) { return i + 1 < route.size() ? route[i + 1] - route[i] : forward; };
    for (size_t i = 0; i < route.size(); ++i) {
        const Cell& cell = route[i];
        // The flag marks a turn. For (0, 1), (1, 1), (1, 2) the first cell goes straight, the
        // second turns sideways, and the last turns again because the way out of the exit counts
        // as forward.
        const Cell in = i == 0 ? forward : step_out(i - 1);
        out.push_back({{cx(cell.y), 0.0f, cz(cell.x)}, 0.3f, step_out(i) != in});
        if (i + 1 >= route.size()) continue;
        const Cell& next = route[i + 1];
        out.push_back({{(cx(cell.y) + cx(next.y)) * 0.5f, 0.0f, (cz(cell.x) + cz(next.x)) * 0.5f}, 0.0f, false});
    }
    return out;
}

// Path i takes entrance i in both mazes, so `first` and `second` must be in entrance order.
void LevelMaze::_paths(const std::array<std::vector<Waypoint>, 3>& first,
                       const std::array<std::vector<Waypoint>, 3>& second) {
    // The heights follow the ramp, which climbs 3 over 12 m: 0.5 at -116 and 2.0 at -122.
    static constexpr std::array<Waypoint, 5> FINISH = {{{{0.0f, 0.0f, -111.0f}, 2.0f, false},
                                                        {{0.0f, 0.5f, -116.0f}, 2.5f, false},
                                                        {{0.0f, 2.0f, -122.0f}, 2.5f, false},
                                                        {{0.0f, 3.0f, -128.0f}, 3.0f, false},
                                                        {{0.0f, 3.0f, -134.0f}, 3.0f, false}}};
    paths.clear();
    for (size_t i = 0; i < first.size(); ++i) {
        std::vector<Waypoint> p = first[i];
        p.push_back({{0.0f, 0.0f, -57.0f}, 1.5f, false});
        p.push_back({{0.0f, 0.0f, -63.0f}, 2.0f, false});
        p.insert(p.end(), second[i].begin(), second[i].end());
        p.insert(p.end(), FINISH.begin(), FINISH.end());
        paths.push_back(std::move(p));
    }
    // The middle path also serves as the level's plain waypoint list.
    waypoints = paths[1];
}
