/*
 * Checks the level that joins two generated hedge mazes by a corridor and ends in a ramp, together
 * with the brain that steers bots through it. The first tests build the level on its own and hold
 * its floors, hazards, checkpoints and waypoints against the grids and routes it was built from.
 * Later ones play rounds, setting a racer or its brain to a chosen state before stepping on.
 * Expected places come from the helpers below, which turn a row and column into world coordinates
 * apart from the level's code. Tests that use both a built level and a round give them the same
 * seed, so that the mazes agree.
 */
#include "levels/courses/maze/level_maze.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "hazards/falling_tile.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/course_bot/bot_brain.h"
#include "levels/courses/maze/maze_brain.h"
#include "levels/courses/course_race.h"
#include "round/racer/racer.h"

namespace {
using level_test::BuiltLevel;
using Cell = HedgeMazeGen::Cell;

struct Built : BuiltLevel<LevelMaze> {
    // The defaults give a decorated host build; the named flags let a test change one condition at
    // a time while the seed stays the same.
    explicit Built(uint64_t seed = 7, bool decor_off = false, bool dedicated = false, bool host = true)
        : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .dedicated = dedicated}) {}
};

// World x of a column's centre. Seven columns of 4 m span -14 to 14, so column 3 lies at -14 + 4 *
// 3.5 = 0.
float cx(int c) { return -14.0f + 4.0f * (static_cast<float>(c) + 0.5f); }
// World z of a row's centre, with rows running toward negative z from the maze's near edge. In the
// first maze row 0 is at -16 and row 9 at -52.
float cz(float mz0, int r) { return mz0 - 4.0f * (static_cast<float>(r) + 0.5f); }
// Near edges of the two mazes. Ten rows of 4 m put the far edges at -54 and -108, which leaves 14
// m for the corridor and landing between them.
constexpr float MAZE_Z[] = {-14.0f, -68.0f};

TEST(LevelMaze, TakesItsRowTheSteepCameraAndTheTightRespawn) {
    Built b;
    const LevelMaze& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "LABIRINTUL PERICULOS");
    EXPECT_EQ(l.goal, "Gaseste iesirea!");
    EXPECT_EQ(l.record_key, "best_labirint");
    EXPECT_EQ(l.cam_offset, glm::vec3(0.0f, 10.0f, 6.5f));
    EXPECT_EQ(l.cam_look, glm::vec3(0.0f, 0.0f, -2.5f));
    EXPECT_EQ(l.respawn_spread, glm::vec2(0.8f, 0.8f));
    EXPECT_TRUE(l.wp_by_dist);
    EXPECT_EQ(l.wall_color, glm::vec4(0.4f, 0.28f, 0.74f, 1.0f));
    EXPECT_EQ(l.dust_color, glm::vec4(0.98f, 0.85f, 0.6f, 0.9f));
    EXPECT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-132.0f));
    ASSERT_EQ(l.spawn_points.size(), 8u);
    EXPECT_EQ(l.spawn_points[0], glm::vec3(-4.5f, 0.5f, -1.0f));
    EXPECT_EQ(l.spawn_points[7], glm::vec3(4.5f, 0.5f, -3.5f));
}

TEST(LevelMaze, SevenCheckpointsTwoPerMazeOnTheMiddleRoute) {
    Built b;
    const LevelMaze& l = *b.level;
    ASSERT_EQ(l.checkpoints.size(), 7u);
    // The course runs toward negative z, so this trigger lies far behind the spawn points.
    EXPECT_EQ(l.checkpoints[0].trigger_z, 999.0f);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, -4.0f));
    EXPECT_EQ(l.checkpoints[3].trigger_z, -55.0f);
    EXPECT_EQ(l.checkpoints[3].spawn, glm::vec3(0.0f, 1.0f, -57.0f));
    EXPECT_EQ(l.checkpoints[6].trigger_z, -109.0f);
    EXPECT_EQ(l.checkpoints[6].spawn, glm::vec3(0.0f, 1.0f, -111.0f));
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        const HedgeMazeGen& g = l.mazes[m];
        const HedgeMazeGen::Route& route = l.routes[m][1];
        ASSERT_EQ(route.front(), Cell(0, 3));
        const int thresholds[] = {3, 6};
        for (int k = 0; k < 2; ++k) {
            // The first cell of the middle route at or beyond the row wanted whose kind is empty.
            // A cell with a bar, trap or hole is passed over, since a racer respawning there would
            // land in the hazard.
            const auto it = std::find_if(route.begin(), route.end(), [&](const Cell& c) {
                return c.x >= thresholds[k] && g.kind_at(c).empty();
            });
            ASSERT_NE(it, route.end());
            // Index 0 is the start and 3 and 6 follow the mazes, so the first maze owns 1 and 2
            // and the second 4 and 5.
            const Checkpoint& cp = l.checkpoints[1 + 3 * m + k];
            // The trigger is half a metre inside the cell's near edge. For a cell in row 3 of the
            // first maze that is -14 - 12 - 0.5 = -26.5, with the spawn at the centre, -28.
            EXPECT_EQ(cp.trigger_z, MAZE_Z[m] - 4.0f * static_cast<float>(it->x) - 0.5f);
            EXPECT_EQ(cp.spawn, glm::vec3(cx(it->y), 1.0f, cz(MAZE_Z[m], it->x)));
            // A missing floor becomes -99 and fails the comparison, where reading the empty result
            // directly would be undefined.
            EXPECT_NEAR(b.ground(cp.spawn.x, cp.spawn.z).value_or(-99.0f), 0.0f, 1e-3f);
        }
    }
}

TEST(LevelMaze, FloorsHedgesHolesAndTheFinishStandWhereTheTablesSay) {
    Built b;
    const LevelMaze& l = *b.level;
    struct Probe {
        const char* what;
        float x, z;
        // Empty where no ground is expected at all, which differs from ground at height 0.
        std::optional<float> top;
    };
    const Probe probes[] = {
        {"start", 0.0f, -2.0f, 0.0f},      {"corridor", 0.0f, -58.0f, 0.0f}, {"landing", 10.0f, -65.0f, 0.0f},
        {"ramp middle", 0.0f, -120.0f, 1.5f}, {"finish", 0.0f, -134.0f, 3.0f},  {"beside corridor", 8.0f, -58.0f, std::nullopt},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const auto g = b.ground(p.x, p.z);
        // Must be an assertion: the height is read below whenever one is expected, and that needs
        // the probe to have found something.
        ASSERT_EQ(g.has_value(), p.top.has_value());
        if (p.top) {
            EXPECT_NEAR(*g, *p.top, 0.05f);
        }
    }
    int holes = 0;
    for (int m = 0; m < 2; ++m) {
        const HedgeMazeGen& g = l.mazes[m];
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 7; ++c) {
                SCOPED_TRACE(testing::Message() << m << " " << r << " " << c);
                // A cell's middle has floor at 0 unless it is a hole.
                const auto top = b.ground(cx(c), cz(MAZE_Z[m], r));
                if (g.kind[r][c] == "hole") {
                    ++holes;
                    EXPECT_FALSE(top.has_value());
                } else {
                    ASSERT_TRUE(top.has_value());
                    EXPECT_NEAR(*top, 0.0f, 1e-3f);
                }
                // A standing wall is a hedge 2.4 m high on its line.
                const float edge_z = MAZE_Z[m] - 4.0f * static_cast<float>(r);
                const auto hedge = b.ground(cx(c) + 1.0f, edge_z);
                if (g.hwall[r][c]) {
                    EXPECT_NEAR(hedge.value_or(-99.0f), 2.4f, 1e-3f);
                } else {
                    // An open edge passes with plain floor and also with no ground at all, as can
                    // happen beside a hole; only something as high as a hedge fails.
                    EXPECT_LT(hedge.value_or(-99.0f), 0.5f);
                }
                const auto side = b.ground(-14.0f + 4.0f * static_cast<float>(c), cz(MAZE_Z[m], r) + 1.0f);
                // One comparison covers both cases: a standing side wall must read 2.4, and an
                // open one must read anything else or nothing.
                EXPECT_EQ(g.vwall[r][c], side.has_value() && std::abs(*side - 2.4f) < 1e-3f);
            }
        }
    }
    // Without this the hole branch above could go unused and the test would still pass.
    EXPECT_GT(holes, 0);
}

TEST(LevelMaze, BarsAndTrapsFollowTheKindsWithEachMazesNumbers) {
    Built b;
    const LevelMaze& l = *b.level;
    const auto sweepers = b.all<Sweeper>();
    const auto tiles = b.all<FallingTile>();
    size_t bars = 0, traps = 0;
    for (int m = 0; m < 2; ++m) {
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 7; ++c) {
                const glm::vec3 at{cx(c), 0.0f, cz(MAZE_Z[m], r)};
                const std::string_view k = l.mazes[m].kind[r][c];
                if (k == "bar") {
                    ASSERT_LT(bars, sweepers.size());
                    // Bars are matched by order, maze by maze and row by row. Building the same
                    // sweepers in another order would therefore fail here.
                    const Sweeper& s = *sweepers[bars++];
                    EXPECT_EQ(s.global_position(), at);
                    EXPECT_FLOAT_EQ(s.arm_len, 1.65f);
                    EXPECT_FLOAT_EQ(s.height, 0.6f);
                    EXPECT_FLOAT_EQ(s.knock_force, 9.0f);
                    EXPECT_FALSE(s.with_post);
                    EXPECT_EQ(s.color, glm::vec4(0.92f, 0.15f, 0.2f, 1.0f));
                    // The second maze's range is the first one's times 1.2: 1.8 becomes 2.16 and
                    // 2.5 becomes 3.0. Sizes are compared because a bar may turn either way.
                    const float lo = m == 0 ? 1.8f : 2.16f, hi = m == 0 ? 2.5f : 3.0f;
                    EXPECT_GE(std::abs(s.speed), lo - 1e-4f);
                    EXPECT_LT(std::abs(s.speed), hi + 1e-4f);
                    EXPECT_GE(s.angle(), 0.0);
                    EXPECT_LT(s.angle(), 3.1416);
                } else if (k == "trap") {
                    ASSERT_LT(traps, tiles.size());
                    const FallingTile& t = *tiles[traps++];
                    EXPECT_EQ(t.global_position(), at);
                    EXPECT_EQ(t.size, glm::vec3(4.0f, 0.4f, 4.0f));
                    EXPECT_EQ(t.color, glm::vec4(0.95f, 0.68f, 0.31f, 1.0f));
                    EXPECT_FLOAT_EQ(t.shake_time, m == 0 ? 0.75f : 0.62f);
                }
            }
        }
    }
    // The loop has shown that every marked cell has its hazard; equal totals show that there are
    // none besides.
    EXPECT_EQ(bars, sweepers.size());
    EXPECT_EQ(traps, tiles.size());
    EXPECT_EQ(l.sweepers.size(), sweepers.size());
}

TEST(LevelMaze, ThreeRoutesOfWaypointsThroughBothMazesToTheFinish) {
    Built b;
    const LevelMaze& l = *b.level;
    ASSERT_EQ(l.paths.size(), 3u);
    const int entrances[] = {1, 3, 5};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& p = l.paths[i];
        const auto& r1 = l.routes[0][i];
        const auto& r2 = l.routes[1][i];
        // One waypoint before the entrance, one per cell centre and one per gap between cells: 1 +
        // n + (n - 1) = 2n, so a route of 10 cells gives 20. The centre of cell k is at index 1 +
        // 2k and the gap after it at 2 + 2k.
        const size_t n1 = 1 + 2 * r1.size() - 1, n2 = 1 + 2 * r2.size() - 1;
        // Two corridor waypoints join the mazes and five more lead from the second one to the
        // finish.
        ASSERT_EQ(p.size(), n1 + 2 + n2 + 5);
        EXPECT_EQ(p[0].pos, glm::vec3(cx(entrances[i]), 0.0f, -11.0f));
        EXPECT_EQ(p[0].w, 1.0f);
        EXPECT_EQ(p[1].pos, glm::vec3(cx(entrances[i]), 0.0f, -16.0f));
        EXPECT_EQ(p[1].w, 0.3f);
        // A racer enters heading forward, so the first cell counts as a turn unless the route's
        // first step goes on to the next row, which is Cell(1, 0).
        EXPECT_FALSE(p[1].turn == (r1[1] - r1[0] == Cell(1, 0)));
        EXPECT_EQ(p[2].w, 0.0f);
        // The waypoint in a gap is the midpoint of the two cell centres and has no width of its
        // own.
        EXPECT_EQ(p[2].pos, (p[1].pos + p[3].pos) * 0.5f);
        EXPECT_EQ(p[n1].pos, glm::vec3(0.0f, 0.0f, -57.0f));
        EXPECT_EQ(p[n1].w, 1.5f);
        EXPECT_EQ(p[n1 + 1].pos, glm::vec3(0.0f, 0.0f, -63.0f));
        EXPECT_EQ(p[n1 + 2].pos, glm::vec3(cx(entrances[i]), 0.0f, -65.0f));
        EXPECT_EQ(p[n1 + 2 + n2 - 1].pos, glm::vec3(0.0f, 0.0f, -106.0f));
        // The last cell goes on out forward.
        EXPECT_EQ(p[n1 + 2 + n2 - 1].turn, r2[r2.size() - 1] - r2[r2.size() - 2] != Cell(1, 0));
        EXPECT_EQ(p[n1 + 2 + n2].pos, glm::vec3(0.0f, 0.0f, -111.0f));
        EXPECT_EQ(p.back().pos, glm::vec3(0.0f, 3.0f, -134.0f));
        EXPECT_EQ(p.back().w, 3.0f);
        // Every turn of the route is marked, and only those.
        for (size_t k = 1; k + 1 < r1.size(); ++k) {
            EXPECT_EQ(p[1 + 2 * k].turn, r1[k + 1] - r1[k] != r1[k] - r1[k - 1]) << k;
        }
    }
    // The level's single list of waypoints stands for the middle route, the one the maze
    // checkpoints lie on.
    ASSERT_EQ(l.waypoints.size(), l.paths[1].size());
    EXPECT_EQ(l.waypoints.back().pos, l.paths[1].back().pos);
}

// The maze's floors and hedges show where one may run: "--nodecor" keeps their meshes, only the
// room server leaves them out, and every peer keeps the same collision and draws.
TEST(LevelMaze, NoDecorKeepsTheMazeMeshesTheRoomServerKeepsOnlyItsCollision) {
    Built full(5), bare(5, true), room(5, true, true);
    const auto meshes = [](Built& b) {
        size_t n = 0;
        for (const auto& c : b.level->children()) {
            // The cast gives null for children that aren't meshes, and those add nothing to the
            // count.
            const auto* m = dynamic_cast<const MeshInstance*>(c.get());
            n += m && m->is_visible() ? 1 : 0;
        }
        return n;
    };
    EXPECT_FALSE(bare.level->vis.is_off());
    EXPECT_GT(bare.level->vis.tris(), 0);
    EXPECT_EQ(bare.level->vis.tris(), full.level->vis.tris());
    EXPECT_TRUE(room.level->vis.is_off());
    // The bare build must have at least one more visible mesh per chunk than the room server,
    // which shows that the chunks reached the scene and were not just counted.
    EXPECT_GE(meshes(bare), bare.level->vis.chunk_count() + meshes(room));
    EXPECT_GT(meshes(full), meshes(bare));
    EXPECT_EQ(full.all<StaticBody>().size(), bare.all<StaticBody>().size());
    EXPECT_EQ(full.all<StaticBody>().size(), room.all<StaticBody>().size());
    // Leaving out decor must not change how many numbers are drawn, or whatever is drawn next
    // would differ between peers.
    EXPECT_EQ(full.tree.rng().state(), bare.tree.rng().state());
    EXPECT_EQ(full.tree.rng().state(), room.tree.rng().state());
    for (float z : {-20.0f, -40.0f, -80.0f}) {
        // The results are compared whole, so a place without ground in one build must have none in
        // the other either.
        for (float x : {-12.0f, -2.0f, 6.0f}) EXPECT_EQ(full.ground(x, z), room.ground(x, z)) << x << " " << z;
    }
}

TEST(LevelMaze, TheSameSeedBuildsTheSameCourseOnEveryPeer) {
    // The client differs from the host in its role alone, and a third build with another seed
    // shows that the mazes aren't simply fixed.
    Built host(31), client(31, false, false, false), other(32);
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(host.level->mazes[m].hwall, client.level->mazes[m].hwall);
        EXPECT_EQ(host.level->mazes[m].vwall, client.level->mazes[m].vwall);
        EXPECT_EQ(host.level->mazes[m].kind, client.level->mazes[m].kind);
    }
    EXPECT_NE(host.level->mazes[0].hwall, other.level->mazes[0].hwall);
    const auto a = host.all<Sweeper>(), b = client.all<Sweeper>();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Speeds and angles are drawn numbers, so exact equality is right here: both sides must
        // make the same draws in the same order.
        EXPECT_EQ(a[i]->speed, b[i]->speed);
        EXPECT_EQ(a[i]->angle(), b[i]->angle());
    }
    ASSERT_EQ(host.level->checkpoints.size(), client.level->checkpoints.size());
    for (size_t i = 0; i < host.level->checkpoints.size(); ++i) {
        EXPECT_EQ(host.level->checkpoints[i].spawn, client.level->checkpoints[i].spawn);
    }
}

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelMaze::ID, [] { return make_level_maze(); }, seed) {}
    LevelMaze& level() { return *dynamic_cast<LevelMaze*>(h.main->level()); }
};

TEST(LevelMaze, ARespawnInsideTheMazesTakesTheMiddleRouteOneAtTheStartKeepsItsOwn) {
    struct Row {
        int checkpoint;
        size_t route;
        size_t after;
    };
    // Checkpoint 0 leaves routes 0 and 2 as they are, checkpoint 4 moves both to route 1, and a
    // bot already on route 1 stays there.
    const Row rows[] = {{0, 0, 0}, {0, 2, 2}, {4, 0, 1}, {4, 2, 1}, {2, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.checkpoint << " " << row.route);
        Race race(3);
        race.to_running();
        Racer& r = *race.h.main->racers().front();
        auto* bot = dynamic_cast<BotBrain*>(r.brain);
        ASSERT_NE(bot, nullptr);
        bot->path_idx = row.route;
        r.checkpoint_idx = row.checkpoint;
        // The place is the same for each row, so the different landing spots below can only come
        // from the checkpoint index.
        r.respawn_at({0.0f, -13.0f, -80.0f});
        race.h.step();
        const glm::vec3 spawn = race.level().checkpoints[static_cast<size_t>(row.checkpoint)].spawn;
        // The level spreads respawns by up to 0.8 m along x and z; the extra 0.01 is slack.
        EXPECT_NEAR(r.global_position().x, spawn.x, 0.81f);
        EXPECT_NEAR(r.global_position().z, spawn.z, 0.81f);
        EXPECT_EQ(bot->path_idx, row.after);
        if (row.checkpoint == 0) continue;
        // On from the waypoint nearest the spawn.
        const auto& p = race.level().paths[1];
        const glm::vec3 at = r.global_position();
        size_t best = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            // Height counts three times as much as distance on the ground. A waypoint 4 m off on
            // the level beats one that is 2 m off and 1 m higher, which scores 2 + 3 = 5.
            const auto d = [&](size_t k) { return std::hypot(p[k].pos.x - at.x, p[k].pos.z - at.z) + 3.0f * std::abs(p[k].pos.y - at.y); };
            if (d(i) < d(best)) best = i;
        }
        EXPECT_LE(std::abs(static_cast<int>(bot->wp_idx) - static_cast<int>(best)), 1);
    }
}

// A side cell off a route: open to the route's cell k, no hole, with the route's next cell k + 1
// behind a hedge from there and the one way to it back through cell k.
struct SideCell {
    size_t k = 0;
    // Outside the grid until a real cell is found.
    Cell side{-1, -1};
};

std::optional<SideCell> side_cell(const HedgeMazeGen& g, const HedgeMazeGen::Route& route) {
    const auto on_route = [&](Cell c) { return std::find(route.begin(), route.end(), c) != route.end(); };
    const auto open_to = [&](Cell a, Cell b) {
        const auto open = g._open_neighbors(a);
        return std::find(open.begin(), open.end(), b) != open.end();
    };
    // The bound keeps cells k + 1 and k + 2 on the route, because the steering test reads both.
    for (size_t k = 1; k + 2 < route.size(); ++k) {
        for (const Cell& x : g._open_neighbors(route[k])) {
            if (on_route(x) || g.kind_at(x) == "hole" || open_to(x, route[k + 1])) continue;
            bool other_way = false;
            // Rules out a way of two steps past cell k. On a grid, any other way round then takes
            // at least four steps, against two through cell k, so a shortest way has to go back
            // through it.
            for (const Cell& y : g._open_neighbors(x)) other_way = other_way || (y != route[k] && open_to(y, route[k + 1]));
            if (!other_way) return SideCell{k, x};
        }
    }
    return std::nullopt;
}

TEST(MazeBrain, SteersStraightInItsCellAndIntoAnOpenNeighbourAndRoundTheHedgesElse) {
    // The seed must match the race's below: the positions are worked out from this build, while
    // the bot steers by the mazes of its own round.
    Built b(11);
    const LevelMaze& l = *b.level;
    const HedgeMazeGen& g = l.mazes[0];
    const HedgeMazeGen::Route& route = l.routes[0][1];
    const std::optional<SideCell> s = side_cell(g, route);
    ASSERT_TRUE(s.has_value());
    // A cell's y is its column and gives world x; its x is its row and gives world z.
    const auto centre = [](Cell c) { return glm::vec3(cx(c.y), 0.0f, cz(-14.0f, c.x)); };
    Race race(11);
    race.to_running();
    auto* bot = dynamic_cast<MazeBrain*>(race.h.main->racers().front()->brain);
    ASSERT_NE(bot, nullptr);
    const glm::vec3 k = centre(route[s->k]), next = centre(route[s->k + 1]), side = centre(s->side);
    const glm::vec3 beyond = centre(route[s->k + 2]);
    // In the cell of the aim, or one open step from it: straight on.
    EXPECT_FALSE(bot->detour(k + glm::vec3(1.2f, 0.0f, 0.7f), next, beyond).has_value());
    EXPECT_FALSE(bot->detour(side, k, next).has_value());
    // Both points lie in the corridor between the mazes, where there are no cells or hedges to go
    // round.
    EXPECT_FALSE(bot->detour({0.0f, 0.0f, -58.0f}, {0.0f, 0.0f, -63.0f}, next).has_value());
    // From the side cell the next cell lies behind a hedge: back through the gap to cell k.
    const std::optional<glm::vec3> back = bot->detour(side, next, beyond);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, k);
    // The gap waypoint between k and k + 1 belongs to k + 1, also behind the hedge.
    EXPECT_EQ(bot->detour(side, (k + next) * 0.5f, next).value_or(glm::vec3(99.0f)), k);
    // Far off the gap's line, it lines up with the gap first.
    const Cell step = route[s->k] - s->side;
    // The shift is sideways to the gap: along x when the step changes the row, else along z. At
    // 1.5 m from the centre the point is still inside the cell, whose sides are 2 m away.
    const glm::vec3 off = side + (step.x != 0 ? glm::vec3(1.5f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.5f));
    const std::optional<glm::vec3> line_up = bot->detour(off, next, beyond);
    ASSERT_TRUE(line_up.has_value());
    if (step.x != 0) {
        // The aim must first bring the bot back to the middle of the cell on that axis, since
        // going straight for cell k from here would run into the hedge beside the gap.
        EXPECT_FLOAT_EQ(line_up->x, side.x);
    } else {
        EXPECT_FLOAT_EQ(line_up->z, side.z);
    }
    // The way never runs over a hole, but may end in one.
    const auto way = MazeBrain::way(g, s->side, route.back());
    ASSERT_GE(way.size(), 2u);
    EXPECT_EQ(way.front(), s->side);
    EXPECT_EQ(way.back(), route.back());
    for (size_t i = 1; i + 1 < way.size(); ++i) EXPECT_NE(g.kind_at(way[i]), "hole");
}

// A bar's knock throws a bot on across a side cell of its route, away from the gap it came by,
// with the waypoint it heads for behind a hedge: it gets free back through that gap and goes on
// out of the maze.
TEST(MazeBrain, ABotKnockedIntoASideCellGetsFreeAndGoesOnOutOfTheMaze) {
    Race race(11);
    race.to_running();
    const LevelMaze& l = race.level();
    Racer& r = *race.h.main->racers().front();
    auto* bot = dynamic_cast<MazeBrain*>(r.brain);
    ASSERT_NE(bot, nullptr);
    const HedgeMazeGen::Route& route = l.routes[0][bot->path_idx];
    const std::optional<SideCell> s = side_cell(l.mazes[0], route);
    ASSERT_TRUE(s.has_value());
    // Points from the route's cell into the side cell, so away from the gap.
    const Cell away = s->side - route[s->k];
    // Rows grow toward negative z, hence the minus sign: a side cell one row further on, (1, 0),
    // gives a push of (0, 0, -1).
    const glm::vec3 push(static_cast<float>(away.y), 0.0f, -static_cast<float>(away.x));
    const glm::vec3 side{cx(s->side.y), 0.5f, cz(-14.0f, s->side.x)};
    // Places the racer 1.1 m past the centre, on the far side from the gap but still short of the
    // hedge 2 m out.
    r.set_global_position(side + push * 1.1f);
    r.velocity = glm::vec3(0.0f);
    // Heading for the centre of cell k + 1: waypoint 1 + 2 (k + 1) of the route.
    bot->wp_idx = 1 + 2 * (s->k + 1);
    // Makes sure that the set-up needs a way round at all; without that the bot could get out by
    // steering straight and the test would show nothing.
    ASSERT_TRUE(bot->detour(r.global_position(), bot->aim_point(l.paths[bot->path_idx][bot->wp_idx]),
                            l.paths[bot->path_idx][bot->wp_idx + 1].pos)
                    .has_value());
    // The sideways part is as strong as the level's bars, whose knock force is 9.
    r.knock(push * 9.0f + glm::vec3(0.0f, 6.25f, 0.0f));
    const size_t start_wp = bot->wp_idx;
    // The first maze ends at -54 and the trigger of checkpoint 3 is at -55, so reaching -56 means
    // the bot is out and should hold at least that checkpoint.
    ASSERT_TRUE(race.h.run_until([&] { return r.global_position().z < -56.0f; }, 60 * 30))
        << r.global_position().x << " " << r.global_position().z << " wp " << bot->wp_idx;
    EXPECT_GT(bot->wp_idx, start_wp);
    EXPECT_GE(r.checkpoint_idx, 3);
}

// Seeds whose mazes put bars beside holes, bars side by side and side cells open to bars: the
// course bot alone got one to three of eight home there.
class MazeBrainRace : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MazeBrainRace, SevenOrEightOfEightBotsFinish) {
    // No qualifying places: the race runs until all are home or 40 s after the first.
    world_round::Round race(LevelMaze::ID, [] { return make_level_maze(); }, 0, GetParam());
    Main& m = *race.h.main;
    // Reaching the end within the limit is asserted first, because the finish order is complete
    // only once the round is over.
    ASSERT_TRUE(race.h.run_to_end(60 * 240));
    EXPECT_GE(m.finish_order().size(), 7u);
}

// Each seed runs as a test of its own, so a failure names the seed it happened on.
INSTANTIATE_TEST_SUITE_P(Seeds, MazeBrainRace, ::testing::Values(3u, 7u, 10u));

TEST(LevelMaze, HalfOfEightBotsFinishOnFixedSeeds) {
    // The z passed here is the level's finish line, checked in the first test of the level; moving
    // the finish means changing both.
    course_test::expect_half_of_eight_finish(LevelMaze::ID, [] { return make_level_maze(); }, -132.0f, 2.0f);
}

}  // namespace
