// The hot cannonball's scenery: sand patches and pebbles on the island, the barrels with their
// hoops, the rail of planks, posts and rope, sand mounds in the sea crowned with the world's
// pieces, and the world's decor round it. Nothing here collides; every draw of the level's own
// generator is made whether or not the decor is drawn.
#include <cmath>

#include "engine/core/random.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/potato/level_potato.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::TAU;

constexpr int PATCHES = 12;
constexpr int MOUNDS = 8;
constexpr int PEBBLES = 10;
constexpr int FAR_PIECES = 12;
constexpr glm::vec4 HOOP{0.2f, 0.18f, 0.17f, 1.0f};
constexpr glm::vec4 ROPE{0.85f, 0.75f, 0.55f, 1.0f};
constexpr glm::vec4 PEBBLE{0.62f, 0.6f, 0.58f, 1.0f};

float draw(Random& rng, double a, double b) { return static_cast<float>(rng.randf_range(a, b)); }

}  // namespace

// The order of these calls fixes the layout for a given seed: the patches draw from the generator
// first, the barrels and the fence draw nothing, and the sea decor goes on from where the patches
// stopped.
void LevelPotato::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _island_decor(p);
        _barrel_decor(p);
        _fence_decor(p);
        _sea_decor(p, glow);
    });
}

void LevelPotato::_island_decor(Props& p) {
    Random& g = rng;
    for (int k = 0; k < PATCHES; ++k) {
        // Angle, distance and radius are drawn in separate statements because C++ does not fix the
        // order in which a call's arguments are evaluated. The 12 patches sit 30 degrees apart and
        // shift by at most about 11.5 degrees, so neighbours never swap places.
        const float a = TAU * static_cast<float>(k) / PATCHES + draw(g, -0.2, 0.2);
        const float d = R - draw(g, 2.0, 4.5);
        const float r = draw(g, 1.2, 2.4);
        p.cyl({std::sin(a) * d, 0.0f, std::cos(a) * d}, r, r * 0.92f, 0.03f, C_SAND2, 12);
    }
}

void LevelPotato::_barrel_decor(Props& p) const {
    for (const Obstacle& b : barrels) {
        p.cyl(b.pos, BARREL_R * 0.95f, BARREL_R * 0.95f, BARREL_H, C_WOOD, 12);
        // The hoops take the full barrel radius and the body 0.95 of it, so the hoops stand proud
        // of the wood instead of sharing its surface.
        for (float y : {0.25f, 1.1f}) p.cyl(b.pos + glm::vec3(0.0f, y - 0.05f, 0.0f), BARREL_R, BARREL_R, 0.1f, HOOP, 12);
        p.cyl(b.pos + glm::vec3(0.0f, BARREL_H, 0.0f), BARREL_R * 0.8f, BARREL_R * 0.8f, 0.02f, darkened(C_WOOD, 0.2f), 12);
    }
}

void LevelPotato::_fence_decor(Props& p) const {
    // At R = 20 a plank is about 4.49 long, while planks laid round the circle of 19.75 need about
    // 4.45 to meet, so their ends overlap a little.
    const float len = TAU * R / static_cast<float>(FENCE_BOXES);
    const float step = TAU / static_cast<float>(FENCE_BOXES);
    auto post_at = [&](int k) {
        const float a = step * (static_cast<float>(k) + 0.5f);
        return glm::vec3(std::sin(a) * (R - 0.25f), 0.0f, std::cos(a) * (R - 0.25f));
    };
    for (int k = 0; k < FENCE_BOXES; ++k) {
        const float a = step * static_cast<float>(k);
        const glm::vec3 at{std::sin(a) * (R - 0.25f), 0.55f, std::cos(a) * (R - 0.25f)};
        p.box(at, {len, 0.22f, 0.12f}, lightened(C_SAND, 0.15f), {0.0f, a, 0.0f});
        const glm::vec3 post = post_at(k);
        p.cyl(post, 0.11f, 0.09f, 1.45f, C_WOOD, 6);
        // For the last k this is post 28, a whole turn past post 0, so the rope closes the ring
        // without wrapping the index.
        const glm::vec3 next = post_at(k + 1);
        p.segment(post + glm::vec3(0.0f, 1.35f, 0.0f), next + glm::vec3(0.0f, 1.35f, 0.0f), 0.035f, ROPE);
    }
}

void LevelPotato::_sea_decor(Props& p, Props& glow) {
    for (int k = 0; k < MOUNDS; ++k) {
        const float a = TAU * static_cast<float>(k) / MOUNDS + 0.4f;
        const glm::vec3 at{std::sin(a) * (R + 3.5f), -1.4f, std::cos(a) * (R + 3.5f)};
        p.cyl(at, 2.4f, 1.9f, 0.9f, C_SAND, 14);
        Themes::_piece(p, glow, v, at + glm::vec3(0.0f, 0.9f, 0.0f), rng, k);
    }
    // The pebbles lie on the island but are drawn after the mounds; moving them to _island_decor
    // would change everything drawn from there on.
    for (int k = 0; k < PEBBLES; ++k) {
        const float a = draw(rng, 0.0, TAU);
        const float d = draw(rng, 3.0, R - 2.0);
        const float s = draw(rng, 0.15, 0.35);
        p.sphere({std::sin(a) * d, 0.02f, std::cos(a) * d}, s, PEBBLE, 6, 4, {1.0f, 0.55f, 1.0f});
    }
    Themes::scatter(p, glow, v, R + 10.0f, R + 10.0f, rng, FAR_PIECES, 0.5f, 6.0f, -1.4f);
}
