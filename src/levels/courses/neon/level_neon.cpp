/*
 * Builds the neon course from one start roof, two laps of the same four sections and a ramp up to
 * the finish roof. Each section method takes `o`, the lap's shift along z, and `h`, 0 or 1, which
 * picks the harder numbers of the second lap. Every roof goes through _roof, which also records it
 * in _roofs. _story reads that list to pave the roofs and light the parapets, so it has to run
 * after all of them are built.
 */
#include "levels/courses/neon/level_neon.h"

#include <array>
#include <cmath>

#include "engine/core/node3d.h"
#include "engine/render/mesh_instance.h"
#include "hazards/conveyor.h"
#include "hazards/hazard_env.h"
#include "hazards/laser_gate.h"
#include "hazards/train.h"
#include "kit/mesh_cache.h"
#include "levels/course_bot/bot_brain.h"

namespace {

// Car, laser and section positions are those of the first lap; the lap offset is added where they
// are used.
constexpr std::array<float, 3> CAR_Z = {-18.0f, -26.0f, -34.0f};
constexpr std::array<float, 3> LASER_Z = {-48.0f, -54.0f, -60.0f};
constexpr std::array<float, 3> BEAMS = {0.35f, 0.8f, 1.3f};
constexpr std::array<std::array<float, 4>, 2> HOP_TOPS = {{{0.6f, 1.2f, 0.4f, 1.0f}, {0.8f, 1.6f, 0.5f, 1.4f}}};
constexpr float HOP_LEN = 6.0f;
// Measured from front edge to front edge, so with roofs 6 long the gap to jump is 2.5.
constexpr float HOP_PITCH = 8.5f;
constexpr float PARAPET_W = 0.5f;
constexpr float PARAPET_H = 0.6f;
constexpr glm::vec4 HOVER_GLOW{0.2f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 RAIL_GLOW{0.9f, 0.9f, 1.0f, 1.0f};

}  // namespace

std::unique_ptr<LevelBase> make_level_neon() { return std::make_unique<LevelNeon>(); }

std::unique_ptr<Brain> LevelNeon::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

glm::vec4 LevelNeon::roof_neon(float z0) {
    const float a = std::abs(z0);
    // The colour follows the whole metres of z0: -42 gives 42 % 4 = 2. A value that is not finite
    // cannot be cast to int and takes colour 0.
    const int k = std::isfinite(a) ? static_cast<int>(std::floor(a)) % 4 : 0;
    return NEON[static_cast<size_t>(k)];
}

void LevelNeon::build() {
    apply_row(ID);
    _city();
    _start();
    _lap(0.0f, 0);
    // LAP is 106, so the second lap starts at -106 - 12 = -118, exactly where the first lap's belt
    // roof ends.
    _lap(-LAP, 1);
    _finish();
    _story();
}

void LevelNeon::_roof(float z0, float z1, float width, float top, bool walls) {
    const float zc = (z0 + z1) * 0.5f;
    const float len = std::abs(z1 - z0);
    box({0.0f, zc}, top, {width, 1.0f, len}, C_ROOF);
    const MaterialPtr edge = glow(roof_neon(z0));
    for (float side : SIDES_BOTH) deco({side * (width * 0.5f - 0.15f), top + 0.02f, zc}, {0.2f, 0.04f, len}, edge);
    if (walls) {
        // The parapets stand outside `width`, so they take nothing from the space to run on.
        const float x = width * 0.5f + PARAPET_W * 0.5f;
        for (float side : SIDES_BOTH) box({side * x, zc}, top + PARAPET_H, {PARAPET_W, PARAPET_H, len}, C_ROOF2);
    }
    // The building under the roof; it stops no one.
    box({0.0f, zc}, top - 1.0f, {width - 0.4f, 20.0f, len - 0.4f}, C_BODY, false);
    _roofs.push_back({z0, z1, width, top, walls});
}

void LevelNeon::_start() {
    _roof(4.0f, -12.0f, 12.0f, 0.0f);
    for (int i = 0; i < 8; ++i) {
        // Two rows of four: x runs from -4.5 to 4.5 in steps of 3, and z is -1 for the first four
        // and -3.5 for the rest.
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    // The 999 lies far behind the spawn points, whereas the other checkpoints use a z on their own
    // roof.
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    box({0.0f, 4.25f}, 3.0f, {12.5f, 3.0f, 0.5f}, C_ROOF2);
    wp(-10.0f, 3.0f);
}

void LevelNeon::_lap(float o, int h) {
    _cars(o, h);
    _lasers(o, h);
    _hops(o, h);
    _belt(o, h);
}

void LevelNeon::_cars(float o, int h) {
    const float hf = static_cast<float>(h);
    _roof(o - 12.0f, o - 42.0f, 14.0f, 0.0f);
    // The first lap's car roof has no checkpoint: a fall there goes back to the start.
    if (h == 1) cp(o - 12.5f, {0.0f, 1.0f, o - 14.0f});
    for (size_t k = 0; k < CAR_Z.size(); ++k) {
        const float fk = static_cast<float>(k);
        // The three colours move on by one with each line and wrap round: the last line gets NEON
        // 2, 3 and 0.
        const std::array<glm::vec4, 3> colors = {NEON[k % 4], NEON[(k + 1) % 4], NEON[(k + 2) % 4]};
        auto* t = make_child<Train>(HazardEnv::from(context()));
        t->set_position({0.0f, 0.0f, o + CAR_Z[k]});
        t->setup(2 + h, 11.5f + 2.0f * hf, 14.0f, 3.6f + 0.4f * fk - 0.3f * hf, 1.1f * fk,
                 k % 2 == 0 ? -1.0f : 1.0f, colors);
        // Restyles the meshes the train already has, so it comes after setup.
        _hover(*t);
        pendulums.emplace_back(t);
    }
    // The waypoints wait 4 m before each car line, and the last one lies 6 m past the third.
    for (float z : {-14.0f, -22.0f, -30.0f, -40.0f}) wp(o + z, 4.0f);
}

void LevelNeon::_hover(Train& t) {
    if (Node3D* holder = t.train.get()) {
        std::vector<MeshInstance*> meshes;
        for (const auto& c : holder->children()) {
            if (auto* m = dynamic_cast<MeshInstance*>(c.get())) meshes.push_back(m);
        }
        // The cars come first, the wheels last.
        for (size_t i = 0; i < meshes.size(); ++i) {
            if (i + 1 == meshes.size()) {
                meshes[i]->set_visible(false);
            } else {
                meshes[i]->set_position(meshes[i]->position() + glm::vec3(0.0f, 0.3f, 0.0f));
            }
        }
        // Added after the meshes were collected; as one of them it would be the last and be hidden
        // in place of the wheels. The sign of `dir` puts it toward the tail.
        auto* strip = holder->make_child<MeshInstance>(MeshCache::cube_of(context().meshes),
                                                        glow(HOVER_GLOW, 0.7f), "hover");
        strip->set_position({-t.dir * 1.3f, 0.35f, 0.0f});
        strip->set_scale({5.0f, 0.06f, 1.4f});
    }
    // Looks only at the train's direct children, so meshes under the holder keep their own
    // materials.
    for (const auto& c : t.children()) {
        if (auto* m = dynamic_cast<MeshInstance*>(c.get())) m->set_material(glow(RAIL_GLOW, 0.25f));
    }
}

void LevelNeon::_lasers(float o, int h) {
    const float hf = static_cast<float>(h);
    _roof(o - 42.0f, o - 66.0f, 12.0f, 0.0f);
    cp(o - 43.0f, {0.0f, 1.0f, o - 44.0f});
    for (size_t k = 0; k < LASER_Z.size(); ++k) {
        const float fk = static_cast<float>(k);
        auto* g = make_child<LaserGate>(HazardEnv::from(context()));
        g->set_position({0.0f, 0.0f, o + LASER_Z[k]});
        g->setup(12.0f, 2.2f + 0.2f * fk - 0.2f * hf, 0.52f + 0.06f * hf, 0.7f * fk, NEON[k % 2], BEAMS);
        pendulums.emplace_back(g);
    }
    // Each gate has a waypoint 2 m before it, and the last one leads out past the third gate.
    for (float z : {-46.0f, -52.0f, -58.0f, -64.0f}) wp(o + z, 4.0f);
}

void LevelNeon::_hops(float o, int h) {
    const float width = 10.0f - static_cast<float>(h);
    // `h` indexes the table directly and so must be 0 or 1. Four roofs from o - 69 end at o -
    // 100.5, which leaves 2.5 m to the belt roof.
    const auto& tops = HOP_TOPS[static_cast<size_t>(h)];
    for (size_t k = 0; k < tops.size(); ++k) {
        const float z0 = o - 69.0f - HOP_PITCH * static_cast<float>(k);
        _roof(z0, z0 - HOP_LEN, width, tops[k], false);
    }
    for (size_t k = 0; k < tops.size(); ++k) {
        // The middle of each roof, 3 m behind its front edge, at the height of its top.
        wp(o - 72.0f - HOP_PITCH * static_cast<float>(k), h == 0 ? 3.0f : 2.0f, 0.0f, tops[k]);
    }
    // One height serves both laps: 1.6 is 1 m above the first roof of lap one (0.6) and 0.8 m
    // above that of lap two (0.8).
    cp(o - 69.5f, {0.0f, 1.6f, o - 71.0f});
}

void LevelNeon::_belt(float o, int h) {
    _roof(o - 103.0f, o - 118.0f, 12.0f, 0.0f);
    cp(o - 103.5f, {0.0f, 1.0f, o - 105.0f});
    auto* c = make_child<Conveyor>(HazardEnv::from(context()));
    // Centred here with a length of 12, the belt covers o - 105 to o - 117 and leaves a still
    // strip of roof at both ends.
    c->set_position({0.0f, 0.0f, o - 111.0f});
    // The belt pushes toward +z, back toward the start.
    c->setup(12.0f, 12.0f, h == 0 ? 4.2f : 4.8f);
    wp(o - 106.0f, 4.0f);
    wp(o - 116.0f, 4.0f);
}

void LevelNeon::_finish() {
    // The ramp starts where the second lap ends, at -224, and climbs 3 m over 8 m to meet the
    // finish roof at -232.
    ramp(-118.0f - LAP, 8.0f, 10.0f, 0.0f, 3.0f, C_ROOF2);
    _roof(-232.0f, -252.0f, 12.0f, 3.0f);
    cp(-232.5f, {0.0f, 4.0f, -234.0f});
    finish_arch(FINISH_Z, 12.0f, 3.0f);
    // Stands on the finish roof from y 3 to 6 and closes its far end, as the box behind the spawn
    // points does at the start.
    box({0.0f, -252.5f}, 6.0f, {12.5f, 3.0f, 1.0f}, C_ROOF2);
    deco({0.0f, 10.0f, -246.0f}, {10.0f, 3.0f, 0.3f}, glow(NEON[0]));
    // Set 0.2 m nearer the racers than the larger panel, so that it shows in front of it.
    deco({0.0f, 10.0f, -245.8f}, {8.0f, 1.6f, 0.3f}, glow(NEON[1]));
    wp(-227.0f, 3.0f, 0.0f, 1.0f);
    wp(-248.0f, 3.0f, 0.0f, 3.0f);
}
