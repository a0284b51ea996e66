// The crystal city's scenery: towers rising from the drop, floating crystals, clusters below the
// track, a coiled crystal serpent, marble paving, gold fences, edge strips and banners. Nothing
// here collides; every draw happens even with the decor off, so the peers' generators stay in step.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/crystal/level_crystal.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;

constexpr glm::vec4 BANNER_LEFT{0.45f, 0.4f, 0.95f, 1.0f};

float draw(Random* rng, double a, double b) {
    return rng ? static_cast<float>(rng->randf_range(a, b)) : static_cast<float>(0.5 * (a + b));
}

}  // namespace

// Runs before the laps, so its three draws for each tower (height, x, radius) come off the shared
// generator ahead of the vents' draws.
void LevelCrystal::_towers() {
    Random* rng = context().rng;
    Props p = props();
    for (int k = 0; k < 18; ++k) {
        for (float s : SIDES_BOTH) {
            const float h = draw(rng, 8.0, 24.0);
            const float x = s * draw(rng, 12.0, 20.0);
            const float z = 6.0f - 12.0f * static_cast<float>(k) + (s > 0.0f ? 6.0f : 0.0f);
            const float r = draw(rng, 1.5, 3.0);
            const glm::vec4 c = SPIRES[static_cast<size_t>(k + (s > 0.0f ? 1 : 0)) % SPIRES.size()];
            const glm::vec3 base{x, -8.0f, z};
            p.cyl(base, r, 0.8f * r, 0.6f * h, c, 6);
            // The gold ring starts 0.2 under the top of the shaft and is a little wider, so it
            // covers the seam where the cone begins. For h = 20 the shaft is 12 high and the cone
            // 8, which puts the tip at y 12.
            p.cyl(base + glm::vec3(0.0f, 0.6f * h - 0.2f, 0.0f), 0.85f * r, 0.85f * r, 0.35f, C_GOLD, 6);
            p.cyl(base + glm::vec3(0.0f, 0.6f * h, 0.0f), 0.8f * r, 0.0f, 0.4f * h, lightened(c, 0.25f), 6);
        }
    }
    p.commit(*this);
}

void LevelCrystal::_story() {
    Random* rng = context().rng;
    Props p = props();
    // g collects what is committed with true at the end, p what is committed without it; a new
    // piece must go into the batch whose flag it needs.
    Props g = props();
    // Floating crystals, turning and bobbing.
    for (int k = 0; k < 13; ++k) {
        const float s = k % 2 == 0 ? -1.0f : 1.0f;
        const float x = s * draw(rng, 9.0, 12.0);
        const float y = draw(rng, 4.0, 8.0);
        Anim* a = anim({x, y, -10.0f - 15.0f * static_cast<float>(k)}, {0.0f, 0.8f, 0.0f}, 0.6f, 1.1f);
        // Built round the origin and committed to the Anim node instead of the level, so the pair
        // moves with it. The second crystal is turned half round to point down.
        Props c = props();
        c.crystal(glm::vec3(0.0f), 3.0f, C_CRYS[static_cast<size_t>(k) % 3]);
        c.crystal(glm::vec3(0.0f), 2.0f, C_CRYS[static_cast<size_t>(k + 1) % 3], {PI, 0.0f, 0.0f});
        c.commit(*a, true);
    }
    // Clusters in the drop.
    for (int k = 0; k < 16; ++k) {
        for (float s : SIDES_BOTH) {
            const glm::vec3 c{s * draw(rng, 9.0, 11.0), -8.0f, 2.0f - 13.0f * static_cast<float>(k) + 4.0f * s};
            for (int i = 0; i < 4; ++i) {
                const float a = PI * 0.5f * static_cast<float>(i);
                const float hgt = draw(rng, 2.0, 5.5);
                const glm::vec3 at = c + glm::vec3(0.7f * std::sin(a), 0.0f, 0.7f * std::cos(a));
                // Each crystal leans away from the cluster's centre by 0.35 radians, about 20
                // degrees. At i = 1 it stands at +x, and the negative z rotation tips its top
                // toward +x.
                g.crystal(at, hgt, C_CRYS[static_cast<size_t>(i) % 3], {0.35f * std::cos(a), 0.0f, -0.35f * std::sin(a)});
            }
            // Takes no draw, so skipping odd k leaves the random sequence alone.
            if (k % 2 == 0) g.sphere({s * 8.5f, 5.5f, -6.0f - 13.0f * static_cast<float>(k)}, 0.5f, C_PINK, 8, 5);
        }
    }
    // The serpent coiled beside the course.
    const glm::vec3 at{-24.0f, -6.0f, -132.0f};
    glm::vec3 last = at;
    for (int k = 0; k < 9; ++k) {
        const float a = 0.65f * static_cast<float>(k);
        const float rad = 6.0f - 0.35f * static_cast<float>(k);
        // Nine balls cover 5.2 radians, a little less than a turn, while the radius shrinks from 6
        // to 3.2. last keeps the final ball's place for the head set above it.
        last = at + glm::vec3(rad * std::sin(a), 0.3f * static_cast<float>(k), rad * std::cos(a));
        g.sphere(last, 1.8f - 0.12f * static_cast<float>(k), C_CRYS[0], 10, 6);
        if (k % 2 == 1) g.crystal(last + glm::vec3(0.0f, 1.2f, 0.0f), 1.4f, C_PINK);
    }
    g.sphere(last + glm::vec3(0.0f, 1.2f, 0.0f), 1.1f, C_CRYS[1], 10, 6, {1.0f, 0.8f, 1.5f});
    g.crystal(last + glm::vec3(0.0f, 2.0f, 0.0f), 1.0f, C_PINK);
    _crystal_style(p);
    p.commit(*this);
    g.commit(*this, true);
}

void LevelCrystal::_crystal_style(Props& p) const {
    const glm::vec4 fence_c = C_GOLD;
    // The z ranges, heights and widths repeat those in _start, _finish and _vents, so a platform
    // that is moved or resized there must be changed here as well.
    pave(p, 4.0f, -12.0f, 0.0f, 12.0f, MARBLE);
    fence(p, 4.0f, -12.0f, 1.0f, 1.0f, 6.25f, fence_c, fence_c);
    pave(p, -168.0f, -204.0f, 3.0f, 12.0f, MARBLE);
    fence(p, -168.0f, -204.0f, 4.0f, 4.0f, 6.25f, fence_c, fence_c);
    for (int h = 0; h < 2; ++h) {
        const float o = -LAP * static_cast<float>(h);
        pave(p, o - 38.2f, o - 64.0f, 0.0f, 12.0f, MARBLE);
        fence(p, o - 38.2f, o - 64.0f, 1.0f, 1.0f, 6.25f, fence_c, fence_c);
        for (float s : SIDES_BOTH) {
            // Edge strips for the narrow platforms before and after the disc: x 2.5 and 3 are half
            // their widths of 5 and 6.
            p.box({s * 2.5f, 0.0f, o - 65.5f}, {0.14f, 0.08f, 3.0f}, C_GOLD);
            p.box({s * 3.0f, 0.0f, o - 83.0f}, {0.14f, 0.08f, 6.0f}, C_GOLD);
            for (float z : {-26.0f, -52.0f}) {
                // Each banner stands on a crystal pillar rising from the drop.
                p.cyl({s * 8.4f, -8.0f, o + z}, 0.5f, 0.35f, 8.0f, C_CRYS[2], 6);
                banner(p, {s * 8.4f, 0.0f, o + z}, -s, s > 0.0f ? C_PINK : BANNER_LEFT, C_GOLD, darkened(C_GOLD, 0.2f), 7.0f);
            }
        }
    }
}
