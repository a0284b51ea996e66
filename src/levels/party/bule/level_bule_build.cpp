// The arena of the bubble battle: the floor, walls and divider, the two fields and their
// ceilings, the spawn points, the starting stacks from the world's generator, and the scenery
// (corner posts, the lose line, balloons and the world's pieces). Every random draw is made even
// when the decor is switched off.
#include <cmath>

#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/bule/level_bule.h"
#include "round/controller/round_controller.h"
#include "round/level/level_world.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;

constexpr float HX = 10.0f;
constexpr float HZ = 4.9f;
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 LOSE_BAR{1.0f, 0.2f, 0.2f, 1.0f};
constexpr float FIELD_W = LevelBule::NX * LevelBule::CELL;
constexpr float FIELD_D = LevelBule::NZ * LevelBule::CELL;
constexpr float SCATTER_NEAR = 10.0f;

}  // namespace

void LevelBule::build() {
    _world();
    _arena();
    _spawns();
    _starting_stacks();
    _fields();
    _scenery();
}

void LevelBule::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    LevelWorld::apply(*this, ID, v);
    _floor = Themes::pick(v).floor;
    const int w = Themes::world(v);
    ncol = w <= 1 ? 3 : 4;
    fall_speed = w == 0 ? 0.03f : static_cast<float>(rng.randf_range(0.028, 0.045));
    const Main* m = main();
    _hq = m && m->services().gfx && m->services().gfx->hq();
}

void LevelBule::_arena() {
    platform(HZ, -HZ, 2.0f * HX + 1.0f, 0.0f, _floor);
    for (const float s : {-1.0f, 1.0f}) box({0.0f, s * 5.15f}, 1.0f, {22.0f, 1.0f, 0.5f}, wall_color);
    box({0.0f, 0.0f}, 0.45f, {0.35f, 0.45f, 9.8f}, WHITE);
    for (int t = RED; t <= BLUE; ++t) {
        const float cx = _x0(t) + FIELD_W * 0.5f;
        box({cx, 0.0f}, 0.02f, {8.5f, 0.02f, 6.8f}, lightened(TEAM_COL[static_cast<size_t>(t)], 0.45f), false);
    }
}

void LevelBule::_spawns() {
    for (int i = 0; i < 8; ++i) {
        const int t = i % 2;
        spawn_points.push_back({_x0(t) + CELL * (0.5f + static_cast<float>((i / 2) % 5)), 0.5f, i < 4 ? 1.2f : -1.2f});
    }
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 1.0f, 0.0f});
}

void LevelBule::_starting_stacks() {
    const int depth = Themes::world(v) <= 2 ? 4 : 5;
    for (size_t s = 0; s < CELLS; ++s) {
        const int i = static_cast<int>(s) / NZ;
        Stack st;
        st.fill(-1);
        const int len = rng.randf() < 0.8 ? depth : depth - 1;
        for (int d = 0; d < len; ++d) {
            int c = static_cast<int>(rng.next_u32() % static_cast<uint32_t>(ncol));
            const auto du = static_cast<size_t>(d);
            if (rng.randf() < 0.3 && d > 0) {
                c = st[du - 1];
            } else if (rng.randf() < 0.3 && i > 0 && stacks[0][s - NZ][du] >= 0) {
                c = stacks[0][s - NZ][du];
            }
            st[du] = c;
        }
        stacks[0][s] = st;
        stacks[1][s] = st;
    }
}

void LevelBule::_fields() {
    for (size_t t = 0; t < 2; ++t) {
        auto* f = make_child<Node3D>(t == 0 ? "field_red" : "field_blue");
        _field[t] = f;
        _dirty[t] = true;
    }
}

void LevelBule::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        for (int t = RED; t <= BLUE; ++t) {
            const glm::vec4 post = darkened(TEAM_COL[static_cast<size_t>(t)], 0.3f);
            const float x0 = _x0(t);
            for (const float x : {x0, x0 + FIELD_W}) {
                for (const float z : {-FIELD_D * 0.5f, FIELD_D * 0.5f}) p.box({x, 5.8f, z}, {0.3f, 11.6f, 0.3f}, post);
            }
            p.box({x0 + FIELD_W * 0.5f, LOSE_Y, -3.75f}, {8.5f, 0.2f, 0.2f}, LOSE_BAR);
        }
        for (int k = 0; k < 14; ++k) {
            const auto x = static_cast<float>(rng.randf_range(-16.0, 16.0));
            const auto y = static_cast<float>(rng.randf_range(3.0, 9.0));
            const auto z = static_cast<float>(rng.randf_range(-14.0, -8.0));
            p.balloon({x, y, z}, COLS[static_cast<size_t>(k % 4)]);
        }
        // The camera stands 12.5 m in front of its racer: nearer pieces would stand in its way.
        Themes::scatter(p, glow, v, 12.0f, 6.4f, rng, 18, SCATTER_NEAR, SCATTER_NEAR + 8.0f);
        Themes::ground(p, v, HX + 0.5f, HZ + 0.5f);
    });
}
