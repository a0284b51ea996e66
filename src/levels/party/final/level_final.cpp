/*
 * Builds three stacked six-by-six floors of tiles and answers the bots' questions about which tile
 * lies under a point. build() fills layers floor by floor, and the later arming pass and tile_at
 * both walk those same lists through node references that may have gone null. Tiles start unarmed,
 * and physics_process arms them once, on the first step that finds the round running.
 */
#include "levels/party/final/level_final.h"

#include <cmath>
#include <numbers>

#include "engine/render/material.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/final/final_brain.h"
#include "round/controller/round_controller.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 GROUND{0.45f, 0.12f, 0.4f, 1.0f};
constexpr float REACH = LevelFinal::TILE * 0.5f + 0.1f;

}  // namespace

std::unique_ptr<LevelBase> make_level_final() { return std::make_unique<LevelFinal>(); }

std::unique_ptr<Brain> LevelFinal::make_brain(Main& main, double skill) {
    return std::make_unique<FinalBrain>(main, *this, skill);
}

void LevelFinal::build() {
    apply_row(ID);
    // Far below: the kill line at -6 comes first.
    box({0.0f, 0.0f}, -10.0f, {90.0f, 1.0f, 90.0f}, GROUND, false);
    _floors();
    _spawns();
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, LAYER_Y[0] + 1.0f, 0.0f});
    _scenery();
}

glm::vec3 LevelFinal::tile_centre(int layer, int row, int col) {
    // Columns and rows 0 to 5 give -6.25 to 6.25, which centres the grid on the origin.
    return {-6.25f + STEP * static_cast<float>(col), LAYER_Y[static_cast<size_t>(layer)],
            -6.25f + STEP * static_cast<float>(row)};
}

void LevelFinal::_floors() {
    for (int li = 0; li < 3; ++li) {
        for (int row = 0; row < GRID; ++row) {
            for (int col = 0; col < GRID; ++col) {
                auto* t = make_child<FallingTile>(HazardEnv::from(context()));
                t->set_position(tile_centre(li, row, col));
                t->setup(LAYER_COL[static_cast<size_t>(li)][static_cast<size_t>((row + col) % 2)], {TILE, 0.4f, TILE},
                         true, false, SHAKE);
                // Held off until the round runs, so that racers waiting on their spawn tiles don't
                // set them off.
                t->armed = false;
                if (Material* m = t->mat()) {
                    m->roughness = 0.4f;
                    m->specular = 0.4f;
                    m->rim = true;
                    m->rim_amount = 0.18f;
                }
                layers[static_cast<size_t>(li)].emplace_back(t);
            }
        }
    }
}

void LevelFinal::_spawns() {
    for (int i = 0; i < 8; ++i) {
        // The 0.4 turn puts the eight points over eight different tiles: i = 0 gives about (1.40,
        // 3.32), on the tile centred at (1.25, 3.75).
        const float b = 2.0f * PI * static_cast<float>(i) / 8.0f + 0.4f;
        spawn_points.push_back({std::sin(b) * 3.6f, LAYER_Y[0] + 0.5f, std::cos(b) * 3.6f});
    }
}

void LevelFinal::physics_process(double /*delta*/) {
    if (_armed || !ArenaParts::running(*this)) return;
    _armed = true;
    for (auto& layer : layers) {
        for (const auto& ref : layer) {
            if (FallingTile* t = ref.get()) t->armed = true;
        }
    }
}

int LevelFinal::layer_of(glm::vec3 pos) {
    for (int i = 0; i < 3; ++i) {
        // The limits are 10.5, 4.5 and -1.5, tested from the top: a racer at y = 9 already counts
        // for the middle floor. Lower points fall through to the last floor.
        if (LAYER_Y[static_cast<size_t>(i)] - 1.5f < pos.y) return i;
    }
    return 2;
}

FallingTile* LevelFinal::tile_at(glm::vec3 pos) const {
    for (const auto& ref : layers[static_cast<size_t>(layer_of(pos))]) {
        FallingTile* t = ref.get();
        if (!t) continue;
        if (t->state != FallingTile::State::SOLID && t->state != FallingTile::State::SHAKING) continue;
        const glm::vec3 c = t->global_position();
        // At a shared border two tiles match, and the earlier one in the list wins.
        if (std::abs(c.x - pos.x) <= REACH && std::abs(c.z - pos.z) <= REACH) return t;
    }
    return nullptr;
}
