// The scenery of the forest glade: the island's lawn, rings, grass and flowers, its rock bands
// and foam, the trees' crowns (the lowest as wide as the shelter), mushrooms on the shore, lily
// pads and ripples on the lake, a cliff with a waterfall, wooded hills, a deer and fireflies.
// Nothing here collides; every draw is made even when the decor is switched off.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/snow.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/forest/level_forest.h"

namespace {

using dressing::at_bearing;
using dressing::rnd;
using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;
using prop_kit::TAU;

constexpr glm::vec4 SAND{0.9f, 0.8f, 0.56f, 1.0f};
constexpr glm::vec4 LAWN{0.42f, 0.7f, 0.32f, 1.0f};
constexpr glm::vec4 PATH{0.55f, 0.4f, 0.25f, 1.0f};
constexpr glm::vec4 MOSS{0.5f, 0.78f, 0.36f, 1.0f};
constexpr glm::vec4 GRASS{0.3f, 0.58f, 0.24f, 1.0f};
constexpr glm::vec4 ROCK{0.5f, 0.46f, 0.42f, 1.0f};
constexpr glm::vec4 FOAM{0.92f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 BARK{0.42f, 0.28f, 0.16f, 1.0f};
constexpr std::array<glm::vec4, 3> LEAVES = {{
    {0.2f, 0.5f, 0.22f, 1.0f},
    {0.26f, 0.6f, 0.26f, 1.0f},
    {0.34f, 0.68f, 0.3f, 1.0f},
}};
constexpr std::array<glm::vec4, 3> FLOWERS = {{
    {1.0f, 0.92f, 0.3f, 1.0f},
    {0.95f, 0.45f, 0.7f, 1.0f},
    {0.65f, 0.55f, 1.0f, 1.0f},
}};
constexpr std::array<glm::vec4, 2> CAPS = {{{0.9f, 0.22f, 0.2f, 1.0f}, {0.95f, 0.58f, 0.18f, 1.0f}}};
constexpr glm::vec4 PAD{0.3f, 0.62f, 0.3f, 1.0f};
constexpr glm::vec4 LOTUS{1.0f, 0.6f, 0.8f, 1.0f};
constexpr glm::vec4 RIPPLE{0.55f, 0.85f, 0.95f, 1.0f};
constexpr glm::vec4 CLIFF{0.55f, 0.5f, 0.44f, 1.0f};
constexpr glm::vec4 FALLS{0.7f, 0.9f, 1.0f, 1.0f};
constexpr glm::vec4 HILL{0.3f, 0.55f, 0.28f, 1.0f};
constexpr glm::vec4 DEER{0.62f, 0.42f, 0.24f, 1.0f};
constexpr glm::vec4 FIREFLY{1.0f, 0.92f, 0.35f, 1.0f};

constexpr float LAKE_Y = ArenaParts::SEA_TOP;
constexpr int GRASS_PATCHES = 12;
constexpr int FLOWER_COUNT = 18;
constexpr int BANDS = 4;
constexpr int MUSHROOMS = 8;
constexpr int PADS = 10;
constexpr int RIPPLES = 20;
constexpr int RIPPLE_BITS = 10;
constexpr int HILLS = 6;
constexpr int CLIFF_STEPS = 3;
constexpr float CLIFF_STEP = 3.5f;
constexpr int FIREFLIES = 50;
// The fireflies hang low over the island, not high over the camera.
constexpr glm::vec3 FIREFLY_OFFSET{0.0f, -8.0f, -9.0f};

}  // namespace

void LevelForest::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _island_decor(p);
        _tree_decor(p);
        _lake_decor(p, glow);
        _far_decor(p, glow);
    });
    if (!context().decor_off) {
        if (Snow* flies = snow(FIREFLY, FIREFLIES, 0.09f, -0.25f)) flies->set_offset(FIREFLY_OFFSET);
    }
}

void LevelForest::_island_decor(Props& p) {
    Random* rng = context().rng;
    // Sandy rim, lawn, a brown ring and the green centre, each a little above the one under it.
    p.cyl({0.0f, 0.0f, 0.0f}, R, R, 0.02f, SAND, 32);
    p.cyl({0.0f, 0.0f, 0.0f}, R - 0.8f, R - 0.8f, 0.03f, LAWN, 32);
    p.cyl({0.0f, 0.0f, 0.0f}, 3.6f, 3.6f, 0.04f, PATH, 24);
    p.cyl({0.0f, 0.0f, 0.0f}, 2.4f, 2.4f, 0.05f, MOSS, 20);
    for (int i = 0; i < GRASS_PATCHES; ++i) {
        const float b = rnd(rng, 0.0, TAU);
        const float d = rnd(rng, 4.0, 8.6);
        const float r = rnd(rng, 0.4, 0.9);
        p.cyl(at_bearing(b, d, 0.0f), r, r * 0.8f, 0.06f, GRASS, 8);
    }
    for (int i = 0; i < FLOWER_COUNT; ++i) {
        const float b = rnd(rng, 0.0, TAU);
        const float d = rnd(rng, 1.0, 8.8);
        const glm::vec3 at = at_bearing(b, d, 0.0f);
        p.cyl(at, 0.025f, 0.025f, 0.28f, GRASS, 4);
        p.sphere(at + glm::vec3(0.0f, 0.3f, 0.0f), 0.09f, FLOWERS[static_cast<size_t>(i) % FLOWERS.size()], 6, 4);
    }
    // The cliff: rock bands stepping in from the island's foot down to the water, then foam.
    for (int k = 0; k < BANDS; ++k) {
        const float top = -1.0f - 1.25f * static_cast<float>(k);
        const float r_top = 9.1f - 0.45f * static_cast<float>(k);
        p.cyl({0.0f, top - 1.25f, 0.0f}, r_top - 0.4f, r_top, 1.25f, k % 2 == 0 ? ROCK : darkened(ROCK, 0.12f), 24);
    }
    p.cyl({0.0f, LAKE_Y - 0.05f, 0.0f}, 7.9f, 7.5f, 0.12f, FOAM, 24);
    for (int i = 0; i < MUSHROOMS; ++i) {
        const float b = TAU * static_cast<float>(i) / MUSHROOMS + 0.2f + rnd(rng, -0.15, 0.15);
        p.mushroom(at_bearing(b, R - 0.6f, 0.0f), rnd(rng, 0.55, 0.85), CAPS[static_cast<size_t>(i) % CAPS.size()]);
    }
}

void LevelForest::_tree_decor(Props& p) const {
    for (const glm::vec3& t : trees) {
        p.cyl(t, TRUNK_R + 0.04f, TRUNK_R - 0.06f, TRUNK_H + 1.4f, BARK, 10);
        // The lowest crown is as wide as the shelter: under it the hawk takes nobody.
        p.sphere(t + glm::vec3(0.0f, 3.5f, 0.0f), CANOPY, LEAVES[0], 14, 7, {1.0f, 0.5f, 1.0f});
        p.sphere(t + glm::vec3(0.0f, 4.4f, 0.0f), 1.45f, LEAVES[1], 12, 6, {1.0f, 0.55f, 1.0f});
        p.sphere(t + glm::vec3(0.0f, 5.2f, 0.0f), 0.95f, LEAVES[2], 10, 6, {1.0f, 0.7f, 1.0f});
    }
}

void LevelForest::_lake_decor(Props& p, Props& glow) {
    Random* rng = context().rng;
    for (int i = 0; i < PADS; ++i) {
        const glm::vec3 at = at_bearing(rnd(rng, 0.0, TAU), rnd(rng, 11.0, 19.0), LAKE_Y);
        const float r = rnd(rng, 0.6, 1.0);
        p.cyl(at, r, r, 0.04f, PAD, 10);
        if (i % 3 == 0) p.sphere(at + glm::vec3(0.2f, 0.12f, 0.1f), 0.2f, LOTUS, 6, 4, {1.0f, 0.7f, 1.0f});
    }
    for (int i = 0; i < RIPPLES; ++i) {
        const glm::vec3 c = at_bearing(rnd(rng, 0.0, TAU), rnd(rng, 10.0, 26.0), LAKE_Y + 0.02f);
        const float r = rnd(rng, 0.5, 1.3);
        for (int k = 0; k < RIPPLE_BITS; ++k) {
            const float a = TAU * static_cast<float>(k) / RIPPLE_BITS;
            glow.box(c + glm::vec3(std::sin(a) * r, 0.0f, std::cos(a) * r), {r * 0.55f, 0.02f, 0.06f}, RIPPLE,
                     {0.0f, a, 0.0f});
        }
    }
}

void LevelForest::_far_decor(Props& p, Props& glow) {
    Random* rng = context().rng;
    // A broad stepped cliff toward -z with a glowing waterfall down its front and two pines on top.
    const glm::vec3 cliff{-4.0f, LAKE_Y, -34.0f};
    for (int k = 0; k < CLIFF_STEPS; ++k) {
        const float f = static_cast<float>(k);
        p.box(cliff + glm::vec3(0.6f * f, CLIFF_STEP * (f + 0.5f), -1.6f * f),
              {26.0f - 5.0f * f, CLIFF_STEP, 10.0f - 2.0f * f}, k % 2 == 0 ? CLIFF : lightened(CLIFF, 0.08f));
        glow.box({cliff.x, LAKE_Y + CLIFF_STEP * (f + 0.5f), cliff.z - 1.6f * f + 5.0f - f + 0.06f},
                 {2.2f, CLIFF_STEP, 0.12f}, FALLS);
    }
    const float top = LAKE_Y + CLIFF_STEP * CLIFF_STEPS;
    p.pine({cliff.x - 4.0f, top, cliff.z - 4.0f}, 6.0f);
    p.pine({cliff.x + 4.5f, top, cliff.z - 5.0f}, 5.0f);
    p.cyl({cliff.x, LAKE_Y - 0.04f, cliff.z + 6.2f}, 2.4f, 2.0f, 0.14f, FOAM, 12);
    // Wooded hills round the lake, each with a pine and a round tree.
    for (int i = 0; i < HILLS; ++i) {
        const float b = TAU * static_cast<float>(i) / HILLS + 0.5f + rnd(rng, -0.2, 0.2);
        const glm::vec3 at = at_bearing(b, 25.0f + rnd(rng, -2.0, 2.0), LAKE_Y);
        const float r = rnd(rng, 5.0, 7.0);
        const float h = rnd(rng, 2.0, 4.0);
        p.hill(at, r, h, HILL);
        const glm::vec3 crest = at + glm::vec3(0.0f, h, 0.0f);
        p.pine(crest + glm::vec3(-0.8f, 0.0f, 0.4f), rnd(rng, 4.5, 6.5), LEAVES[0], BARK);
        p.tree(crest + glm::vec3(1.0f, 0.0f, -0.5f), rnd(rng, 3.5, 5.0), LEAVES[2], BARK);
    }
    // A deer on a grassy bank across the water.
    const float b = rnd(rng, 1.0, 1.6);
    const glm::vec3 bank = at_bearing(b, 24.0f, LAKE_Y);
    p.hill(bank, 3.2f, 0.8f, HILL);
    p.reindeer(bank + glm::vec3(0.0f, 0.8f, 0.0f), 0.8f, b + PI, DEER);
}
