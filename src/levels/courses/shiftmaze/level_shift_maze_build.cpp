/*
 * Builds the course for the world in play: grid size and colours first, then start, floor and
 * finish, then the walls of two layouts, and last the decoration. The size fields set in _world
 * feed the later positions, so it has to run first. Both layouts and the scattered decoration draw
 * from the one generator seeded there, so a changed order or an extra draw gives another maze or
 * other scenery from the same seed. Each wall lives in the walls map; the place tables only point
 * at it.
 */
#include "levels/courses/shiftmaze/level_shift_maze.h"

#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/ui/text_format.h"
#include "kit/mesh_cache.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "level_rows/level_rows.h"
#include "levels/courses/shiftmaze/shift_layout.h"
#include "round/level/level_world.h"

namespace {

constexpr uint64_t SEED_BASE = 7829;
constexpr uint64_t SEED_STEP = 7919;
constexpr glm::vec4 FLOOR0{0.42f, 0.36f, 0.62f, 1.0f};
constexpr glm::vec4 FLOOR0_2{0.38f, 0.32f, 0.56f, 1.0f};
constexpr glm::vec4 HEDGE0{0.25f, 0.55f, 0.42f, 1.0f};
constexpr glm::vec4 STONE0{0.6f, 0.58f, 0.7f, 1.0f};
constexpr glm::vec4 GLOW{0.75f, 0.9f, 1.0f, 1.0f};
constexpr float WALL_T = 0.5f;
// Makes a wall 0.2 longer at each end than its cell edge, so that walls meeting at a corner
// overlap.
constexpr float WALL_OVER = 0.4f;
constexpr float MAGIC_ROUGHNESS = 0.3f;

}  // namespace

void LevelShiftMaze::build() {
    _world();
    _start();
    _floor_and_finish();
    wp(-4.0f, 4.0f);
    _maze();
    _apply_layout();
    _decor();
}

void LevelShiftMaze::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    const int w = Themes::world(v);
    const Grid& g = GRIDS[static_cast<size_t>(w)];
    COLS = g.cols;
    ROWS = g.rows;
    CELL = g.cell;
    SHIFT = g.shift;
    X0 = -static_cast<float>(COLS) * CELL * 0.5f;
    FINISH_Z = Z0 - static_cast<float>(ROWS) * CELL - 14.0f;
    LevelWorld::apply(*this, ID, v);
    // The row's goal holds the world's swap period, right after the world's name.
    const LevelRow* row = find_level(ID);
    const std::string_view key = row ? row->goal_key : std::string_view{};
    goal = tr(Themes::title(v)) + TextFormat::fill(tr(key), {static_cast<int>(SHIFT)});
    const ThemeColors& t = Themes::pick(v);
    if (w == 0) {
        _floor = FLOOR0;
        _floor2 = FLOOR0_2;
        _hedge = HEDGE0;
        _stone = STONE0;
    } else {
        _floor = t.floor;
        _floor2 = t.floor2;
        _hedge = t.wall;
        _stone = prop_kit::lightened(t.wall, 0.3f);
    }
    wall_color = _stone;
    // A separate copy, so that the colour and roughness set next do not reach the material that
    // material_for handed out. The movable walls share it.
    magic_mat = std::make_shared<Material>(*material_for(C_MAGIC));
    magic_mat->albedo = C_MAGIC;
    magic_mat->roughness = MAGIC_ROUGHNESS;
    warn_mat = glow(C_WARN);
}

void LevelShiftMaze::_start() {
    const float width = static_cast<float>(COLS) * CELL;
    platform(6.0f, Z0, width, 0.0f, _stone);
    box({0.0f, 6.25f}, 2.0f, {width + 0.5f, 2.0f, 0.5f}, _stone);
    cp(999.0f, {0.0f, 1.0f, -2.0f});
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back({-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -2.5f * static_cast<float>(i / 4)});
    }
}

void LevelShiftMaze::_floor_and_finish() {
    const float width = static_cast<float>(COLS) * CELL;
    const float exit = exit_z();
    platform(Z0, exit, width, 0.0f, _floor);
    ramp(exit, 6.0f, 6.0f, 0.0f, TOP, _stone);
    // With 14 rows of 3 the exit is at -50, so this platform runs from -56 to -70 and the finish
    // line lies at -64.
    platform(exit - 6.0f, FINISH_Z - 6.0f, 10.0f, TOP, _stone);
    finish_arch(FINISH_Z, 10.0f, TOP);
    box({0.0f, FINISH_Z - 6.25f}, 4.5f, {10.5f, 2.0f, 0.5f}, _stone);
}

void LevelShiftMaze::_maze() {
    // Layout A first, then B, both from the level's own generator.
    const std::set<std::string> a = ShiftLayout::make(rng, ROWS, COLS);
    const std::set<std::string> b = ShiftLayout::make(rng, ROWS, COLS);
    std::set<std::string> border;
    // The same column stays open in the first and the last border row, in both layouts:
    // inner_walls never lists these two places.
    const int gap = entry_col();
    for (int c = 0; c < COLS; ++c) {
        if (c == gap) continue;
        border.insert(shift_keys::h(0, c));
        border.insert(shift_keys::h(ROWS, c));
    }
    for (int r = 0; r < ROWS; ++r) {
        border.insert(shift_keys::v(r, 0));
        border.insert(shift_keys::v(r, COLS));
    }
    std::set<std::string> keys = border;
    keys.insert(a.begin(), a.end());
    keys.insert(b.begin(), b.end());
    configs = {};
    _across.assign(static_cast<size_t>((ROWS + 1) * COLS), nullptr);
    _along.assign(static_cast<size_t>(ROWS * (COLS + 1)), nullptr);
    // Fixed walls are hedges, merged; only the room server draws nothing of the maze.
    Props hedges(Props::Options{.off = context().dedicated});
    for (const std::string& key : keys) {
        const bool edge = border.contains(key);
        Wall w;
        w.key = key;
        w.in = {edge || a.contains(key), edge || b.contains(key)};
        // A wall in both layouts would never move, so it is treated like the border. Any other
        // wall is held by exactly one layout and thus changes at each swap.
        w.fixed = edge || (a.contains(key) && b.contains(key));
        w.across = key.front() == 'h';
        int r = 0, c = 0;
        (void)std::sscanf(key.c_str() + 1, "%d_%d", &r, &c);
        // The foot of the wall, at the middle of its length: h3_7 in a grid of 9 columns of 3
        // gives x = 9, z = -17.
        w.base = w.across ? glm::vec3(X0 + (static_cast<float>(c) + 0.5f) * CELL, 0.0f, Z0 - static_cast<float>(r) * CELL)
                          : glm::vec3(X0 + static_cast<float>(c) * CELL, 0.0f, Z0 - (static_cast<float>(r) + 0.5f) * CELL);
        for (int l = 0; l < 2; ++l) {
            if (w.in[static_cast<size_t>(l)]) configs[static_cast<size_t>(l)].insert(key);
        }
        // References into a std::map stay valid when more entries are added, so the place tables
        // can keep these pointers for as long as the entry stays in walls.
        Wall& kept = walls[key] = std::move(w);
        _wall_body(kept);
        const glm::vec3 size = kept.across ? glm::vec3(CELL + WALL_OVER, WALL_H, WALL_T) : glm::vec3(WALL_T, WALL_H, CELL + WALL_OVER);
        if (kept.fixed) hedges.box(kept.base + glm::vec3(0.0f, WALL_H * 0.5f, 0.0f), size, _hedge);
        if (kept.across) {
            _across[static_cast<size_t>(r * COLS + c)] = &kept;
        } else {
            _along[static_cast<size_t>(r * (COLS + 1) + c)] = &kept;
        }
    }
    hedges.commit(*this);
}

void LevelShiftMaze::_wall_body(Wall& w) {
    const glm::vec3 size = w.across ? glm::vec3(CELL + WALL_OVER, WALL_H, WALL_T) : glm::vec3(WALL_T, WALL_H, CELL + WALL_OVER);
    const glm::vec3 centre(0.0f, WALL_H * 0.5f, 0.0f);
    PhysicsWorld* physics = context().physics;
    // Without a physics world the wall gets neither body nor mesh; its up flag still answers the
    // grid queries.
    if (!physics) return;
    auto* body = make_child<StaticBody>(*physics, w.fixed ? "hedge" : "magic_wall");
    body->set_collision_layer(LAYER_WORLD);
    body->set_position(w.base);
    // Lifted by half its height, the box stands on the body's origin, so y = 0 is a raised wall
    // and SUNK a lowered one.
    body->add_box(size * 0.5f, glm::translate(glm::mat4(1.0f), centre));
    if (!w.fixed) {
        if (!context().dedicated) {
            auto* mesh = body->make_child<MeshInstance>(MeshCache::cube_of(context().meshes), magic_mat, "magic_mesh");
            mesh->set_position(centre);
            mesh->set_scale(size);
            w.mesh = mesh;
        }
    }
    w.node = body;
}

// Places the bodies at once, without a slide. Has to follow _maze, which fills walls and their
// layouts.
void LevelShiftMaze::_apply_layout() {
    cfg = 0;
    version = 0;
    _t = 0.0;
    for (auto& [key, w] : walls) {
        w.up = w.fixed || w.in[0];
        if (StaticBody* b = w.node.get()) {
            // SUNK goes 0.05 deeper than the wall is high, so the top ends just below the floor.
            b->set_position(w.base + glm::vec3(0.0f, w.up ? 0.0f : SUNK, 0.0f));
            b->update_transform();
        }
    }
}

void LevelShiftMaze::_decor() {
    Props p = props();
    Props gl = props();
    const std::array<glm::vec4, 2> tiles = {_floor, _floor2};
    pave(p, Z0, exit_z(), 0.0f, static_cast<float>(COLS) * CELL, tiles, CELL);
    for (int r = 0; r <= ROWS; ++r) {
        for (int c = 0; c <= COLS; ++c) {
            const glm::vec3 foot{X0 + static_cast<float>(c) * CELL, 0.0f, Z0 - static_cast<float>(r) * CELL};
            // Posts stand at every grid corner, whether walls meet there or not, and do not move
            // at a swap.
            p.cyl(foot, 0.4f, 0.35f, WALL_H + 0.3f, _stone, 8);
            gl.sphere(foot + glm::vec3(0.0f, 2.7f, 0.0f), 0.22f, GLOW, 8, 5);
        }
    }
    const float hx = static_cast<float>(COLS) * CELL * 0.5f + 1.0f;
    // Half the length from z = 6 to the finish, which makes 6 - hz the middle: with the finish at
    // -64 they are 35 and -29.
    const float hz = (6.0f - FINISH_Z) * 0.5f;
    Themes::scatter(p, gl, v, hx, hz, rng, 34, 2.5f, 9.0f, 0.0f, 6.0f - hz);
    Themes::ground(p, v, hx, hz + 40.0f);
    p.commit(*this);
    gl.commit(*this, true);
}
