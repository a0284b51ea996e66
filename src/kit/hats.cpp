/*
 * Draws a racer's hat into the caller's builder. Hats::add uses the skin number to pick a function
 * from HAT_BUILDERS, which adds its shapes and keeps no state. Positions are in the body frame, y
 * up from the feet and -z forward. Paired parts come from a loop over s = -1 and 1, which mirrors
 * x.
 */
#include "kit/hats.h"

#include <array>
#include <cmath>

#include "kit/prop_catalogue.h"
#include "kit/props.h"

using namespace prop_kit;

namespace {

const glm::vec4 GOLD = rgb(1.0f, 0.8f, 0.2f);

// Spheres of the hats: within the tessellation a racer can afford on a hat.
constexpr int SEGS = 8;
constexpr int RINGS = 5;

void crown(Props& p) {
    p.cyl({0.0f, 1.22f, 0.0f}, 0.24f, 0.26f, 0.13f, GOLD, 10);
    for (int k = 0; k < 5; ++k) {
        // The first point stands straight behind, on +z.
        const float a = static_cast<float>(k) * TAU / 5.0f;
        // The points stand 72 degrees apart, their bases 0.01 below the band's top at 1.35. The
        // front falls midway between those at 144 and 216 degrees, where the jewel sits.
        p.cyl({0.22f * std::sin(a), 1.34f, 0.22f * std::cos(a)}, 0.06f, 0.0f, 0.16f, GOLD, 4);
    }
    p.sphere({0.0f, 1.29f, -0.25f}, 0.05f, rgb(0.9f, 0.1f, 0.2f), SEGS, RINGS);
}

void sunglasses(Props& p) {
    for (const float s : {-1.0f, 1.0f}) {
        // Tilted a quarter turn about x, the discs reach backward from their bases.
        p.cyl({0.14f * s, 0.95f, -0.47f}, 0.13f, 0.13f, 0.05f, LOOK_BLACK, 10, {PI / 2.0f, 0.0f, 0.0f});
        // Centred at -0.3 and 0.34 long, each arm runs from the lens's front at z = -0.47 back to
        // -0.13.
        p.box({0.3f * s, 0.97f, -0.3f}, {0.03f, 0.03f, 0.34f}, LOOK_BLACK);
    }
    p.box({0.0f, 0.98f, -0.49f}, {0.14f, 0.03f, 0.03f}, LOOK_BLACK);
}

void viking(Props& p) {
    p.sphere({0.0f, 1.12f, 0.0f}, 0.38f, rgb(0.62f, 0.62f, 0.68f), SEGS, RINGS, {1.0f, 0.6f, 1.0f});
    p.box({0.0f, 1.12f, 0.0f}, {0.78f, 0.07f, 0.78f}, rgb(0.55f, 0.38f, 0.2f));
    for (const float s : {-1.0f, 1.0f}) {
        p.segment({0.3f * s, 1.25f, 0.0f}, {0.5f * s, 1.45f, -0.05f}, 0.07f, LOOK_WHITE);
        // The thinner upper part starts at the lower part's end point, so the two must be moved
        // together.
        p.segment({0.5f * s, 1.45f, -0.05f}, {0.52f * s, 1.65f, -0.1f}, 0.045f, LOOK_WHITE);
    }
}

void pirate(Props& p) {
    p.sphere({0.0f, 1.3f, 0.0f}, 0.42f, LOOK_BLACK, SEGS, RINGS, {1.25f, 0.25f, 0.9f});
    p.sphere({0.0f, 1.38f, 0.0f}, 0.24f, LOOK_BLACK, SEGS, RINGS, {1.0f, 0.8f, 1.0f});
    p.sphere({0.0f, 1.38f, -0.22f}, 0.07f, LOOK_WHITE, SEGS, RINGS);
}

void unicorn(Props& p) {
    p.cyl({0.0f, 1.18f, -0.12f}, 0.08f, 0.0f, 0.45f, GOLD, 8, {-0.35f, 0.0f, 0.0f});
    const std::array<glm::vec4, 3> mane = {rgb(1.0f, 0.5f, 0.8f), rgb(0.6f, 0.6f, 1.0f), rgb(0.6f, 1.0f, 0.8f)};
    for (int k = 0; k < 3; ++k) {
        const float f = static_cast<float>(k);
        p.sphere({0.0f, 1.22f - 0.12f * f, 0.25f + 0.06f * f}, 0.1f, mane[static_cast<size_t>(k)], SEGS, RINGS);
    }
}

void panda(Props& p) {
    for (const float s : {-1.0f, 1.0f}) {
        p.sphere({0.38f * s, 1.18f, 0.0f}, 0.15f, LOOK_BLACK, SEGS, RINGS);
        // Squashed to 0.075 either way, the patches end at z = -0.405, so a normal eye, whose
        // front is at -0.3 - 0.15 = -0.45, stands out before them.
        p.sphere({0.15f * s, 0.94f, -0.33f}, 0.15f, LOOK_BLACK, SEGS, RINGS, {1.0f, 1.2f, 0.5f});
    }
    p.sphere({0.0f, 0.78f, -0.41f}, 0.06f, LOOK_BLACK, SEGS, RINGS);
}

void tiger(Props& p) {
    for (const float dx : {-0.12f, 0.0f, 0.12f}) {
        // The outer stripes sit 0.4 * 0.12 = 0.048 lower than the middle one and tilt by 0.24 rad,
        // in opposite directions.
        p.box({dx, 1.16f - 0.4f * std::abs(dx), -0.36f}, {0.05f, 0.16f, 0.05f}, LOOK_BLACK, {0.5f, 0.0f, 2.0f * dx});
    }
    for (int k = 0; k < 2; ++k) {
        for (const float s : {-1.0f, 1.0f}) {
            p.box({0.4f * s, 0.82f - 0.14f * static_cast<float>(k), -0.12f}, {0.05f, 0.05f, 0.2f}, LOOK_BLACK,
                  {0.0f, 0.3f * s, 0.3f * s});
        }
    }
    for (int k = 0; k < 3; ++k) {
        p.box({0.0f, 1.26f, 0.14f * static_cast<float>(k)}, {0.4f, 0.05f, 0.05f}, LOOK_BLACK, {0.3f, 0.0f, 0.0f});
    }
}

void bow(Props& p) {
    for (const float s : {-1.0f, 1.0f}) {
        p.sphere({0.12f * s, 1.3f, 0.05f}, 0.1f, rgb(1.0f, 0.35f, 0.6f), SEGS, RINGS, {1.4f, 0.8f, 0.5f});
    }
    p.sphere({0.0f, 1.3f, 0.05f}, 0.05f, rgb(1.0f, 0.6f, 0.8f), SEGS, RINGS);
}

void santa(Props& p) {
    p.cyl({0.0f, 1.13f, 0.0f}, 0.34f, 0.34f, 0.1f, LOOK_WHITE, 10);
    // Tilted backward, so that its tip ends under the pompom.
    p.cyl({0.0f, 1.22f, 0.0f}, 0.31f, 0.0f, 0.5f, rgb(0.85f, 0.1f, 0.12f), 10, {0.35f, 0.0f, 0.0f});
    // The cone's tip lies at y = 1.22 + 0.5 cos 0.35 = 1.69 and z = 0.5 sin 0.35 = 0.17, inside
    // this ball; another tilt or height needs new numbers here.
    p.sphere({0.0f, 1.66f, 0.18f}, 0.08f, LOOK_WHITE, SEGS, RINGS);
}

void witch(Props& p) { p.witch_hat({0.0f, 1.2f, 0.0f}, 0.38f); }

void antennae(Props& p) {
    for (const float s : {-1.0f, 1.0f}) {
        p.segment({0.12f * s, 1.22f, 0.0f}, {0.25f * s, 1.6f, 0.05f}, 0.025f, LOOK_BLACK);
        p.sphere({0.25f * s, 1.62f, 0.05f}, 0.07f, rgb(0.5f, 1.0f, 0.4f), SEGS, RINGS);
    }
}

using HatBuilder = void (*)(Props&);

// By skin number; "Fara" has no builder.
constexpr std::array<HatBuilder, Hats::COUNT> HAT_BUILDERS = {
    nullptr, crown, sunglasses, viking, pirate, unicorn, panda, tiger, bow, santa, witch, antennae};

}  // namespace

void Hats::add(Props& p, int skin) {
    // The table is indexed with no other check and its entry 0 is null, so has_hat must refuse 0
    // and numbers outside the table.
    if (!has_hat(skin)) return;
    HAT_BUILDERS[static_cast<size_t>(skin)](p);
}
