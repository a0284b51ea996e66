// The city at night: tower blocks with neon windows beside the course (drawn on every peer, with
// the same draws), then with the decor on circling flying cars, billboards, a moon, jelly holograms,
// roof panels and neon tubes on the parapets. Nothing here collides.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/neon/level_neon.h"

namespace {

using prop_kit::PI;

constexpr int TOWER_PAIRS = 24;
constexpr glm::vec4 TOWER{0.1f, 0.09f, 0.15f, 1.0f};
constexpr glm::vec4 MOON{0.96f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 POLE{0.15f, 0.14f, 0.2f, 1.0f};
constexpr glm::vec4 CROWN{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 FACE{0.1f, 0.08f, 0.14f, 1.0f};
constexpr float RING_R = 24.0f;
constexpr int RINGS = 5;
constexpr int PANELS_ALONG = 13;
constexpr int POLE_SIGNS = 10;

float draw(Random* rng, double a, double b) {
    return rng ? static_cast<float>(rng->randf_range(a, b)) : static_cast<float>((a + b) * 0.5);
}

}  // namespace

void LevelNeon::_city() {
    Random* rng = context().rng;
    Props blocks;
    Props windows;
    for (int k = 0; k < TOWER_PAIRS; ++k) {
        for (float side : SIDES_BOTH) {
            // The left tower first, the right one 5 m nearer the start.
            const float z = 10.0f - 11.0f * static_cast<float>(k) + (side > 0.0f ? 5.0f : 0.0f);
            const float h = draw(rng, 8.0, 22.0);
            const float x = side * draw(rng, 13.0, 18.0);
            const float base = -6.0f;
            blocks.box({x, base + h * 0.5f, z}, {6.0f, h, 7.0f}, TOWER);
            const float face = x - side * 3.02f;
            for (int w = 0; w < 3; ++w) {
                const float y = base + h * (0.45f + 0.18f * static_cast<float>(w));
                windows.box({face, y, z + 2.0f - 2.0f * static_cast<float>(w)}, {0.05f, 1.2f, 1.0f},
                            NEON[static_cast<size_t>(k + w) % NEON.size()]);
            }
        }
    }
    blocks.commit(*this);
    windows.commit(*this, true);
}

void LevelNeon::_story() {
    Props p = props();
    Props g = props();
    _neon_style(p, g);
    // Billboards beside the course: glowing panels, then neon signs on poles.
    for (int i = 0; i < PANELS_ALONG; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = -6.0f - 18.0f * static_cast<float>(i);
        g.box({side * 10.5f, 5.0f, z}, {0.2f, 2.2f, 4.0f}, NEON[static_cast<size_t>(i) % NEON.size()]);
    }
    for (int i = 0; i < POLE_SIGNS; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float z = -20.0f - 23.0f * static_cast<float>(i);
        p.box({side * 11.0f, 1.0f, z}, {0.25f, 8.0f, 0.25f}, POLE);
        p.box({side * 11.0f, 6.0f, z}, {0.3f, 2.6f, 2.6f}, FACE);
        const glm::vec4 c = NEON[static_cast<size_t>(i + 1) % NEON.size()];
        if (i % 2 == 0) {
            // A jelly face: two eyes and a smile.
            for (float e : SIDES_BOTH) g.box({side * 10.8f, 6.4f, z + e * 0.5f}, {0.05f, 0.4f, 0.3f}, c);
            g.box({side * 10.8f, 5.5f, z}, {0.05f, 0.2f, 1.2f}, c);
        } else {
            // A crown: a band and three points.
            g.box({side * 10.8f, 5.4f, z}, {0.05f, 0.4f, 1.6f}, CROWN);
            for (float d : {-0.6f, 0.0f, 0.6f}) g.box({side * 10.8f, 6.0f, z + d}, {0.05f, 0.8f, 0.3f}, CROWN);
        }
    }
    g.sphere({-40.0f, 45.0f, -160.0f}, 6.0f, MOON, 12, 8);
    p.commit(*this);
    g.commit(*this, true);
    // Rings of flying cars circling over the course; the holders (and their draws) exist on
    // every peer, their meshes only with the decor on.
    for (int r = 0; r < RINGS; ++r) {
        Anim* a = anim({0.0f, 14.0f + 2.0f * static_cast<float>(r), -20.0f - 50.0f * static_cast<float>(r)},
                       {0.0f, r % 2 == 0 ? 0.25f : -0.25f, 0.0f});
        Props cars = props();
        for (int c = 0; c < 3; ++c) {
            const float t = 2.0f * PI * static_cast<float>(c) / 3.0f;
            cars.box({RING_R * std::cos(t), 0.0f, RING_R * std::sin(t)}, {2.6f, 1.0f, 1.4f},
                     NEON[static_cast<size_t>(r + c) % NEON.size()]);
        }
        cars.commit(*a, true);
    }
    // Two jelly holograms turning and bobbing above the course.
    for (int j = 0; j < 2; ++j) {
        Anim* a = anim({0.0f, 9.0f, -60.0f - 110.0f * static_cast<float>(j)}, {0.0f, 0.6f, 0.0f}, 0.5f);
        Props holo = props();
        holo.jelly({0.0f, 0.0f, 0.0f}, {0.2f, 0.95f, 1.0f, 0.45f}, 2.5f);
        holo.commit(*a, true);
    }
}

void LevelNeon::_neon_style(Props& p, Props& g) const {
    for (const Roof& r : _roofs) {
        pave(p, r.z0, r.z1, r.top, r.width - 0.8f, PANELS);
        if (!r.walls) continue;
        const float len = std::abs(r.z1 - r.z0);
        const float zc = (r.z0 + r.z1) * 0.5f;
        for (float side : SIDES_BOTH)
            g.box({side * (r.width * 0.5f + 0.25f), r.top + 0.63f, zc}, {0.12f, 0.06f, len}, roof_neon(r.z0));
    }
}
