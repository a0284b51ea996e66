// The catacombs' scenery: paving, wall trims, joints and hanging icicles, banners, frosted pillar
// ends, the bridges' edge lines, the finish's crystals and checkered band, hills of crystals and
// skulls beside the course, blue torches, a mammoth frozen in ice and falling snow. Nothing
// collides; every random draw happens even with the decor off, so peers stay in step.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/ice/level_ice.h"

namespace {

using prop_kit::rgb;

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 JOINT{0.28f, 0.3f, 0.4f, 1.0f};
constexpr glm::vec4 BANNER{0.12f, 0.16f, 0.42f, 1.0f};
constexpr glm::vec4 EMBLEM{0.72f, 0.9f, 1.0f, 1.0f};
constexpr glm::vec4 FROST{0.88f, 0.96f, 1.0f, 1.0f};
constexpr glm::vec4 HILL{0.14f, 0.16f, 0.28f, 1.0f};
constexpr glm::vec4 CRYSTAL{0.55f, 0.8f, 1.0f, 1.0f};
constexpr glm::vec4 BONE{0.9f, 0.88f, 0.8f, 1.0f};
constexpr glm::vec4 FLAME{0.35f, 0.7f, 1.0f, 1.0f};
constexpr glm::vec4 WOOD{0.3f, 0.22f, 0.16f, 1.0f};
constexpr glm::vec4 FUR{0.45f, 0.3f, 0.2f, 1.0f};
constexpr glm::vec4 TUSK{0.95f, 0.92f, 0.82f, 1.0f};
const std::array<glm::vec4, 3> ICE_TILES = {{rgb(0.74f, 0.9f, 1.0f), rgb(0.66f, 0.85f, 0.98f), rgb(0.8f, 0.93f, 1.0f)}};
const std::array<glm::vec4, 3> STONE_TILES = {{rgb(0.5f, 0.55f, 0.68f), rgb(0.45f, 0.5f, 0.63f), rgb(0.54f, 0.58f, 0.7f)}};
// These two repeat the wall constants of level_ice.cpp and must change with them, or the trims
// come off the walls.
constexpr float WALL_X = 7.4f;
constexpr float WALL_TOP = 3.0f;
constexpr float ICICLE_EVERY = 1.3f;
constexpr float JOINT_EVERY = 3.0f;
constexpr int HILL_PAIRS = 16;
constexpr float HILL_X = 16.0f;

// Without a generator it gives the middle of the range, so 0.4 to 0.9 becomes 0.65.
float draw(Random* rng, double a, double b) {
    return rng ? static_cast<float>(rng->randf_range(a, b)) : 0.5f * static_cast<float>(a + b);
}

}  // namespace

// The art methods fill two prop sets, and nothing in a set reaches the level before its commit.
// _halls(), _hills() and _mammoth() draw from one shared generator in this order; swapping them,
// or adding a draw to one, changes the look of all that follows.
void LevelIce::_story() {
    Props p = props();
    Props g = props();
    _halls(p, g);
    _pillar_art(p);
    _bridge_art(g);
    _finish_art(p);
    _hills(p);
    _torches(p, g);
    _mammoth(p);
    p.commit(*this);
    g.commit(*this, true);
    snow(WHITE, 140, 0.1f, 1.5f);
}

void LevelIce::_halls(Props& p, Props& g) {
    Random* rng = context().rng;
    for (const Hall& h : halls) {
        const float len = h.z0 - h.z1;
        const float zc = (h.z0 + h.z1) * 0.5f;
        if (h.icy) {
            pave(p, h.z0, h.z1, 0.0f, WIDTH, ICE_TILES);
        } else {
            pave(p, h.z0, h.z1, 0.0f, WIDTH, STONE_TILES);
        }
        for (float side : SIDES_BOTH) {
            // The wall's face is at 7.0, so a strip 0.04 thick centred on 6.99 stands 3 cm proud
            // of it and doesn't flicker against the stone.
            const float face = side * (WALL_X - 0.41f);
            g.box({side * WALL_X, WALL_TOP + 0.05f, zc}, {0.9f, 0.1f, len}, WHITE);
            // The 0.5 m margin leaves out a joint on the hall's very end: from -14 to -50 they run
            // from -17 to -47.
            for (float z = h.z0 - JOINT_EVERY; z > h.z1 + 0.5f; z -= JOINT_EVERY) {
                p.box({face, 1.5f, z}, {0.04f, WALL_TOP - 0.2f, 0.08f}, JOINT);
            }
            p.box({face, 1.0f, zc}, {0.04f, 0.06f, len}, JOINT);
            p.box({face, 2.0f, zc}, {0.04f, 0.06f, len}, JOINT);
            // Each icicle costs one draw, 28 a side in a 36 m hall, so the spacing and the hall
            // lengths also shift the random numbers used later.
            for (float z = h.z0 - ICICLE_EVERY * 0.5f; z > h.z1; z -= ICICLE_EVERY) {
                const float l = draw(rng, 0.4, 0.9);
                // The lower radius is 0, so the tip points down and the root stays at the wall's
                // top: a length of 0.4 spans y 2.6 to 3.0.
                g.cyl({side * (WALL_X - 0.45f), WALL_TOP - l, z}, 0.0f, 0.09f, l, FROST, 5);
            }
            // A banner in the middle of each wall.
            p.box({side * (WALL_X - 0.43f), 1.9f, zc}, {0.03f, 1.6f, 1.1f}, BANNER);
            // Set 2 cm further into the hall than the banner, which itself stands in front of the
            // joints, so each layer covers the one behind.
            p.box({side * (WALL_X - 0.45f), 2.0f, zc}, {0.03f, 0.5f, 0.5f}, EMBLEM);
        }
    }
}

void LevelIce::_pillar_art(Props& p) const {
    for (float o : {0.0f, -LAP}) {
        for (int row = 0; row < 4; ++row) {
            // Repeats PILLAR_Z and the pillar places of level_ice.cpp; a pillar moved there has to
            // move here as well.
            const float z = o - 20.0f - 8.0f * static_cast<float>(row);
            const bool full = row % 2 == 0;
            // Both branches must have the same type, so the row of two is padded with 99, which
            // the check below skips.
            for (float x : full ? std::array<float, 3>{-5.2f, 0.0f, 5.2f} : std::array<float, 3>{-2.6f, 2.6f, 99.0f}) {
                if (x > 50.0f) continue;
                p.box({x, 0.15f, z}, {1.6f, 0.3f, 1.6f}, FROST);
                p.box({x, WALL_TOP - 0.15f, z}, {1.6f, 0.3f, 1.6f}, FROST);
            }
        }
    }
}

void LevelIce::_bridge_art(Props& g) const {
    for (float o : {0.0f, -LAP}) {
        // Half of the bridge widths _lap() lays, 5.0 and then 4.2. The lines run 0.1 m inside the
        // edge, at 2.4 and 2.0.
        const float half = (o == 0.0f ? 5.0f : 4.2f) * 0.5f;
        for (float side : SIDES_BOTH) {
            g.box({side * (half - 0.1f), 0.015f, o - 115.0f}, {0.12f, 0.03f, 22.0f}, WHITE);
        }
    }
}

void LevelIce::_finish_art(Props& p) const {
    pave(p, -246.0f, -264.0f, 3.0f, 10.0f, STONE_TILES);
    const std::array<float, 3> heights = {4.5f, 3.5f, 2.5f};
    for (float side : SIDES_BOTH) {
        for (size_t k = 0; k < heights.size(); ++k) {
            p.crystal({side * (6.2f + 0.9f * static_cast<float>(k)), 3.0f, FINISH_Z + 0.8f * static_cast<float>(k) - 0.8f},
                      heights[k], CRYSTAL);
        }
    }
    for (int k = 0; k < 5; ++k) {
        const glm::vec4 c = k % 2 == 0 ? BANNER : WHITE;
        // Five tiles 2 m wide, centred from -4 to 4, fill the platform's 10 m exactly.
        const float x = -4.0f + 2.0f * static_cast<float>(k);
        p.box({x, 7.5f, FINISH_Z}, {2.0f, 0.8f, 0.3f}, c);
        // The lower band spans y 3.00 to 3.04, just above the platform's top.
        p.box({x, 3.02f, FINISH_Z}, {2.0f, 0.04f, 0.6f}, c);
    }
    // The band's posts stand outside the platform's walls.
    for (float side : SIDES_BOTH) p.box({side * 5.6f, 5.5f, FINISH_Z}, {0.3f, 5.0f, 0.3f}, JOINT);
}

void LevelIce::_hills(Props& p) {
    Random* rng = context().rng;
    for (int i = 0; i < HILL_PAIRS; ++i) {
        // The pairs run from z 2 down to -245.5, along nearly the whole course.
        const float z = 2.0f - 16.5f * static_cast<float>(i);
        for (float side : SIDES_BOTH) {
            // The centre is at least 16 m out and the radius at most 7, so a hill stays 9 m or
            // more from the middle, clear of the walls' outer faces at 7.8.
            const float x = side * (HILL_X + draw(rng, 0.0, 8.0));
            const float r = draw(rng, 4.0, 7.0);
            const float h = draw(rng, 3.0, 8.0);
            const glm::vec3 base{x, -14.0f, z + draw(rng, -4.0, 4.0)};
            // The base stands on the ground at -14, so adding 14 makes `h` the height above the
            // halls' floor.
            p.hill(base, r, 14.0f + h, HILL);
            const glm::vec3 top = base + glm::vec3(0.0f, 14.0f + h, 0.0f);
            for (int c = 0; c < 3; ++c) {
                // 2.1 rad is about a third of a turn. The jitter stays under half of that, so the
                // three crystals remain apart.
                const float a = 2.1f * static_cast<float>(c) + draw(rng, 0.0, 1.0);
                p.crystal(top + glm::vec3(std::cos(a) * 1.4f, 0.0f, std::sin(a) * 1.4f), draw(rng, 1.2, 2.6), CRYSTAL,
                          {draw(rng, -0.3, 0.3), 0.0f, draw(rng, -0.3, 0.3)});
            }
            // Skulls top every third pair. This branch draws no random numbers, so changing it
            // leaves the other hills as they are.
            if (i % 3 == 0) {
                p.sphere(top + glm::vec3(0.0f, 0.5f, 0.0f), 0.5f, BONE);
                p.box(top + glm::vec3(0.0f, 0.1f, 0.3f), {0.5f, 0.25f, 0.3f}, BONE);
            }
        }
    }
}

void LevelIce::_torches(Props& p, Props& g) const {
    for (float o : {0.0f, -LAP}) {
        // Half a metre inside either end of each lap's pillar hall.
        for (float z : {o - 14.5f, o - 49.5f}) {
            for (float side : SIDES_BOTH) {
                const float x = side * (WALL_X - 0.55f);
                p.box({x, 1.9f, z}, {0.12f, 0.5f, 0.12f}, WOOD);
                g.sphere({x, 2.3f, z}, 0.16f, FLAME, 6, 4, {1.0f, 1.6f, 1.0f});
            }
        }
    }
}

void LevelIce::_mammoth(Props& p) {
    Random* rng = context().rng;
    const glm::vec3 base{-20.0f, -14.0f, -92.0f};
    // Puts the hill's top at y 0 to 1, about level with the halls' floor, so the mammoth can be
    // seen from the course.
    const float h = 14.0f + draw(rng, 0.0, 1.0);
    p.hill(base, 7.5f, h, HILL);
    const glm::vec3 top = base + glm::vec3(0.0f, h, 0.0f);
    p.sphere(top + glm::vec3(0.0f, 2.2f, 0.0f), 1.6f, FUR, 8, 5, {1.3f, 1.0f, 0.9f});
    p.sphere(top + glm::vec3(2.0f, 2.6f, 0.0f), 0.9f, FUR);
    for (float dz : {-0.8f, 0.8f}) {
        for (float dx : {-1.1f, 1.1f}) p.cyl(top + glm::vec3(dx, 0.0f, dz), 0.35f, 0.35f, 1.2f, FUR, 6);
        // The turn of -1.2 rad about z tips the tusks towards +x, the side of the head and of the
        // course.
        p.cyl(top + glm::vec3(2.6f, 2.2f, dz * 0.4f), 0.08f, 0.02f, 1.2f, TUSK, 5, {0.0f, 0.0f, -1.2f});
    }
    // The ice block around it, see-through.
    if (!context().decor_off) {
        // This block goes straight to the level and not through a prop set, so it needs its own
        // decor check. No draw depends on it.
        deco(top + glm::vec3(0.4f, 2.1f, 0.0f), {6.2f, 4.2f, 3.8f}, glow(C_ICE, 0.35f));
    }
}
