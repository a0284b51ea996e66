/*
 * Checks the maze whose walls swap between two layouts, mostly inside a whole round and partly on
 * a bare built level. Both layouts share one map of walls: a swap flips cfg, raises version, sets
 * each wall's up flag, then slides the bodies over the next steps. The host announces a swap by
 * event and also carries cfg, version and clock in snapshots; a client applies whichever brings a
 * higher version. ShiftBrain plans its path over the same walls and remembers the version it
 * planned for. Tests that depend on the clock first call to_running().
 */
#include "levels/courses/shiftmaze/level_shift_maze.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "kit/themes.h"
#include "levels/built_level.h"
#include "levels/courses/shiftmaze/shift_brain.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"
#include "round/switches/shot_plans.h"

namespace {

using world_round::Role;
using Cell = LevelShiftMaze::Cell;

// A level inside a running round. The level pointer is borrowed from the round's main object, so
// it is valid only as long as this fixture lives.
struct Maze {
    explicit Maze(int w = 0, uint32_t seed = 5, Role role = Role::HOST)
        : round(LevelShiftMaze::ID, [] { return make_level_shiftmaze(); }, w, seed, role) {
        level = dynamic_cast<LevelShiftMaze*>(round.h.main->level());
    }
    Main& main() { return *round.h.main; }
    // Gives the round at most 400 steps to start and does not report a timeout; a test sees that
    // in its own later checks.
    void to_running() {
        round.h.run_until([&] { return main().running(); }, 400);
    }
    // Counts door sounds at exactly this volume. The host plays the swap at -4 dB and a client at
    // -6 dB, so the volume tells which path played it.
    int doors(float db) const {
        int n = 0;
        for (const auto& p : round.sounds.played) n += p.name == "door" && p.db == db ? 1 : 0;
        return n;
    }
    world_round::Round round;
    LevelShiftMaze* level = nullptr;
};

// The level without a round, for checks that need no racers or clock. The fixed seed lets random
// states be compared between builds.
struct Built : level_test::BuiltLevel<LevelShiftMaze> {
    explicit Built(bool decor_off = false, bool dedicated = false)
        : BuiltLevel({.seed = 3, .decor_off = decor_off, .dedicated = dedicated}) {}
};

TEST(LevelShiftMaze, EachWorldSetsItsGridShiftAndGaps) {
    struct Row {
        int cols, rows;
        float cell;
        int shift;
        float x0, exit, finish;
        int entry;
    };
    // The last columns follow from the grid: x0 is -cols * cell / 2, the exit is -8 - rows * cell,
    // the finish is 14 m beyond it and the entry column is cols / 2 rounded down. For world 1: -7
    // * 3.4 / 2 = -11.9, -8 - 40.8 = -48.8, then -62.8 and column 3.
    const Row rows[] = {
        {9, 14, 3.0f, 8, -13.5f, -50.0f, -64.0f, 4},   {7, 12, 3.4f, 10, -11.9f, -48.8f, -62.8f, 3},
        {8, 13, 3.2f, 9, -12.8f, -49.6f, -63.6f, 4},   {9, 14, 3.0f, 8, -13.5f, -50.0f, -64.0f, 4},
        {10, 15, 2.9f, 7, -14.5f, -51.5f, -65.5f, 5},  {9, 13, 3.0f, 8, -13.5f, -47.0f, -61.0f, 4},
        {8, 12, 3.2f, 9, -12.8f, -46.4f, -60.4f, 4},   {9, 14, 3.1f, 8, -13.95f, -51.4f, -65.4f, 4},
        {10, 15, 2.9f, 7, -14.5f, -51.5f, -65.5f, 5},  {9, 14, 3.0f, 7, -13.5f, -50.0f, -64.0f, 4},
    };
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        const Row& row = rows[w];
        Maze m(w);
        const LevelShiftMaze& l = *m.level;
        EXPECT_EQ(l.v, w);
        EXPECT_EQ(l.COLS, row.cols);
        EXPECT_EQ(l.ROWS, row.rows);
        EXPECT_FLOAT_EQ(l.CELL, row.cell);
        EXPECT_DOUBLE_EQ(l.SHIFT, row.shift);
        EXPECT_NEAR(l.X0, row.x0, 1e-4f);
        EXPECT_NEAR(l.exit_z(), row.exit, 1e-4f);
        EXPECT_NEAR(l.FINISH_Z, row.finish, 1e-4f);
        EXPECT_EQ(l.entry_col(), row.entry);
        EXPECT_EQ(l.goal, std::string(Themes::title(w)) + ": Peretii se schimba la " + std::to_string(row.shift) +
                              " secunde!");
        // The gaps in both edges are the entry column's; every other border wall stands in both layouts.
        for (int c = 0; c < row.cols; ++c) {
            for (int r : {0, row.rows}) {
                const auto it = l.walls.find("h" + std::to_string(r) + "_" + std::to_string(c));
                // An assert rather than an expectation, because the iterator is dereferenced next
                // for columns that must have a wall.
                ASSERT_EQ(it == l.walls.end(), c == row.entry) << r << " " << c;
                if (c != row.entry) {
                    EXPECT_TRUE(it->second.fixed && it->second.up);
                }
            }
        }
    }
}

// The exit shot waits for the followed racer 4 m out of the maze's exit gap, on the ramp up to
// the finish, so it fires in every world (the platform ends 6 m past the line).
TEST(LevelShiftMaze, TheExitShotStandsOnTheRampOutOfTheMazeInEveryWorld) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Maze m(w);
        const LevelShiftMaze& l = *m.level;
        // The plan receives the finish line but neither the world nor the exit edge. The exit edge
        // is 14 m before the finish, so the threshold must come out at finish + 10: -54 in world
        // 0, where the finish is -64.
        const auto plan = ShotPlans::plan_for(LevelShiftMaze::ID, false, 1, l.finish_z());
        ASSERT_FALSE(plan.empty());
        const PlannedShot& exit = plan.back();
        EXPECT_EQ(exit.name, "fermecat_iesire");
        ASSERT_EQ(exit.kind, ShotKind::Z);
        EXPECT_NEAR(exit.threshold, l.exit_z() - 4.0f, 1e-3);
        EXPECT_GT(exit.threshold, l.FINISH_Z - 6.0f);
    }
}

TEST(LevelShiftMaze, TakesItsFieldsAndStartArea) {
    Maze m;
    const LevelShiftMaze& l = *m.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.title, "LABIRINTUL FERMECAT");
    EXPECT_EQ(l.record_key, "best_fermecat");
    EXPECT_EQ(l.kill_y, -6.0f);
    EXPECT_EQ(l.cam_offset, glm::vec3(0.0f, 7.5f, 7.0f));
    EXPECT_EQ(l.cam_look, glm::vec3(0.0f, 0.0f, -3.0f));
    EXPECT_EQ(l.wall_color, glm::vec4(0.6f, 0.58f, 0.7f, 1.0f));
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].trigger_z, 999.0f);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, -2.0f));
    ASSERT_EQ(l.spawn_points.size(), 8u);
    EXPECT_EQ(l.spawn_points[0], glm::vec3(-4.5f, 0.5f, 0.0f));
    EXPECT_EQ(l.spawn_points[7], glm::vec3(4.5f, 0.5f, -2.5f));
    // One waypoint before the maze edge at z = -8 is enough, since the way through depends on the
    // layout and is planned by ShiftBrain.
    ASSERT_EQ(l.waypoints.size(), 1u);
    EXPECT_EQ(l.waypoints[0].pos, glm::vec3(0.0f, 0.0f, -4.0f));
    EXPECT_EQ(l.waypoints[0].w, 4.0f);
    // A cell is (row, column), with rows counted toward -z. Here x = -13.5 + 4.5 * 3 = 0 and z =
    // -8 - 1.5 = -9.5.
    EXPECT_EQ(l.cell_center(0, 4), glm::vec3(0.0f, 0.0f, -9.5f));
    EXPECT_EQ(l.cell_of({0.2f, 1.0f, -9.5f}), Cell(0, 4));
    // Points outside the grid are not clamped, and the division rounds down: the column is
    // floor(-6.5 / 3) = -3 and the row floor(-5 / 3) = -2. Rounding toward zero would give -2 and
    // -1, and would mix points just outside with row or column 0.
    EXPECT_EQ(l.cell_of({-20.0f, 1.0f, -3.0f}), Cell(-2, -3));
    // Height of the first world surface below 20 m; -99 stands for no hit and fails any height
    // check.
    const auto top = [&](float x, float z) {
        const auto hit = m.round.h.world.ray({x, 20.0f, z}, {x, -20.0f, z}, LAYER_WORLD);
        return hit ? hit->point.y : -99.0f;
    };
    EXPECT_NEAR(top(-12.0f, -1.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(top(0.0f, -63.0f), 2.5f, 1e-3f);
}

TEST(LevelShiftMaze, MovableWallsAreThoseOfOneLayoutOnlyAndLayoutZeroStands) {
    for (int w : {0, 4}) {
        SCOPED_TRACE(w);
        Maze m(w);
        const LevelShiftMaze& l = *m.level;
        int movable = 0;
        for (const auto& [key, wall] : l.walls) {
            // The map holds the union of both layouts. A wall found in both is fixed and never
            // moves, and one found in a single layout is movable; at build time layout 0 stands.
            const bool a = l.configs[0].contains(key), b = l.configs[1].contains(key);
            ASSERT_TRUE(a || b) << key;
            EXPECT_EQ(wall.fixed, a && b) << key;
            EXPECT_EQ(wall.up, a) << key;
            if (l.is_border(key)) {
                EXPECT_TRUE(wall.fixed) << key;
            }
            const StaticBody* body = wall.node.get();
            ASSERT_NE(body, nullptr);
            // The wall is 2.2 m high, so lowering it by 2.25 m puts its top 0.05 m under the
            // floor, where it neither blocks nor shows.
            EXPECT_FLOAT_EQ(body->position().y, a ? 0.0f : -2.25f) << key;
            // A sunk wall leaves the floor free; a standing one blocks 2.2 m high.
            const glm::vec3 at = wall.base + (wall.across ? glm::vec3(0.3f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 0.3f));
            const auto hit = m.round.h.world.ray(at + glm::vec3(0.0f, 10.0f, 0.0f), at - glm::vec3(0.0f, 5.0f, 0.0f), LAYER_WORLD);
            ASSERT_TRUE(hit.has_value()) << key;
            EXPECT_NEAR(hit->point.y, a ? 2.2f : 0.0f, 1e-3f) << key;
            movable += wall.fixed ? 0 : 1;
        }
        // Keeps the checks above from passing on a maze that has hardly any moving walls.
        EXPECT_GT(movable, 20);
    }
}

// From every cell a bot's plan reaches the exit cell in either layout.
TEST(LevelShiftMaze, EveryCellReachesTheExitInEitherLayout) {
    Maze m(2);
    LevelShiftMaze& l = *m.level;
    ShiftBrain bot(m.main(), 0.99);
    for (int layout = 0; layout < 2; ++layout) {
        // Switches the layout by the flags alone; the bodies stay where they were. The search and
        // open_between are thus judged by the flags, without waiting for walls to slide.
        for (auto& [key, wall] : l.walls) wall.up = wall.fixed || wall.in[static_cast<size_t>(layout)];
        for (int r = 0; r < l.ROWS; ++r) {
            for (int c = 0; c < l.COLS; ++c) {
                const auto path = bot._bfs(l, {r, c});
                ASSERT_EQ(path.back(), Cell(l.ROWS - 1, l.entry_col())) << layout << " " << r << " " << c;
                EXPECT_EQ(path.front(), Cell(r, c));
                // Written as i + 1 < size so that a path of one cell, as when starting on the exit
                // cell, gives no pairs to check.
                for (size_t i = 0; i + 1 < path.size(); ++i) {
                    // In a Cell, x is the row and y the column, in the order open_between takes
                    // them.
                    EXPECT_TRUE(l.open_between(path[i].x, path[i].y, path[i + 1].x, path[i + 1].y));
                }
            }
        }
    }
}

TEST(LevelShiftMaze, TheWallsSwapEveryShiftSecondsWithTheirSoundAndEvent) {
    Maze m(0);
    LevelShiftMaze& l = *m.level;
    m.to_running();
    // Drops the events from the start of the round, so that the count of one below is the swap
    // alone.
    m.round.h.session.events.clear();
    ASSERT_TRUE(m.round.h.run_until([&] { return l.version == 1; }, 60 * 9));
    // The tolerance is a little over one step of 1/60 s, since the swap happens on the first step
    // that reaches the time.
    EXPECT_NEAR(l._t, 8.0, 0.02);
    EXPECT_EQ(l.cfg, 1);
    EXPECT_EQ(m.doors(-4.0f), 1);
    ASSERT_EQ(m.round.h.session.events.size(), 1u);
    // The event carries its name, the new layout and the new version, which is also the order
    // net_event reads.
    EXPECT_EQ(m.round.h.session.events[0], Value(Value::Array{Value("shift"), Value(1), Value(1)}));
    for (const auto& [key, wall] : l.walls) EXPECT_EQ(wall.up, wall.in[1]) << key;
    // A full rise or fall takes 0.375 s.
    m.round.h.run_until([] { return false; }, 24);
    // The 24 steps just taken last 0.4 s, slightly more than the 0.375 s a wall needs for 2.25 m
    // at 6 m/s, so every wall is at rest here.
    for (const auto& [key, wall] : l.walls) {
        EXPECT_FLOAT_EQ(wall.node.get()->position().y, wall.up ? 0.0f : -2.25f) << key;
        const glm::vec3 at = wall.base + glm::vec3(0.0f, 10.0f, 0.0f);
        const auto hit = m.round.h.world.ray(at, at - glm::vec3(0.0f, 15.0f, 0.0f), LAYER_WORLD);
        ASSERT_TRUE(hit.has_value()) << key;
        EXPECT_GT(hit->point.y, wall.up ? 2.1f : -0.1f) << key;
        EXPECT_LT(hit->point.y, wall.up ? 2.3f : 0.1f) << key;
    }
    ASSERT_TRUE(m.round.h.run_until([&] { return l.version == 2; }, 60 * 9));
    EXPECT_NEAR(l._t, 16.0, 0.02);
    // The layout alternates between 0 and 1 while the version keeps growing. Only the version can
    // tell an old layout from a new one.
    EXPECT_EQ(l.cfg, 0);
    EXPECT_EQ(m.doors(-4.0f), 2);
}

TEST(LevelShiftMaze, OnlyTheWallsAboutToChangeFlashInTheLastSecondAndAHalf) {
    Maze m(0);
    LevelShiftMaze& l = *m.level;
    m.to_running();
    // fract(6 t) < 0.5 at t = 7.05: lit, 0.95 s before the swap.
    m.round.h.run_until([&] { return l._t >= 7.04; }, 60 * 8);
    ASSERT_LT(l.next_swap(), 1.5);
    // The flash runs six times a second and is lit in the first half of each cycle: 6 * 7.05 =
    // 42.3, whose fraction 0.3 is lit.
    ASSERT_LT(6.0 * l._t - std::floor(6.0 * l._t), 0.5);
    int flashing = 0;
    for (const auto& [key, wall] : l.walls) {
        const bool changes = !wall.fixed && wall.in[0] != wall.in[1];
        EXPECT_EQ(wall.flashing, changes) << key;
        // Not every wall has a mesh of its own: fixed walls are drawn merged, so the handle may be
        // null.
        if (const MeshInstance* mesh = wall.mesh.get()) {
            EXPECT_EQ(mesh->material(), changes ? l.warn_mat : l.magic_mat) << key;
        }
        flashing += wall.flashing ? 1 : 0;
    }
    EXPECT_GT(flashing, 0);
    // Half a flash later every wall shows its own material again.
    m.round.h.run_until([&] { return 6.0 * l._t - std::floor(6.0 * l._t) >= 0.5; }, 20);
    // The lit half lasts 1/12 s, about five steps, so the swap is still some 0.9 s away. Flashing
    // must therefore go off between pulses, not only at the swap.
    for (const auto& [key, wall] : l.walls) EXPECT_FALSE(wall.flashing) << key;
}

TEST(LevelShiftMaze, TheStatusCountsDownInWholeSeconds) {
    Built b;
    LevelShiftMaze& l = *b.level;
    struct Row {
        double t;
        const char* text;
    };
    // The remaining time is rounded up: at 6.4 there are 1.6 s left, shown as 2, and at 1.2 there
    // are 6.8 s, shown as 7. Below 1.5 s the text changes to the warning, as at 6.55 with 1.45 s
    // left. At exactly 8.0 a new period has begun, so it shows 8 again.
    const Row rows[] = {{0.0, "Schimbare in 8 s"},  {8.0, "Schimbare in 8 s"},  {6.4, "Schimbare in 2 s"},
                        {6.55, "Peretii se schimba!"}, {7.99, "Peretii se schimba!"}, {0.5, "Schimbare in 8 s"},
                        {1.2, "Schimbare in 7 s"}};
    for (const Row& r : rows) {
        l._t = r.t;
        EXPECT_EQ(l.status_text(), r.text) << r.t;
    }
}

TEST(LevelShiftMaze, ARisingWallPushesARacerInItsPlaceOutAndKnocksIt) {
    Maze m(0);
    LevelShiftMaze& l = *m.level;
    m.to_running();
    const LevelShiftMaze::Wall* across = nullptr;
    const LevelShiftMaze::Wall* along = nullptr;
    // Takes one movable wall of each orientation, since the push goes along z for a wall across
    // the maze and along x for the other kind.
    for (const auto& [key, wall] : l.walls) {
        if (wall.fixed) continue;
        if (wall.across && !across) across = &wall;
        if (!wall.across && !along) along = &wall;
    }
    ASSERT_TRUE(across && along);
    struct Row {
        const LevelShiftMaze::Wall* wall;
        float off_across, off_along;
        glm::vec3 moved;  // from the wall's centre
        bool knocked;
    };
    // A racer within the wall's footprint is set 0.8 m from its centre line on the side where it
    // stands, keeping its place along the wall; a racer exactly on the line goes to the positive
    // side. The last two rows stand just outside, at 0.76 m across and 1.81 m along, and must stay
    // untouched.
    const Row rows[] = {
        {across, 0.3f, 1.0f, {1.0f, 0.0f, 0.8f}, true},    {across, -0.5f, -1.7f, {-1.7f, 0.0f, -0.8f}, true},
        {across, 0.0f, 0.0f, {0.0f, 0.0f, 0.8f}, true},    {along, 0.0f, 0.4f, {0.8f, 0.0f, 0.4f}, true},
        {along, -0.2f, 0.0f, {-0.8f, 0.0f, 0.0f}, true},   {across, 0.76f, 0.0f, {0.0f, 0.0f, 0.76f}, false},
        {along, 0.1f, 1.81f, {0.1f, 0.0f, 1.81f}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.off_across << " " << row.off_along);
        Racer& r = *m.main().racers()[0];
        // The same racer serves every row, so the stun and speed left by the previous knock have
        // to be cleared first.
        r.protect = 0.0f;
        r.stun = 0.0f;
        r.velocity = glm::vec3(0.0f);
        const glm::vec3 base = row.wall->base + glm::vec3(0.0f, 0.5f, 0.0f);
        const glm::vec3 off = row.wall->across ? glm::vec3(row.off_along, 0.0f, row.off_across)
                                               : glm::vec3(row.off_across, 0.0f, row.off_along);
        r.set_global_position(base + off);
        // Called directly, so the push is tested without a swap or any step of physics that could
        // move the racer.
        l.clear_wall(*row.wall);
        const glm::vec3 got = r.global_position() - base;
        EXPECT_NEAR(got.x, row.moved.x, 1e-4f);
        EXPECT_NEAR(got.z, row.moved.z, 1e-4f);
        if (row.knocked) {
            // The knock points away from the wall on the side the racer was moved to: 3 m/s
            // outward and 3 m/s up.
            const float s = row.wall->across ? (row.moved.z > 0.0f ? 1.0f : -1.0f) : (row.moved.x > 0.0f ? 1.0f : -1.0f);
            const glm::vec3 want = row.wall->across ? glm::vec3(0.0f, 3.0f, 3.0f * s) : glm::vec3(3.0f * s, 3.0f, 0.0f);
            EXPECT_EQ(r.velocity, want);
            EXPECT_GT(r.stun, 0.0f);
        } else {
            EXPECT_EQ(r.velocity, glm::vec3(0.0f));
        }
    }
}

// A late snapshot or event carries an older layout: the client keeps the newer walls and plays
// no sound for it; a snapshot that is newer makes a lost event good.
TEST(LevelShiftMaze, AClientTakesOnlyANewerLayoutFromEventsAndSnapshots) {
    Maze m(0, 5, Role::CLIENT);
    LevelShiftMaze& l = *m.level;
    // True when each wall's flag matches layout c, with fixed walls up in both.
    const auto layout_up = [&](int c) {
        for (const auto& [key, wall] : l.walls) {
            if (wall.up != (wall.fixed || wall.in[static_cast<size_t>(c)])) return false;
        }
        return true;
    };
    l.net_event({Value("shift"), Value(1), Value(1)});
    EXPECT_EQ(l.cfg, 1);
    EXPECT_EQ(l.version, 1);
    EXPECT_TRUE(layout_up(1));
    EXPECT_EQ(m.doors(-6.0f), 1);
    // A snapshot is layout, version, clock. Version 0 is older than the 1 already held, so none of
    // its three values may be taken.
    l.net_level_set(Value(Value::Array{Value(0), Value(0), Value(7.9)}));
    EXPECT_EQ(l.cfg, 1);
    EXPECT_TRUE(layout_up(1));
    EXPECT_EQ(l._t, 0.0) << "a stale snapshot leaves the clock too";
    EXPECT_EQ(m.doors(-6.0f), 1);
    // An equal version still brings the clock up to date, but the walls already stand that way, so
    // no second sound is played.
    l.net_level_set(Value(Value::Array{Value(1), Value(1), Value(8.5)}));
    EXPECT_EQ(l._t, 8.5);
    EXPECT_EQ(m.doors(-6.0f), 1);
    // The event of the second swap is lost; its snapshot brings the walls and the sound.
    l.net_level_set(Value(Value::Array{Value(0), Value(2), Value(16.1)}));
    EXPECT_EQ(l.cfg, 0);
    EXPECT_EQ(l.version, 2);
    EXPECT_TRUE(layout_up(0));
    EXPECT_EQ(m.doors(-6.0f), 2);
    // The first event repeats version 2, which the snapshot has already delivered, and the second
    // is an older one arriving late. Neither may move walls or play a sound.
    l.net_event({Value("shift"), Value(0), Value(2)});
    l.net_event({Value("shift"), Value(1), Value(1)});
    EXPECT_EQ(l.cfg, 0);
    EXPECT_TRUE(layout_up(0));
    EXPECT_EQ(m.doors(-6.0f), 2);
    // Fewer than three numbers change nothing.
    l.net_level_set(Value(Value::Array{Value(1), Value(3)}));
    // The short array named version 3, which would have counted as newer had it been complete.
    EXPECT_EQ(l.version, 2);
    EXPECT_EQ(l.net_level(), Value(Value::Array{Value(0), Value(2), Value(16.1)}));
}

TEST(LevelShiftMaze, NoDecorKeepsTheWallsDrawnOnlyTheRoomServerDrawsNone) {
    // Three builds from one seed: with scenery, without scenery, and without scenery as the
    // dedicated room server.
    Built full, bare(true), room(true, true);
    // Walks the tree below the level with an explicit stack and counts mesh nodes of the given
    // name; an empty name counts them all.
    const auto count = [](Built& b, std::string_view name) {
        size_t n = 0;
        std::vector<const Node*> todo{b.level};
        while (!todo.empty()) {
            const Node* at = todo.back();
            todo.pop_back();
            for (const auto& c : at->children()) {
                todo.push_back(c.get());
                if (dynamic_cast<const MeshInstance*>(c.get()) && (name.empty() || c->name() == name)) ++n;
            }
        }
        return n;
    };
    const size_t movable = static_cast<size_t>(std::count_if(
        full.level->walls.begin(), full.level->walls.end(), [](const auto& w) { return !w.second.fixed; }));
    // Each movable wall has one mesh of its own, because it must slide and change material
    // separately from the merged ones.
    EXPECT_EQ(count(full, "magic_mesh"), movable);
    EXPECT_EQ(count(bare, "magic_mesh"), movable);
    EXPECT_EQ(count(room, "magic_mesh"), 0u);
    // The merged hedges stay with "--nodecor"; the scenery goes.
    EXPECT_GT(count(bare, ""), count(room, "") + movable);
    EXPECT_GT(count(full, ""), count(bare, ""));
    // Scenery must not draw from the shared random generators. If it did, a server without it
    // would reach different random numbers than a player's machine after the same seed.
    EXPECT_EQ(full.tree.rng().state(), room.tree.rng().state());
    EXPECT_EQ(full.level->rng.state(), bare.level->rng.state());
    // Collision is the same with and without drawing, so racers meet the same walls on the server.
    EXPECT_EQ(full.all<StaticBody>().size(), room.all<StaticBody>().size());
}

TEST(ShiftBrain, LinesUpBeforeTheGapThenPlansThroughTheMaze) {
    Maze m(0);
    LevelShiftMaze& l = *m.level;
    m.to_running();
    Racer& r = *m.main().racers()[0];
    ShiftBrain bot(m.main(), 0.9);
    const float ex = l.cell_center(0, l.entry_col()).x;
    struct Row {
        glm::vec3 at;
        glm::vec3 target;
    };
    // Both points lie before the maze edge at z = -8. The first is 4 m to the side, so the bot
    // heads for a spot 1.2 m in front of the gap; the second is only 0.5 m off, so it aims 2 m
    // inside. Heading straight in from the first point would run into the border wall.
    const Row rows[] = {{{-4.0f, 0.5f, -2.0f}, {ex, 0.0f, -6.8f}}, {{ex + 0.5f, 0.5f, -5.0f}, {ex, 0.0f, -10.0f}}};
    for (const Row& row : rows) {
        r.set_global_position(row.at);
        bot.update(r, 1.0 / 60.0);
        // Forward input is positive y while the course runs toward -z, hence the changed sign.
        const glm::vec2 to(row.target.x - row.at.x, -(row.target.z - row.at.z));
        EXPECT_NEAR(glm::dot(glm::normalize(r.move_input), glm::normalize(to)), 1.0f, 1e-4f);
        // Input strength grows with skill: 0.8 + 0.2 * 0.9 = 0.98.
        EXPECT_NEAR(glm::length(r.move_input), 0.8f + 0.2f * 0.9f, 1e-4f);
    }
    // In the maze it plans from its cell to the exit cell, hesitating first.
    r.set_global_position(l.cell_center(3, 2) + glm::vec3(0.0f, 0.5f, 0.0f));
    bot.update(r, 1.0 / 60.0);
    EXPECT_EQ(bot._version, l.version);
    ASSERT_FALSE(bot._path.empty());
    EXPECT_EQ(bot._path.front(), Cell(3, 2));
    EXPECT_EQ(bot._path.back(), Cell(l.ROWS - 1, l.entry_col()));
    // The upper limit of the hesitation at skill 0.9: 0.8 - 0.585 + 0.05 = 0.265 s.
    EXPECT_LT(bot._think, 0.8 + (0.15 - 0.8) * 0.9 + 0.5 * 0.1);
    bot.reset_waypoint(r);
    // Level versions start at 0, so -1 matches none of them and the next update has to plan again.
    EXPECT_EQ(bot._version, -1);
    // Past the exit edge it runs for the finish.
    bot._think = 0.0;
    r.set_global_position({1.0f, 1.5f, l.exit_z() - 2.0f});
    bot.update(r, 1.0 / 60.0);
    // The target is x = 0, 16 m further on, which is 4 m past the finish line. From x = 1 the
    // sideways part is -1 / 16.03 * 0.98, about -0.061.
    EXPECT_NEAR(r.move_input.x, -1.0f / std::hypot(1.0f, 16.0f) * 0.98f, 1e-3f);
}

}  // namespace
