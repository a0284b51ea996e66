/*
 * Lays out a two-lap course along falling z, then a raised finish. build() sets the row, raises
 * the towers, and calls _lap twice with the z offset o and the lap index h; _tiles, _vents and
 * _disc place their parts relative to o and use h to make the second lap differ. Each section adds
 * its checkpoint and bot waypoints as it goes, so they are registered in running order. The random
 * draws share one generator, which makes the order of the calls in build() part of the result.
 */
#include "levels/courses/crystal/level_crystal.h"

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/falling_tile.h"
#include "hazards/geyser.h"
#include "hazards/hazard_env.h"
#include "hazards/mover.h"
#include "hazards/sweeper.h"
#include "kit/prop_catalogue.h"
#include "levels/course_bot/bot_brain.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;

constexpr float W = 12.0f;
constexpr float FINISH_TOP = 3.0f;
constexpr std::array<float, 4> VENT_X = {-4.2f, -1.4f, 1.4f, 4.2f};
constexpr std::array<float, 3> VENT_Z0 = {-44.0f, -51.0f, -58.0f};
constexpr std::array<float, 4> VENT_Z1 = {-43.0f, -48.5f, -54.0f, -59.5f};

float draw(Random* rng, double a, double b) {
    return rng ? static_cast<float>(rng->randf_range(a, b)) : static_cast<float>(0.5 * (a + b));
}

}  // namespace

std::unique_ptr<LevelBase> make_level_crystal() { return std::make_unique<LevelCrystal>(); }

std::unique_ptr<Brain> LevelCrystal::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

void LevelCrystal::build() {
    apply_row(ID);
    // No backdrop box: below the course there is only the drop. The towers draw before the laps.
    _towers();
    _start();
    _lap(0.0f, 0);
    _lap(-LAP, 1);
    _finish();
    _story();
}

void LevelCrystal::_start() {
    platform(4.0f, -12.0f, W, 0.0f, darkened(C_BASE, 0.25f), true);
    box({0.0f, 4.25f}, 3.0f, {12.5f, 3.0f, 0.5f}, C_CRYS[1]);
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    wp(-10.0f, 3.0f);
}

void LevelCrystal::_lap(float o, int h) {
    _tiles(o, h);
    _vents(o, h);
    _disc(o, h);
}

void LevelCrystal::_tiles(float o, int h) {
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 4; ++c) {
            auto* t = make_child<FallingTile>(HazardEnv::from(context()));
            t->set_position({-4.5f + 3.0f * static_cast<float>(c), 0.0f, o - 13.6f - 3.0f * static_cast<float>(r)});
            // Colours run in diagonals, and h shifts them by one on the second lap. The last
            // argument falls from 0.62 to 0.5 there.
            t->setup(lightened(SPIRES[static_cast<size_t>((r + c + h) % 4)], 0.1f), {2.9f, 0.4f, 2.9f}, true, true,
                     0.62f - 0.12f * static_cast<float>(h));
            t->warn_color = {1.0f, 1.0f, 1.0f, 1.0f};
            if (Material* m = t->mat()) m->shading = Material::Shading::UNSHADED;
        }
    }
    // The respawn point is on the solid floor before the tiles: z -10 on the start platform, and
    // on the second lap z -84 on the first disc's exit platform.
    cp(o - 12.0f, {0.0f, 1.0f, o - 10.0f});
    // The last one stands on the far edge of the last row, not over the jump to the vents.
    for (float z : {-16.0f, -24.0f, -32.0f, -36.0f}) wp(o + z, 4.0f);
}

void LevelCrystal::_vents(float o, int h) {
    platform(o - 38.2f, o - 64.0f, W, 0.0f, darkened(C_BASE, 0.25f), true);
    Random* rng = context().rng;
    // The laps have three and four rows, so the two arrays differ in type and are copied into
    // vectors for one loop to serve both.
    const std::vector<float> zs = h == 0 ? std::vector<float>(VENT_Z0.begin(), VENT_Z0.end())
                                         : std::vector<float>(VENT_Z1.begin(), VENT_Z1.end());
    for (float z : zs) {
        std::array<float, 4> periods{}, phases{};
        for (size_t i = 0; i < VENT_X.size(); ++i) {
            periods[i] = h == 0 ? draw(rng, 3.5, 4.5) : draw(rng, 3.3, 4.2);
            phases[i] = draw(rng, 0.0, 3.0);
        }
        auto* g = make_child<Geyser>(HazardEnv::from(context()));
        g->set_position({0.0f, 0.0f, o + z});
        g->setup(VENT_X, periods, phases, true, &C_PINK);
        pendulums.emplace_back(g);
    }
    cp(o - 39.0f, {0.0f, 1.0f, o - 40.0f});
    for (float z : {-41.0f, -48.0f, -55.0f, -62.0f}) wp(o + z, 4.0f);
}

void LevelCrystal::_disc(float o, int h) {
    const float hf = static_cast<float>(h);
    platform(o - 64.0f, o - 67.0f, 5.0f, 0.0f, C_BASE, false);
    platform(o - 80.0f, o - 86.0f, 6.0f, 0.0f, C_BASE, false);
    auto* disc = make_child<Mover>(HazardEnv::from(context()));
    // With radius 6.5 the disc spans o - 67 to o - 80, exactly the gap between the two platforms;
    // a change to DISC_R or DISC_Z needs their ends moved too.
    disc->set_position({0.0f, 0.0f, o + DISC_Z});
    const glm::vec4 col = C_CRYS[static_cast<size_t>(h)];
    disc->setup_spin(DISC_R, 0.6f, h == 0 ? 0.34f : -0.42f, col, 0);
    if (MeshInstance* m = disc->mesh.get()) m->set_material(glow(col));
    auto* beam = make_child<Sweeper>(HazardEnv::from(context()));
    beam->set_position({0.0f, 0.0f, o + DISC_Z});
    // The beam turns against the disc on the first lap and the same way as it, but faster, on the
    // second.
    beam->setup(5.4f, -1.3f - 0.25f * hf, 0.6f, C_PINK, 1.5f * hf);
    beam->knock_force = 7.0f;
    if (Node3D* pivot = beam->pivot.get()) {
        const MaterialPtr lit = glow(C_PINK);
        for (const auto& c : pivot->children()) {
            if (auto* m = dynamic_cast<MeshInstance*>(c.get())) m->set_material(lit);
        }
    }
    sweepers.emplace_back(beam);
    cp(o - 64.5f, {0.0f, 1.0f, o - 65.5f});
    wp(o - 66.0f, 1.5f);
    wp(o - 71.0f, 3.0f, 2.5f);
    wp(o - 77.0f, 3.0f, -2.5f);
    wp(o - 80.0f, 1.5f);
    wp(o - 84.0f, 2.0f);
}

void LevelCrystal::_finish() {
    // These z values are literals, while the laps follow LAP. They fit because the second lap ends
    // at -74 - 86 = -160; a new LAP would shift the second lap and FINISH_Z but leave the ramp,
    // platform and wall where they are.
    ramp(-160.0f, 8.0f, 10.0f, 0.0f, FINISH_TOP, C_CRYS[1]);
    platform(-168.0f, -204.0f, W, FINISH_TOP, darkened(C_BASE, 0.25f), true);
    cp(-168.5f, {0.0f, 4.0f, -170.0f});
    box({0.0f, -204.5f}, 6.0f, {12.5f, 3.0f, 1.0f}, C_CRYS[2]);
    finish_arch(FINISH_Z, W, FINISH_TOP);
    wp(-163.0f, 3.0f, 0.0f, 1.0f);
    wp(-174.0f, 3.0f, 0.0f, 3.0f);
    wp(-201.0f, 3.0f, 0.0f, 3.0f);
}
