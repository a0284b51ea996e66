// The scenery of slime tag: the swamp's chequerboard below the island, moss on the mud, the
// mushrooms' stems, caps and spots, lily pads and reeds on the shore, glowing slime bubbles and
// the world's theme pieces. Nothing here collides; every draw is made even when the decor is
// switched off, moss, shore and bubbles from the shared generator, the theme from the world's.
#include <cmath>

#include "engine/core/random.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/tag/level_tag.h"

namespace {

using dressing::at_bearing;
using dressing::rnd;
using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::TAU;

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 PAD{0.3f, 0.6f, 0.28f, 1.0f};
constexpr glm::vec4 LOTUS{1.0f, 0.6f, 0.8f, 1.0f};
constexpr glm::vec4 REED{0.45f, 0.55f, 0.25f, 1.0f};
constexpr glm::vec4 REED_TOP{0.5f, 0.33f, 0.2f, 1.0f};

// Drawn height of the swamp surface. It stays above FALL_Y (-2), so a falling racer passes through
// the slime before the rules count the fall.
constexpr float SWAMP_Y = -1.3f;
constexpr int SQUARES = 5;
constexpr float SQUARE = 18.0f;
constexpr int RIM_MOSS = 14;
constexpr int MOSS = 18;
constexpr int SPOTS = 5;
// 0.1 m below STEM_H (2.6), so the stem's top ends inside the cap and no gap shows.
constexpr float CAP_FOOT = 2.5f;
constexpr float CAP_H = 0.35f;
constexpr float CAP_SCALE = 2.3f;
constexpr int SHORE = 36;
constexpr int BUBBLES = 14;
constexpr int THEME_PIECES = 24;

}  // namespace

// Runs last in build(): it needs the final R and colours, the MUSHROOMS list and the obstacles
// that _island() fills. The order of the calls fixes the order of the shared draws, so swapping
// two of them changes the look for the same seed.
void LevelTag::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _ground(p);
        _island_decor(p);
        _shore(p, glow);
        // Takes the level's own generator, already advanced by the radius and mushroom draws, so a
        // new draw there also moves these pieces.
        Themes::scatter(p, glow, v, R + 8.0f, R + 8.0f, rng, THEME_PIECES, 1.0f, 8.0f, SWAMP_Y);
    });
}

void LevelTag::_ground(Props& p) const {
    // Half the board's width: 18 * 5 / 2 = 45, which puts the square centres at -36, -18, 0, 18
    // and 36.
    const float half = SQUARE * SQUARES * 0.5f;
    for (int i = 0; i < SQUARES; ++i) {
        for (int k = 0; k < SQUARES; ++k) {
            const glm::vec3 c{-half + SQUARE * (static_cast<float>(i) + 0.5f), SWAMP_Y - 0.1f,
                              -half + SQUARE * (static_cast<float>(k) + 0.5f)};
            p.box(c, {SQUARE, 0.2f, SQUARE}, (i + k) % 2 == 0 ? SLIME : darkened(SLIME, 0.18f));
        }
    }
}

void LevelTag::_island_decor(Props& p) {
    Random* shared = context().rng;
    // The island's side, darker than its top, down to the swamp.
    p.cyl({0.0f, SWAMP_Y, 0.0f}, R - 0.3f, R + 0.02f, -SWAMP_Y - 0.02f, darkened(C_MUD, 0.2f), 32, glm::vec3(0.0f),
          false);
    for (int i = 0; i < RIM_MOSS; ++i) {
        // The patches are 0.45 rad apart and the two jitters can close at most 0.3 of it, so they
        // keep their order round the rim.
        const float b = TAU * static_cast<float>(i) / RIM_MOSS + rnd(shared, -0.15, 0.15);
        const float r = rnd(shared, 1.0, 1.8);
        // The centre lies 0.6 r inside the rim, so 0.4 r hangs over the edge: a 1.5 m patch sticks
        // out 0.6 m.
        p.cyl(at_bearing(b, R - r * 0.6f, 0.0f), r, r, 0.03f, C_MOSS, 10);
    }
    for (int i = 0; i < MOSS; ++i) {
        const float b = rnd(shared, 0.0, TAU);
        // With r at most 1.4, a patch ends at least 0.6 m inside the rim.
        const float d = rnd(shared, 2.5, R - 2.0f);
        const float r = rnd(shared, 0.5, 1.4);
        p.cyl(at_bearing(b, d, 0.0f), r, r, 0.02f, lightened(C_MOSS, 0.08f), 8);
    }
    for (size_t i = 0; i < MUSHROOMS.size(); ++i) {
        const glm::vec3 foot{MUSHROOMS[i].x, 0.0f, MUSHROOMS[i].y};
        // _island() pushes one obstacle per mushroom in the same order, so the index fits both
        // lists and the drawn stem matches the colliding one.
        const float r = obstacles[i].radius;
        const glm::vec4 cap = C_CAP[i % C_CAP.size()];
        p.cyl(foot, r, 0.85f * r, STEM_H, C_STEM, 12);
        const float cr = CAP_SCALE * r;
        p.cyl(foot + glm::vec3(0.0f, CAP_FOOT, 0.0f), cr, cr * 0.82f, CAP_H, cap, 16);
        p.sphere(foot + glm::vec3(0.0f, CAP_FOOT + CAP_H, 0.0f), cr * 0.82f, cap, 16, 5, {1.0f, 0.22f, 1.0f});
        for (int k = 0; k < SPOTS; ++k) {
            // Adding i radians turns each mushroom's ring of spots, so neighbours do not look
            // alike.
            const float a = TAU * static_cast<float>(k) / SPOTS + static_cast<float>(i);
            // At half the cap's radius the flattened dome is 0.22 * sqrt(0.82² - 0.5²) = 0.14 cr
            // high, so the spot's centre lies on its surface.
            const glm::vec3 at =
                foot + glm::vec3(std::sin(a) * cr * 0.5f, CAP_FOOT + CAP_H + cr * 0.14f, std::cos(a) * cr * 0.5f);
            p.sphere(at, 0.12f * cr, WHITE, 6, 4, {1.0f, 0.4f, 1.0f});
        }
    }
}

void LevelTag::_shore(Props& p, Props& glow) {
    Random* shared = context().rng;
    for (int i = 0; i < SHORE; ++i) {
        const float b = rnd(shared, 0.0, TAU);
        // One draw per call expression: C++ does not fix the order in which arguments are
        // evaluated, so two draws in one call could differ between builds.
        const glm::vec3 at = at_bearing(b, R + rnd(shared, 1.5, 9.0), SWAMP_Y);
        if (i % 3 == 0) {
            const float r = rnd(shared, 0.6, 1.1);
            p.cyl(at, r, r, 0.05f, PAD, 10);
            p.sphere(at + glm::vec3(0.15f, 0.14f, 0.1f), 0.22f, LOTUS, 6, 4, {1.0f, 0.7f, 1.0f});
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const float a = TAU * static_cast<float>(k) / 3.0f + b;
            const glm::vec3 foot = at + glm::vec3(std::sin(a) * 0.25f, 0.0f, std::cos(a) * 0.25f);
            const float h = rnd(shared, 1.0, 1.8);
            p.cyl(foot, 0.05f, 0.03f, h, REED, 4);
            // The head covers 0.7 h to 0.92 h, leaving the stalk's thin tip showing above it.
            p.cyl(foot + glm::vec3(0.0f, h * 0.7f, 0.0f), 0.08f, 0.08f, h * 0.22f, REED_TOP, 5);
        }
    }
    for (int i = 0; i < BUBBLES; ++i) {
        const float b = rnd(shared, 0.0, TAU);
        const glm::vec3 at = at_bearing(b, R + rnd(shared, 2.0, 14.0), SWAMP_Y);
        glow.sphere(at, rnd(shared, 0.25, 0.6), lightened(SLIME, 0.2f), 8, 4, {1.0f, 0.6f, 1.0f});
    }
}
