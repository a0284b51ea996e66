/*
 * Lays out the race along falling z: a start deck, one lap built twice, then bounce pads up to a
 * raised finish deck. Each lap helper takes an offset o, added to its z values, and a lap index h,
 * which narrows decks, quickens movers and bars and changes the door setup. Decks go through one
 * helper that places slab and rails and also records them in decks and glows. The scenery reads
 * those two lists, so build() calls _story() after the last deck is laid.
 */
#include "levels/courses/space/level_space.h"

#include <array>

#include "engine/render/mesh_instance.h"
#include "hazards/bouncer.h"
#include "hazards/door_wall.h"
#include "hazards/hazard_env.h"
#include "hazards/mover.h"
#include "hazards/sweeper.h"
#include "levels/course_bot/bot_brain.h"

namespace {

constexpr float GAP = 3.5f;
constexpr float DECK_THICK = 0.8f;
constexpr float RAIL_THICK = 0.4f;
constexpr float RAIL_HIGH = 0.5f;
constexpr float EDGE_IN = 0.2f;
constexpr float STRIP_W = 0.25f;
constexpr float STRIP_H = 0.04f;
constexpr float STRIP_UP = 0.03f;
constexpr float BAR_ARM = 5.6f;
constexpr float LOW_BAR = 0.6f;
constexpr float HIGH_BAR = 2.9f;
constexpr float HIGH_TURN = -0.8f;

// One z of the sweeper deck: its low bar and, where there is one, its high bar.
struct BarRow {
    float z;
    std::array<float, 2> low_speed;  // lap 1, lap 2
    float low_phase;
    bool high;
    float high_phase;
};
constexpr std::array<BarRow, 3> BARS = {{
    {-73.0f, {1.45f, 1.6f}, 0.0f, false, 0.0f},
    {-84.0f, {-1.65f, -1.8f}, 1.3f, true, 0.7f},
    {-95.0f, {1.85f, 1.95f}, 2.6f, true, 1.4f},
}};

struct Slider {
    float z, phase;
};
// With platforms 9 long these centres span -40.5 to -49.5 and -53 to -62, which leaves 3.5 of open
// space before, between and after them.
constexpr std::array<Slider, 2> SLIDERS = {{{-45.0f, 0.0f}, {-57.5f, 2.0f}}};

constexpr std::array<float, 3> PAD_X = {-4.0f, 0.0f, 4.0f};
constexpr float PAD_Z = -226.0f;
constexpr float PAD_SIDE = 3.9f;
constexpr float PAD_POWER = 14.5f;
constexpr float PAD_SHOVE = 2.5f;

}  // namespace

std::unique_ptr<LevelBase> make_level_space() { return std::make_unique<LevelSpace>(); }

std::unique_ptr<Brain> LevelSpace::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

void LevelSpace::build() {
    apply_row(ID);
    gravity_scale = GRAVITY;
    _stars();
    _start();
    _lap(0.0f, 0);
    // Lap 1 ends at -118 and the shift puts lap 2's first deck at -15.5 - 106 = -121.5, so the 3.5
    // gap holds at the seam too.
    _lap(-LAP, 1);
    _finish();
    _story();
}

void LevelSpace::_glow(glm::vec3 centre, glm::vec3 size, glm::vec4 c) { glows.push_back({centre, size, c}); }

// Needs z0 > z1: the length is a plain difference, so swapped ends would give a negative size.
void LevelSpace::_deck(float z0, float z1, float width, float top) {
    const float zc = (z0 + z1) * 0.5f;
    const float len = z0 - z1;
    box({0.0f, zc}, top, {width, DECK_THICK, len}, C_HULL);
    decks.push_back({z0, z1, width, top});
    const float half = width * 0.5f;
    for (float side : SIDES_BOTH) {
        _glow({side * (half - EDGE_IN), top + STRIP_UP, zc}, {STRIP_W, STRIP_H, len}, C_NEON);
        // Centred 0.2 outside the edge and 0.4 thick, the rail has its inner face flush with the
        // slab and takes no width from the deck.
        box({side * (half + EDGE_IN), zc}, top + RAIL_HIGH, {RAIL_THICK, RAIL_HIGH, len}, C_HULL2);
    }
}

void LevelSpace::_start() {
    _deck(4.0f, -12.0f, 12.0f);
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    box({0.0f, 4.25f}, 3.0f, {12.5f, 3.0f, 0.5f}, C_HULL2);
    _glow({0.0f, STRIP_UP, -6.0f}, {12.0f, STRIP_H, 0.5f}, C_NEON);
    wp(-10.0f, 3.0f);
}

void LevelSpace::_lap(float o, int h) {
    _floating(o, h);
    _sliders(o, h);
    _bars(o, h);
    _doors(o, h);
}

void LevelSpace::_floating(float o, int h) {
    const float hf = static_cast<float>(h);
    const float width = 8.0f - 2.0f * hf;
    for (float z0 : {-15.5f, -28.0f}) {
        _deck(o + z0, o + z0 - 9.0f, width);
        _glow({0.0f, -DECK_THICK - 0.15f, o + z0 - 4.5f}, {6.0f - 2.0f * hf, 0.3f, 6.0f}, C_NEON);
    }
    cp(o - 15.0f, {0.0f, 1.0f, o - 17.0f});
    const float w = 2.0f - 0.8f * hf;
    wp(o - 20.0f, w);
    wp(o - 33.0f, w);
}

void LevelSpace::_sliders(float o, int h) {
    const float hf = static_cast<float>(h);
    for (const Slider& s : SLIDERS) {
        auto* m = make_child<Mover>(HazardEnv::from(context()));
        m->set_position({0.0f, 0.0f, o + s.z});
        m->setup_slide({2.0f + 0.6f * hf, 0.0f, 0.0f}, 1.15f + 0.3f * hf, s.phase, {5.0f, 0.6f, 9.0f}, C_PINK);
    }
    wp(o - 45.0f, 0.5f);
    wp(o - 57.5f, 0.5f);
}

void LevelSpace::_bars(float o, int h) {
    _deck(o - 65.5f, o - 104.0f, 12.0f);
    cp(o - 66.0f, {0.0f, 1.0f, o - 68.0f});
    const size_t lap = static_cast<size_t>(h);
    const HazardEnv env = HazardEnv::from(context());
    for (const BarRow& row : BARS) {
        auto* low = make_child<Sweeper>(env);
        low->set_position({0.0f, 0.0f, o + row.z});
        low->setup(BAR_ARM, row.low_speed[lap], LOW_BAR, C_NEON, row.low_phase, true);
        _glow_arm(*low, C_NEON);
        // Only the low bar joins sweepers; a high bar is a child of the level but is not in that
        // list.
        sweepers.emplace_back(low);
        if (!row.high) continue;
        auto* high = make_child<Sweeper>(env);
        high->set_position({0.0f, 0.0f, o + row.z});
        high->setup(BAR_ARM, HIGH_TURN * row.low_speed[lap], HIGH_BAR, C_PINK, row.high_phase, false);
        _glow_arm(*high, C_PINK);
    }
    for (float z : {-70.0f, -78.0f, -89.0f, -100.0f}) wp(o + z, 4.0f);
}

// Call it after setup(): it relights the meshes hanging directly under the pivot at that moment,
// all with one shared material. Meshes nested deeper keep their own, and a bar without a pivot is
// left as it is.
void LevelSpace::_glow_arm(Sweeper& bar, glm::vec4 c) {
    Node3D* pivot = bar.pivot.get();
    if (!pivot) return;
    const MaterialPtr lit = glow(c);
    for (const auto& child : pivot->children()) {
        if (auto* m = dynamic_cast<MeshInstance*>(child.get())) m->set_material(lit);
    }
}

void LevelSpace::_doors(float o, int h) {
    _deck(o - 104.0f, o - 118.0f, 16.0f);
    cp(o - 105.0f, {0.0f, 1.0f, o - 106.0f});
    auto* row = make_child<DoorWall>(HazardEnv::from(context()));
    row->set_position({0.0f, 0.0f, o - 111.0f});
    row->setup(2 - h);
    door_walls.emplace_back(row);
    if (Material* frame = row->frame_mat()) frame->albedo = C_HULL2;
    wp(o - 108.0f, 5.0f);
    wp(o - 116.5f, 4.0f);
}

void LevelSpace::_finish() {
    // The point at z -222 is still on the last door deck, which ends at -224, so it has floor
    // under it ahead of the pads.
    cp(-223.5f, {0.0f, 1.0f, -222.0f});
    for (float x : PAD_X) {
        auto* pad = make_child<Bouncer>(HazardEnv::from(context()));
        pad->set_position({x, 0.0f, PAD_Z});
        pad->setup({PAD_SIDE, PAD_SIDE}, PAD_POWER, C_STRIPE, {0.0f, 0.0f, -PAD_SHOVE}, false);
    }
    wp(-227.0f, 4.0f);
    wp(-240.0f, 4.0f, 0.0f, FINISH_TOP);
    _deck(-230.5f, -272.0f, 12.0f, FINISH_TOP);
    box({0.0f, -272.5f}, 6.0f, {12.5f, 3.0f, 1.0f}, C_HULL2);
    _glow({0.0f, FINISH_TOP + STRIP_UP, -231.0f}, {12.0f, STRIP_H, 0.5f}, C_STRIPE);
    wp(-249.0f, 4.0f, 0.0f, FINISH_TOP);
    wp(-269.0f, 3.0f, 0.0f, FINISH_TOP);
}
