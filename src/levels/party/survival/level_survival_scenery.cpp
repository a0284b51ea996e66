// The scenery of the island survival: planks and rings on the island, its rock and foam, beaches,
// a lighthouse, a cliff with a waterfall, waves, rocks, clouds and sailing boats. Nothing here
// collides; every draw is made even when the decor is switched off.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/party/survival/level_survival.h"

namespace {

using dressing::at_bearing;
using dressing::rnd;
using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;
using prop_kit::TAU;

constexpr glm::vec4 PLANK{0.62f, 0.42f, 0.24f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 RIM{0.24f, 0.16f, 0.1f, 1.0f};
constexpr glm::vec4 ROCK{0.5f, 0.45f, 0.4f, 1.0f};
constexpr glm::vec4 FOAM{0.92f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 SAND{0.95f, 0.86f, 0.62f, 1.0f};
constexpr glm::vec4 GRASS{0.45f, 0.74f, 0.36f, 1.0f};
constexpr glm::vec4 CLIFF{0.62f, 0.55f, 0.46f, 1.0f};
constexpr glm::vec4 WATERFALL{0.7f, 0.88f, 1.0f, 1.0f};
constexpr glm::vec4 WAVE{0.55f, 0.78f, 0.95f, 1.0f};
constexpr std::array<glm::vec4, 3> HULLS = {{
    {0.85f, 0.3f, 0.25f, 1.0f}, {0.25f, 0.45f, 0.8f, 1.0f}, {0.95f, 0.75f, 0.25f, 1.0f},
}};

constexpr dressing::Islet BEACH{.r_bot = 4.5f, .r_top = 3.6f, .hill_at = {0.8f, 0.2f, 0.6f}, .hill_r = 2.2f,
                                .hill_h = 1.6f, .sand = SAND, .grass = GRASS};

constexpr float SEA_TOP = -6.0f;
constexpr int BEACHES = 5;
constexpr int WAVES = 26;
constexpr int ROCKS = 6;
constexpr int CLOUDS = 7;
constexpr int BOATS = 3;

}  // namespace

void LevelSurvival::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _island_decor(p);
        _far_decor(p, glow);
    });
    _boats();
}

void LevelSurvival::_island_decor(Props& p) const {
    // Plank stripes across the centre, clipped to the circle, just above the top face.
    for (float x = -R_INNER + 0.6f; x < R_INNER; x += 0.6f) {
        const float half = std::sqrt(std::max(0.0f, R_INNER * R_INNER - x * x)) - 0.15f;
        if (half <= 0.2f) continue;
        p.box({x, 0.012f, 0.0f}, {0.05f, 0.02f, 2.0f * half}, darkened(PLANK, 0.25f));
    }
    // A white circle round the red disc and a dark rim round the centre.
    constexpr int TICKS = 36;
    for (int i = 0; i < TICKS; ++i) {
        const float a = TAU * static_cast<float>(i) / TICKS;
        p.box(at_bearing(a, 2.65f, 0.05f), {0.5f, 0.03f, 0.2f}, WHITE, {0.0f, a, 0.0f});
    }
    // The island's rock in four tapering strata from the sea up, under the centre, so that it
    // stays hidden under what is left once the ring has gone.
    for (int k = 0; k < 4; ++k) {
        const float top = -1.0f - 1.25f * static_cast<float>(k);
        const float r_top = R_INNER - 0.45f - 0.55f * static_cast<float>(k);
        const glm::vec4 c = k % 2 == 0 ? ROCK : darkened(ROCK, 0.12f);
        p.cyl({0.0f, top - 1.25f, 0.0f}, r_top - 0.5f, r_top, 1.25f, c, 20);
    }
    p.cyl({0.0f, -1.0f, 0.0f}, R_INNER, R_INNER + 0.1f, 0.08f, RIM, 24);
    // A ring of foam at sea level.
    p.cyl({0.0f, SEA_TOP - 0.05f, 0.0f}, 7.6f, 7.9f, 0.12f, FOAM, 24);
}

void LevelSurvival::_far_decor(Props& p, Props& glow_builder) {
    Random* rng = context().rng;
    for (int i = 0; i < BEACHES; ++i) {
        const float b = TAU * static_cast<float>(i) / BEACHES + rnd(rng, -0.3f, 0.3f);
        const glm::vec3 c = at_bearing(b, 24.0f, SEA_TOP);
        dressing::islet(p, c, BEACH, c + glm::vec3(-1.2f, 0.25f, -0.8f), rnd(rng, 3.5f, 5.0f), rnd(rng, 0.0f, TAU));
    }
    p.hill({-20.0f, -4.5f - 1.5f, -22.0f}, 5.0f, 2.0f, GRASS);
    p.lighthouse({-20.0f, -4.0f, -22.0f}, 14.0f, &glow_builder);
    // A stepped cliff of five blocks with two trees and a waterfall.
    const glm::vec3 cliff{16.0f, SEA_TOP, -30.0f};
    for (int k = 0; k < 5; ++k) {
        const float s = 12.0f - 1.8f * static_cast<float>(k);
        p.box(cliff + glm::vec3(0.4f * k, 1.5f + 3.0f * k, 0.0f), {s, 3.0f, s * 0.8f},
              k % 2 == 0 ? CLIFF : lightened(CLIFF, 0.08f));
    }
    p.tree(cliff + glm::vec3(1.0f, 15.0f, 0.8f), 3.5f);
    p.tree(cliff + glm::vec3(3.0f, 15.0f, -0.8f), 3.0f);
    // The waterfall runs down the front face of each step.
    for (int k = 0; k < 5; ++k) {
        const float s = 12.0f - 1.8f * static_cast<float>(k);
        const float x = cliff.x + 0.4f * static_cast<float>(k) - 1.5f;
        p.box({x, SEA_TOP + 1.5f + 3.0f * static_cast<float>(k), cliff.z + s * 0.4f + 0.06f}, {1.6f, 3.0f, 0.1f},
              WATERFALL);
    }
    p.cyl({cliff.x - 1.5f, SEA_TOP - 0.05f, cliff.z + 5.4f}, 1.8f, 1.6f, 0.15f, FOAM, 12);
    dressing::sea_streaks(p, rng,
                          {.count = WAVES, .near = 9.5f, .far = 40.0f, .len_min = 1.2f, .len_max = 3.0f,
                           .y = SEA_TOP + 0.03f, .width = 0.25f, .color = WAVE, .turn = PI * 0.5f});
    for (int i = 0; i < ROCKS; ++i) {
        const float b = rnd(rng, 0.0f, TAU);
        const glm::vec3 c = at_bearing(b, rnd(rng, 13.0f, 17.0f), SEA_TOP);
        const float r = rnd(rng, 0.7f, 1.4f);
        p.sphere(c, r, darkened(ROCK, 0.1f), 8, 5, {1.0f, 0.8f, 1.0f});
        p.cyl(c + glm::vec3(0.0f, -0.04f, 0.0f), r + 0.5f, r + 0.3f, 0.1f, FOAM, 12);
    }
    dressing::cloud_ring(p, rng, {.count = CLOUDS});
}

void LevelSurvival::_boats() {
    Random* rng = context().rng;
    for (int i = 0; i < BOATS; ++i) {
        const float b = TAU * static_cast<float>(i) / BOATS + 0.6f + rnd(rng, -0.3f, 0.3f);
        Anim* a = anim(at_bearing(b, 18.0f, SEA_TOP), glm::vec3(0.0f), 0.15f, 1.2f);
        Props p = props();
        p.boat(glm::vec3(0.0f), 1.2f, HULLS[static_cast<size_t>(i) % HULLS.size()], b + PI * 0.5f);
        p.commit(*a);
    }
}
