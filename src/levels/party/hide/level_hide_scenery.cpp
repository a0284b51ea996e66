// Hide-and-seek's scenery: leafy bushes with berries, rocks, boulders along the walls, the
// wooden cage, the den with its eggs, the world's pieces and ground round the meadow. Nothing
// here collides; every draw is made whether or not the decor is drawn.
#include <cmath>

#include "engine/core/random.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/hide/level_hide.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::TAU;

constexpr glm::vec4 BERRY{0.85f, 0.12f, 0.15f, 1.0f};
constexpr glm::vec4 STRAW{0.86f, 0.74f, 0.42f, 1.0f};
constexpr glm::vec4 EGG{0.97f, 0.94f, 0.85f, 1.0f};
constexpr glm::vec4 BAR{0.5f, 0.33f, 0.2f, 1.0f};
constexpr int BOULDERS = 20;
constexpr int CAGE_BARS = 7;
constexpr float LEAF_R = 0.75f;

}  // namespace

void LevelHide::_scenery() {
    // Each part adds to the same batch p; the second batch, glow, is passed on to Themes::scatter
    // alone.
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _bush_decor(p);
        _rock_decor(p);
        _border_decor(p);
        _cage_decor(p);
        _den_decor(p);
        Themes::scatter(p, glow, v, 21.0f, 21.0f, rng, 28, 2.0f, 8.0f, -0.2f);
        Themes::ground(p, v, HALF, HALF, -0.2f);
    });
}

void LevelHide::_bush_decor(Props& p) {
    Random& shared = *context().rng;
    const glm::vec4 light = lightened(C_BUSH, 0.12f);
    for (const glm::vec3& b : bushes) {
        // Six leaf balls stand 60 degrees apart on a ring of 0.7, so neighbours are 0.7 apart.
        // With a radius of 0.75 they overlap deeply and leave no gap; the two greens alternate.
        for (int k = 0; k < 6; ++k) {
            const float a = TAU * static_cast<float>(k) / 6.0f;
            p.sphere(b + glm::vec3(std::sin(a) * 0.7f, 0.55f, std::cos(a) * 0.7f), LEAF_R, k % 2 == 0 ? C_BUSH : light,
                     8, 5);
        }
        p.sphere(b + glm::vec3(0.0f, 1.05f, 0.0f), LEAF_R, light, 8, 5);
        for (int k = 0; k < 3; ++k) {
            // Each berry takes two draws, angle then height, so a bush uses six. The generator is
            // the shared one, so changing that number or order shifts what later users of it
            // receive.
            const float a = static_cast<float>(shared.randf_range(0.0, TAU));
            const float y = static_cast<float>(shared.randf_range(0.5, 1.3));
            p.sphere(b + glm::vec3(std::sin(a) * 1.2f, y, std::cos(a) * 1.2f), 0.11f, BERRY, 6, 4);
        }
    }
}

void LevelHide::_rock_decor(Props& p) const {
    for (const HideRock& r : rocks) {
        // A lumpy boulder over its round body, its cap reaching the body's 2.2 m.
        const float cap = r.radius * 0.78f;
        // The cap is a ball squashed to 0.6 of its height and centred on top of the body, so its
        // upper half is taken off the body. A radius of 1 gives a cap of 0.78, an upper half of
        // 0.468 and a body of 1.732, together 2.2.
        const float body_h = ROCK_H - cap * 0.6f;
        p.cyl(r.pos, r.radius, cap, body_h, C_ROCK, 7);
        p.sphere(r.pos + glm::vec3(0.0f, body_h, 0.0f), cap, lightened(C_ROCK, 0.08f), 7, 4, {1.0f, 0.6f, 1.0f});
        p.sphere(r.pos + glm::vec3(r.radius * 0.7f, 0.35f, r.radius * 0.45f), r.radius * 0.45f, darkened(C_ROCK, 0.08f), 6,
                 4, {1.0f, 0.8f, 1.0f});
    }
}

void LevelHide::_border_decor(Props& p) const {
    const float edge = HALF + 0.5f;
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < BOULDERS; ++k) {
            // The half step puts each boulder in the middle of its share of the side, so the first
            // stands HALF / 20 in from the corner and two sides do not stack boulders there.
            const float u = -HALF + (2.0f * HALF) * (static_cast<float>(k) + 0.5f) / BOULDERS;
            // Sides 0 and 1 run along x at the two z edges, sides 2 and 3 along z at the two x
            // edges.
            const glm::vec3 at = side < 2 ? glm::vec3(u, 0.2f, side == 0 ? -edge : edge)
                                          : glm::vec3(side == 2 ? -edge : edge, 0.2f, u);
            // Sizes vary by arithmetic and use no random draw. On side 0 they run 0.5, 0.74, 0.66,
            // 0.58 and then repeat.
            const float s = 0.5f + 0.08f * static_cast<float>((k * 7 + side * 3) % 4);
            const glm::vec4 c = (k + side) % 3 == 0 ? darkened(C_ROCK, 0.1f) : C_ROCK;
            p.sphere(at, s, c, 7, 4, {1.25f, 0.8f, 1.1f});
        }
    }
}

void LevelHide::_cage_decor(Props& p) const {
    const float lo = CAGE.x - 2.2f, hi = CAGE.x + 2.2f;
    for (int k = 0; k < CAGE_BARS; ++k) {
        // Dividing by one less than the bar count puts a bar on both ends: 7 bars leave 6 gaps of
        // about 0.73 over the 4.4 width.
        const float u = lo + (hi - lo) * static_cast<float>(k) / (CAGE_BARS - 1);
        const float w = CAGE.z - 2.2f + 4.4f * static_cast<float>(k) / (CAGE_BARS - 1);
        // The literal 11.8 and 16.2 are 14 ∓ 2.2, so the four rows meet at the corners only with
        // CAGE at 14 on both x and z. Move them together with it.
        for (const glm::vec3 foot : {glm::vec3(u, 0.0f, 11.8f), glm::vec3(u, 0.0f, 16.2f), glm::vec3(11.8f, 0.0f, w),
                                     glm::vec3(16.2f, 0.0f, w)}) {
            p.cyl(foot, 0.1f, 0.1f, 3.0f, BAR, 6);
        }
    }
    p.box({CAGE.x, 3.15f, CAGE.z}, {4.8f, 0.3f, 4.8f}, darkened(BAR, 0.15f));
}

void LevelHide::_den_decor(Props& p) const {
    p.cyl(DEN, 2.0f, 2.0f, 0.06f, STRAW, 18);
    p.cyl(DEN, 2.1f, 1.9f, 0.16f, darkened(STRAW, 0.2f), 18, glm::vec3(0.0f), false);
    for (int k = 0; k < 4; ++k) {
        // Four eggs stand a quarter turn apart, 1.3 from the middle, well inside the straw's
        // radius of 2.0.
        const float a = TAU * static_cast<float>(k) / 4.0f + 0.4f;
        p.sphere(DEN + glm::vec3(std::sin(a) * 1.3f, 0.3f, std::cos(a) * 1.3f), 0.25f, EGG, 8, 5, {1.0f, 1.3f, 1.0f});
    }
}
