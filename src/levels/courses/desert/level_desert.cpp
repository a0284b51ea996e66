/*
 * Builds two laps of dunes, glass and quicksand, then a raised finish. Positions are chained:
 * _glass returns where its last row ends, _lap starts the sand field 0.1 beyond that and returns
 * the field's end, and _finish is laid from the second lap's result. The second lap has two more
 * glass rows, so what follows them lies further along than a plain shift by LAP would give. It
 * also has more quicksand patches.
 */
#include "levels/courses/desert/level_desert.h"

#include "engine/core/node3d.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/conveyor.h"
#include "hazards/glass_row.h"
#include "hazards/hazard_env.h"
#include "kit/props.h"
#include "levels/course_bot/bot_brain.h"

namespace {

constexpr float W = 12.0f;
constexpr float W_FINISH = 10.0f;
constexpr float FINISH_TOP = 3.0f;
constexpr float FIELD_LEN = 28.0f;
constexpr glm::vec4 RAIL{0.3f, 0.3f, 0.35f, 1.0f};
constexpr glm::vec4 POLE{0.4f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 CLOTH{0.95f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 QUICK_BASE{0.78f, 0.6f, 0.35f, 1.0f};
constexpr glm::vec4 QUICK_BARS{0.68f, 0.5f, 0.3f, 1.0f};
constexpr std::array<float, 2> PANES = {-LevelDesert::PANE_X, LevelDesert::PANE_X};

// A stone block beside the dunes: x, z and top.
struct Block {
    float z, top;
};
constexpr std::array<Block, 4> BLOCKS = {{{-9.0f, 0.6f}, {-19.0f, 2.6f}, {-33.0f, 0.6f}, {-39.0f, 0.6f}}};

// Cactus and quicksand x of the four stations.
struct Station {
    float cactus_x, sand_x;
};
constexpr std::array<Station, 4> STATIONS = {{{3.0f, -2.2f}, {-3.0f, 2.2f}, {3.0f, -2.2f}, {-3.0f, 2.2f}}};

}  // namespace

std::unique_ptr<LevelBase> make_level_desert() { return std::make_unique<LevelDesert>(); }

std::unique_ptr<Brain> LevelDesert::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

float LevelDesert::glass_end(float o, int rows) {
    // Counts rows - 1 steps from the first row to the last, then goes 1.4 past the last row's
    // position.
    return GLASS_Z0 + o - static_cast<float>(rows - 1) * GLASS_STEP - 1.4f;
}

void LevelDesert::build() {
    apply_row(ID);
    // Below the fall line, so a falling racer is respawned before it gets there.
    box({0.0f, -100.0f}, -14.0f, {120.0f, 1.0f, 280.0f}, C_SAND2, false);
    _start();
    _lap(0.0f, 0);
    _finish(_lap(-LAP, 1));
    _story();
}

void LevelDesert::_start() {
    platform(4.0f, -8.0f, W, 0.0f, C_SAND, false);
    box({0.0f, 4.25f}, 3.0f, {12.5f, 3.0f, 0.5f}, C_STONE);
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    wp(-7.0f, 3.0f);
}

float LevelDesert::_lap(float o, int h) {
    _dunes(o, h);
    const float zend = _glass(o, h);
    const float z3 = zend - 0.1f;
    _z3[static_cast<size_t>(h)] = z3;
    _sands(z3, h);
    return z3 - FIELD_LEN;
}

void LevelDesert::_dunes(float o, int h) {
    platform(o - 8.0f, o - 12.0f, W, 0.0f, C_SAND, false);
    ramp(o - 12.0f, 6.0f, W, 0.0f, 2.0f, C_SAND);
    platform(o - 18.0f, o - 24.0f, W, 2.0f, C_SAND, false);
    ramp(o - 24.0f, 6.0f, W, 2.0f, -2.0f, C_SAND);
    platform(o - 30.0f, o - 40.0f, W, 0.0f, C_SAND, false);
    for (const Block& b : BLOCKS) {
        for (float side : SIDES_BOTH) box({side * 6.3f, o + b.z}, b.top, {0.6f, 0.6f, 0.8f}, C_STONE);
    }
    for (float side : SIDES_BOTH) {
        // Two units along the ramp the slope is at about 0.67, so a base at 0.6 meets it; the
        // second flag stands at the foot of the far ramp, at 0.
        _flag({side * 6.6f, 0.6f, o - 14.0f});
        _flag({side * 6.6f, 0.0f, o - 30.0f});
    }
    // The start checkpoint covers the first lap's dunes.
    if (h == 1) cp(o - 9.0f, {0.0f, 1.0f, o - 10.0f});
    wp(o - 12.0f, 3.0f);
    wp(o - 21.0f, 3.0f, 0.0f, 2.0f);
    wp(o - 30.0f, 3.0f);
    wp(o - 40.0f, 3.0f);
}

float LevelDesert::_glass(float o, int h) {
    const int rows = GLASS_ROWS + 2 * h;
    platform(o - 40.0f, o - 46.0f, W_FINISH, 0.0f, C_STONE, false);
    Random* rng = context().rng;
    const float z_first = o + GLASS_Z0;
    for (int k = 0; k < rows; ++k) {
        auto* row = make_child<GlassRow>(HazardEnv::from(context()));
        row->set_position({0.0f, 0.0f, z_first - GLASS_STEP * static_cast<float>(k)});
        // One draw for each row gives 0 or 1 for the two entries of PANES. Without a generator it
        // is 0 in every row.
        const int real = rng ? static_cast<int>(rng->next_u32() % 2u) : 0;
        row->setup(PANES, real, main());
        door_walls.emplace_back(row);
    }
    const float zend = glass_end(o, rows);
    // Guide rails, not solid: they do not stop a fall.
    const float len = z_first - zend + 3.0f;
    const float mid = (z_first + zend) * 0.5f + 0.7f;
    for (float side : SIDES_BOTH) box({side * 3.6f, mid}, 1.2f, {0.15f, 0.15f, len}, RAIL, false);
    cp(o - 41.0f, {0.0f, 1.0f, o - 43.0f});
    wp(o - 45.0f, 2.0f);
    wp(zend - 1.5f, 2.0f);
    return zend;
}

void LevelDesert::_sands(float z3, int h) {
    platform(z3, z3 - FIELD_LEN, W, 0.0f, C_SAND, false);
    _strip_walls(z3);
    cp(z3 - 1.0f, {0.0f, 1.0f, z3 - 2.0f});
    for (size_t k = 0; k < STATIONS.size(); ++k) {
        const Station& s = STATIONS[k];
        // The stations sit 5, 11, 17 and 23 into the field of 28; another one at this spacing
        // would fall beyond its end.
        const float zc = z3 - 5.0f - 6.0f * static_cast<float>(k);
        const float out = s.cactus_x > 0.0f ? 1.0f : -1.0f;
        _cactus(s.cactus_x, zc);
        _cactus(s.cactus_x + 2.0f * out, zc - 0.8f);
        // The first lap gets patches at stations 0 and 2, the second at all four.
        if (k % 2 == 0 || h == 1) _quicksand({s.sand_x, zc - 1.0f}, h);
        // The bots run on the side away from the cacti, across the quicksand.
        wp(zc + 1.0f, 1.0f, s.sand_x);
    }
    wp(z3 - 26.0f, 3.0f);
}

void LevelDesert::_strip_walls(float z3) {
    for (float side : SIDES_BOTH) box({side * 6.2f, z3 - FIELD_LEN * 0.5f}, 0.8f, {0.4f, 0.8f, FIELD_LEN}, C_STONE);
}

void LevelDesert::_quicksand(glm::vec2 at, int h) {
    auto* c = make_child<Conveyor>(HazardEnv::from(context()));
    c->set_position({at.x, 0.0f, at.y});
    c->setup(4.0f, 5.0f, 3.3f + 0.6f * static_cast<float>(h));
    bool first = true;
    for (const auto& child : c->children()) {
        auto* m = dynamic_cast<MeshInstance*>(child.get());
        if (!m) continue;
        // The first mesh child gets the base colour and the later ones the bar colour, so this
        // depends on the order in which Conveyor adds its children.
        m->own_material().albedo = first ? QUICK_BASE : QUICK_BARS;
        first = false;
    }
}

void LevelDesert::_cactus(float x, float z) {
    box({x, z}, 2.4f, {0.7f, 2.4f, 0.7f}, C_CACTUS);
    const MaterialPtr m = material_for(C_CACTUS);
    deco({x + 0.6f, 1.5f, z}, {0.5f, 0.35f, 0.35f}, m);
    deco({x + 0.8f, 1.9f, z}, {0.3f, 0.8f, 0.3f}, m);
    deco({x - 0.55f, 1.1f, z}, {0.4f, 0.3f, 0.3f}, m);
    deco({x - 0.7f, 1.45f, z}, {0.28f, 0.6f, 0.28f}, m);
}

void LevelDesert::_flag(glm::vec3 pos) {
    Props pole = props();
    pole.box(pos + glm::vec3(0.0f, 1.5f, 0.0f), {0.12f, 3.0f, 0.12f}, POLE);
    pole.commit(*this);
    auto* holder = make_child<Node3D>("flag");
    holder->set_position(pos + glm::vec3(0.0f, 2.6f, 0.0f));
    Props cloth = props();
    // Offset so that the cloth runs from 0.05 to 1.45 along x and the holder's origin is at the
    // pole; turning the holder swings the cloth about the pole, not about its own middle.
    cloth.box({0.75f, 0.0f, 0.0f}, {1.4f, 0.7f, 0.05f}, CLOTH);
    cloth.commit(*holder);
    flags.emplace_back(holder);
}

void LevelDesert::_finish(float z4) {
    ramp(z4, 9.0f, W_FINISH, 0.0f, FINISH_TOP, C_STONE);
    platform(z4 - 9.0f, z4 - 29.0f, W_FINISH, FINISH_TOP, C_STONE, false);
    cp(z4 - 9.5f, {0.0f, 4.0f, z4 - 11.0f});
    box({0.0f, z4 - 29.5f}, 6.0f, {10.5f, 3.0f, 1.0f}, C_STONE);
    // The arch uses the constant FINISH_Z while the rest hangs on z4. If row counts or lengths
    // change, FINISH_Z must still fall between z4 - 9 and z4 - 29.
    finish_arch(FINISH_Z, W_FINISH, FINISH_TOP);
    wp(z4 - 2.0f, 3.0f, 0.0f, 0.5f);
    wp(z4 - 8.0f, 3.0f, 0.0f, 2.5f);
    wp(z4 - 27.0f, 3.0f, 0.0f, 3.0f);
}
