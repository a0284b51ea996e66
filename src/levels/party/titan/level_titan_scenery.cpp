// The scenery of the titan: wavy veins over the floor, bumps round its rim, rib arches of bone
// overhead, floating cells and rising acid specks. Nothing here collides, and nothing draws from
// a generator but the cells' bob phases, which are drawn with the decor on or off.
#include <array>
#include <cmath>

#include "kit/anim.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/party/titan/level_titan.h"

namespace {

using dressing::at_bearing;
using prop_kit::PI;
using prop_kit::TAU;

constexpr glm::vec4 BONE{0.98f, 0.92f, 0.85f, 1.0f};
constexpr glm::vec4 NUCLEUS{0.22f, 0.08f, 0.16f, 1.0f};
constexpr glm::vec4 SPECK{0.75f, 1.0f, 0.3f, 1.0f};
constexpr std::array<glm::vec4, 4> CELLS = {{
    {0.9f, 0.2f, 0.25f, 1.0f},
    {0.3f, 0.5f, 0.95f, 1.0f},
    {0.98f, 0.85f, 0.25f, 1.0f},
    {0.35f, 0.85f, 0.4f, 1.0f},
}};
constexpr int VEINS = 9;
constexpr int VEIN_PARTS = 10;
constexpr int BUMPS = 36;
constexpr float RIB_HALF = 16.0f;
constexpr float RIB_H = 9.0f;
constexpr float RIB_FOOT = 2.0f;
constexpr int RIB_PARTS = 16;
constexpr float RIB_R = 0.4f;

}  // namespace

void LevelTitan::_scenery() {
    Props p = props();
    _veins(p);
    _rim(p);
    _ribs(p);
    p.commit(*this);
    _cells();
    snow(SPECK, 70, 0.18f, -0.8f);
}

void LevelTitan::_veins(Props& p) const {
    for (int i = 0; i < VEINS; ++i) {
        const float a0 = TAU * static_cast<float>(i) / VEINS + 0.2f;
        glm::vec3 prev = at_bearing(a0, 2.0f, 0.02f);
        for (int k = 1; k <= VEIN_PARTS; ++k) {
            const float f = static_cast<float>(k) / VEIN_PARTS;
            const float d = 2.0f + (9.6f - 2.0f) * f;
            // A wave across the vein's way, the same each round.
            const float a = a0 + 0.12f * std::sin(f * 9.0f + static_cast<float>(i));
            const glm::vec3 at = at_bearing(a, d, 0.02f);
            p.segment(prev, at, 0.14f * (1.0f - 0.6f * f), C_VEIN);
            prev = at;
        }
    }
}

void LevelTitan::_rim(Props& p) const {
    for (int i = 0; i < BUMPS; ++i) {
        const float a = TAU * static_cast<float>(i) / BUMPS;
        const float s = 0.35f + 0.15f * static_cast<float>(i % 3);
        p.sphere(at_bearing(a, 9.7f, 0.0f), s, i % 2 == 0 ? C_FLESH2 : C_FLESH, 8, 5, {1.0f, 0.6f, 1.0f});
    }
}

void LevelTitan::_ribs(Props& p) const {
    for (const float z : {-12.0f, -6.0f, 0.0f, 6.0f, 12.0f}) {
        glm::vec3 prev{-RIB_HALF, RIB_FOOT, z};
        for (int k = 1; k <= RIB_PARTS; ++k) {
            const float a = PI * static_cast<float>(k) / RIB_PARTS;
            const glm::vec3 at{-RIB_HALF * std::cos(a), RIB_FOOT + RIB_H * std::sin(a), z};
            p.segment(prev, at, RIB_R, BONE);
            prev = at;
        }
    }
}

void LevelTitan::_cells() {
    for (int i = 0; i < 4; ++i) {
        const float a = TAU * static_cast<float>(i) / 4.0f + PI * 0.25f;
        Anim* holder = anim(at_bearing(a, 13.0f, 5.0f + static_cast<float>(i)), {0.3f, 0.5f, 0.0f}, 0.6f);
        Props cell = props();
        cell.sphere({0.0f, 0.0f, 0.0f}, 1.1f, CELLS[static_cast<size_t>(i)], 12, 8, {1.0f, 0.8f, 1.0f});
        cell.sphere({0.25f, 0.1f, 0.4f}, 0.45f, NUCLEUS, 8, 6);
        cell.commit(*holder);
    }
}
