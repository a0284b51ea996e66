// The scenery of the jelly final: candy poles with gold balls, wafer rims and ropes round the
// floors, sprinkles, clouds, gummy bears, lollipops and cupcakes on the ground, and spinning
// donuts. Nothing here collides; every draw is made even when the decor is switched off.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/party/final/level_final.h"

namespace {

using dressing::at_bearing;
using dressing::rnd;
using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;
using prop_kit::TAU;

constexpr glm::vec4 RED{0.92f, 0.2f, 0.25f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.25f, 1.0f};
constexpr glm::vec4 WAFER{0.93f, 0.76f, 0.48f, 1.0f};
constexpr glm::vec4 PINK_CLOUD{1.0f, 0.82f, 0.9f, 1.0f};
constexpr std::array<glm::vec4, 6> SPRINKLES = {{
    {1.0f, 0.35f, 0.45f, 1.0f}, {0.4f, 0.75f, 1.0f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f},
    {0.5f, 0.9f, 0.45f, 1.0f}, {0.85f, 0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
}};
constexpr std::array<glm::vec4, 4> GUMMIES = {{
    {1.0f, 0.3f, 0.35f, 0.95f}, {0.3f, 0.85f, 0.4f, 0.95f}, {1.0f, 0.75f, 0.2f, 0.95f}, {0.45f, 0.55f, 1.0f, 0.95f},
}};

// Must equal the height build() gives the ground box, or the sweets float or sink.
constexpr float GROUND_TOP = -10.0f;
// The outermost tile centre at 6.25 plus half a tile, 1.15.
constexpr float HALF = 7.4f;         // half the side of a floor
constexpr float POLE = 9.2f;         // the poles stand at (±POLE, ±POLE)
constexpr float POLE_TOP = 15.0f;
constexpr int SPRINKLE_COUNT = 260;
constexpr int CLOUDS = 10;
constexpr int DONUTS = 3;

}  // namespace

// Poles, rims and ground sweets share one batch, committed once to the level. The donuts come
// after it because each spins and needs a batch of its own. Sprinkles, clouds and donuts draw in
// turn from the same generator, so a change to the number or order of draws shifts whatever is
// drawn later.
void LevelFinal::_scenery() {
    Props p = props();
    _poles_and_rims(p);
    _ground_sweets(p);
    p.commit(*this);
    _donuts();
}

void LevelFinal::_poles_and_rims(Props& p) const {
    constexpr float BAND = 1.0f;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            const glm::vec3 foot{sx * POLE, GROUND_TOP, sz * POLE};
            const float h = POLE_TOP - GROUND_TOP;
            // 25 m of pole gives 25 bands. The cast drops a fraction, so a height that isn't a
            // multiple of BAND would leave a gap under the ball.
            const int bands = static_cast<int>(h / BAND);
            for (int k = 0; k < bands; ++k) {
                p.cyl(foot + glm::vec3(0.0f, BAND * static_cast<float>(k), 0.0f), 0.35f, 0.35f, BAND,
                      k % 2 == 0 ? RED : WHITE, 10);
            }
            // The centre sits 0.5 above the pole's top with a radius of 0.6, so the ball overlaps
            // the pole by 0.1 and shows no gap.
            p.sphere(foot + glm::vec3(0.0f, h + 0.5f, 0.0f), 0.6f, GOLD, 10, 6);
            // Ropes from each floor's corner to the pole.
            for (float y : LAYER_Y) p.segment({sx * HALF, y - 0.1f, sz * HALF}, {sx * POLE, y + 0.6f, sz * POLE}, 0.05f, WHITE);
        }
    }
    // Wafer rims with ribs along the four edges of each floor, just below the tiles' tops.
    for (float y : LAYER_Y) {
        for (float side : {-1.0f, 1.0f}) {
            // 7.55, the middle of a rim 0.3 wide, so its inner face lies flush with the floor's
            // edge at 7.4.
            const float e = side * (HALF + 0.15f);
            // The extra 0.6 takes each rim to 7.7 on both ends, the outer face of the rims it
            // meets, which closes the corners.
            p.box({e, y - 0.3f, 0.0f}, {0.3f, 0.3f, 2.0f * HALF + 0.6f}, WAFER);
            p.box({0.0f, y - 0.3f, e}, {2.0f * HALF + 0.6f, 0.3f, 0.3f}, WAFER);
            // Starts at -7.4 and steps by 1, so the fifteenth and last rib stands at 6.6.
            for (float t = -HALF; t <= HALF + 0.01f; t += 1.0f) {
                // The rib spans 7.69 to 7.73 while the rim ends at 7.7: it is sunk by 0.01 and
                // stands out by 0.03, which keeps the two faces from coinciding.
                p.box({e + side * 0.16f, y - 0.3f, t}, {0.04f, 0.3f, 0.08f}, darkened(WAFER, 0.2f));
                p.box({t, y - 0.3f, e + side * 0.16f}, {0.08f, 0.3f, 0.04f}, darkened(WAFER, 0.2f));
            }
        }
    }
}

void LevelFinal::_ground_sweets(Props& p) {
    Random* rng = context().rng;
    for (int i = 0; i < SPRINKLE_COUNT; ++i) {
        // The three draws are separate statements to fix their order; as arguments of one call
        // they could be evaluated in any order.
        const float b = rnd(rng, 0.0f, TAU);
        const float d = rnd(rng, 3.0f, 30.0f);
        // Half a turn is enough, since a box looks the same after turning by PI.
        const float yaw = rnd(rng, 0.0f, PI);
        p.box(at_bearing(b, d, GROUND_TOP + 0.06f), {0.5f, 0.12f, 0.14f}, SPRINKLES[static_cast<size_t>(i) % 6],
              {0.0f, yaw, 0.0f});
    }
    dressing::cloud_ring(p, rng,
                         {.count = CLOUDS, .jitter = 0.25f, .near = 32.0f, .far = 45.0f, .low = 4.0f, .high = 18.0f,
                          .even = PINK_CLOUD, .odd = WHITE});
    for (int i = 0; i < 4; ++i) {
        // Bears stand at 45, 135, 225 and 315 degrees. Adding PI / 4 puts the lollipops midway
        // between them, and PI / 8 puts the cupcakes between bear and lollipop.
        const float b = TAU * static_cast<float>(i) / 4.0f + PI / 4.0f;
        p.jelly(at_bearing(b, 18.0f, GROUND_TOP), GUMMIES[static_cast<size_t>(i)], 2.2f, b + PI);
        p.lollipop(at_bearing(b + PI / 4.0f, 20.0f, GROUND_TOP), 9.0f, SPRINKLES[static_cast<size_t>(i)], WHITE);
        // i + 2 reaches 5, the last of the six sprinkle colours, so a longer loop would read past
        // the palette.
        p.cupcake(at_bearing(b + PI / 8.0f, 22.0f, GROUND_TOP), 2.0f, lightened(SPRINKLES[static_cast<size_t>(i + 2)], 0.3f));
    }
}

void LevelFinal::_donuts() {
    constexpr std::array<glm::vec4, 3> GLAZE = {{
        {1.0f, 0.5f, 0.7f, 1.0f}, {0.55f, 0.35f, 0.2f, 1.0f}, {0.95f, 0.95f, 1.0f, 1.0f},
    }};
    Random* rng = context().rng;
    for (int i = 0; i < DONUTS; ++i) {
        // Even spacing is about 2.09 rad and the jitter at most 0.3 either way, so two donuts stay
        // at least about 1.49 rad apart.
        const float b = TAU * static_cast<float>(i) / DONUTS + rnd(rng, -0.3f, 0.3f);
        Anim* a = anim(at_bearing(b, 13.0f, LAYER_Y[0] + 3.0f), {0.0f, 0.8f, 0.0f}, 0.6f, 1.0f);
        // A fresh batch for each donut, built round the local origin and committed to its own
        // Anim, so that it turns about its centre.
        Props p = props();
        // GLAZE has one colour per donut; raising DONUTS needs more entries here.
        p.donut(glm::vec3(0.0f), 1.4f, GLAZE[static_cast<size_t>(i)], {PI * 0.5f, 0.0f, 0.0f});
        p.commit(*a);
    }
}
