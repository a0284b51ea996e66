// The scenery of the laboratory: hazard stripes round the field, steel legs and a slab under the
// tiles, tall glass tubes with bubbles, wall panels with screens and pipes, pedestals with flasks
// and spheres, a specimen jar and green bubbles rising round the field. Nothing here collides;
// every random draw is made even when the decor is switched off.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/party/lab/level_lab.h"

namespace {

using dressing::at_bearing;
using dressing::rnd;
using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;
using prop_kit::TAU;

constexpr glm::vec4 YELLOW{0.98f, 0.82f, 0.15f, 1.0f};
constexpr glm::vec4 BLACK{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 STEEL{0.62f, 0.66f, 0.7f, 1.0f};
constexpr glm::vec4 STEEL_DARK{0.4f, 0.43f, 0.47f, 1.0f};
constexpr glm::vec4 GLASS{0.8f, 0.92f, 0.96f, 1.0f};
constexpr glm::vec4 PIPE{0.95f, 0.55f, 0.15f, 1.0f};
constexpr glm::vec4 PANEL{0.78f, 0.8f, 0.82f, 1.0f};
constexpr glm::vec4 SCREEN{0.3f, 0.95f, 0.85f, 1.0f};
constexpr glm::vec4 ACID_GLOW{0.45f, 1.0f, 0.3f, 1.0f};
constexpr glm::vec4 ARC{0.6f, 0.8f, 1.0f, 1.0f};
constexpr glm::vec4 PINK{1.0f, 0.55f, 0.75f, 1.0f};
constexpr std::array<glm::vec4, 3> LIQUIDS = {{
    {0.35f, 1.0f, 0.4f, 1.0f},
    {1.0f, 0.45f, 0.8f, 1.0f},
    {0.35f, 0.65f, 1.0f, 1.0f},
}};

// The outer rim of the outermost tiles: 6.875 + 1.325 = 8.2 from the centre.
constexpr float EDGE = LevelLab::HALF + LevelLab::TILE * 0.5f;
constexpr int STRIPES = 16;
constexpr int TUBES = 6;
constexpr int WALLS = 4;
constexpr int PEDESTALS = 6;
constexpr int BUBBLES = 60;

}  // namespace

void LevelLab::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _field_decor(p);
        _room(p, glow);
    });
    // The bubbles stay outside the still batch because they hang on an animated node of their own.
    _bubbles();
}

void LevelLab::_field_decor(Props& p) const {
    // Stripes on a rim just outside the tiles, a little below their tops.
    const float cell = 2.0f * EDGE / STRIPES;
    for (int side = 0; side < 4; ++side) {
        // One side is laid out along x and turned by quarter turns to make the other three.
        const float yaw = static_cast<float>(side) * PI * 0.5f;
        for (int i = 0; i < STRIPES; ++i) {
            // Each stripe is 16.4 / 16 = 1.025 long, and the half step centres the first at
            // -7.6875, so the row fills the side exactly.
            const float along = -EDGE + cell * (static_cast<float>(i) + 0.5f);
            const glm::vec3 at = prop_kit::turned({along, -0.08f, EDGE + 0.25f}, yaw);
            // The even number of stripes makes each side begin yellow and end black, so the
            // colours also alternate across the corners.
            p.box(at, {cell, 0.12f, 0.4f}, i % 2 ? BLACK : YELLOW, {0.0f, yaw, 0.0f});
        }
    }
    for (float x : {-EDGE + 0.2f, EDGE - 0.2f}) {
        // The legs rise from -5.2 by 4.6 to -0.6, which brings them up to the slab.
        for (float z : {-EDGE + 0.2f, EDGE - 0.2f}) p.cyl({x, -5.2f, z}, 0.25f, 0.25f, 4.6f, STEEL_DARK, 8);
    }
    // The slab under the tiles; racers fall through it.
    p.box({0.0f, -0.65f, 0.0f}, {2.0f * EDGE, 0.1f, 2.0f * EDGE}, STEEL);
}

void LevelLab::_room(Props& p, Props& glow) {
    Random* rng = context().rng;
    for (int i = 0; i < TUBES; ++i) {
        const float b = TAU * static_cast<float>(i) / TUBES + 0.5f;
        const glm::vec3 at = at_bearing(b, 13.0f, -5.0f);
        // The drawn height is split into 80 percent liquid and 20 percent empty glass above a foot
        // of 0.6. A height of 10 puts liquid from 0.6 to 8.6, glass up to 10.6 and the lid there.
        const float h = rnd(rng, 9.0, 12.0);
        p.cyl(at, 1.1f, 1.1f, 0.6f, STEEL_DARK, 12);
        p.cyl(at + glm::vec3(0.0f, h + 0.6f, 0.0f), 1.1f, 1.1f, 0.5f, STEEL_DARK, 12);
        const glm::vec4 liquid = LIQUIDS[static_cast<size_t>(i) % LIQUIDS.size()];
        glow.cyl(at + glm::vec3(0.0f, 0.6f, 0.0f), 0.85f, 0.85f, h * 0.8f, liquid, 12);
        p.cyl(at + glm::vec3(0.0f, 0.6f + h * 0.8f, 0.0f), 0.9f, 0.9f, h * 0.2f, GLASS, 12, glm::vec3(0.0f), false);
        for (int k = 0; k < 4; ++k) {
            // The upper limit is h × 0.8 while the liquid ends 0.6 higher, so the bubbles stay
            // below its surface. Sideways they reach at most about 0.57, within the radius of
            // 0.85.
            const float y = rnd(rng, 1.0, h * 0.8);
            glow.sphere(at + glm::vec3(rnd(rng, -0.4, 0.4), y, rnd(rng, -0.4, 0.4)), 0.14f, lightened(liquid, 0.5f), 6,
                        4);
        }
    }
    for (int i = 0; i < WALLS; ++i) {
        // The extra eighth of a turn sets the four panels on the diagonals, facing the corners of
        // the field.
        const float yaw = static_cast<float>(i) * PI * 0.5f + PI * 0.25f;
        const glm::vec3 at = at_bearing(yaw, 22.0f, -5.0f);
        p.box(at + glm::vec3(0.0f, 7.0f, 0.0f), {12.0f, 14.0f, 0.6f}, PANEL, {0.0f, yaw, 0.0f});
        for (int s = -1; s <= 1; ++s) {
            // Half the panel's 0.6 thickness is 0.3, so a screen 0.1 thick centred at 0.35 sits
            // flush on its face instead of sinking into it.
            const glm::vec3 off = prop_kit::turned({static_cast<float>(s) * 3.6f, 9.0f, -0.35f}, yaw);
            glow.box(at + off, {2.8f, 2.0f, 0.1f}, SCREEN, {0.0f, yaw, 0.0f});
        }
        // A pipe from the panel down into the pool.
        const glm::vec3 top = at + glm::vec3(0.0f, 4.0f, 0.0f) - prop_kit::forward(yaw) * 0.5f;
        const glm::vec3 bend = at_bearing(yaw, 16.0f, -4.6f);
        // The bend's upper end is at y = -4.6 + 8.6 = 4. Both segments use that same point, so
        // they must change together or the pipe breaks there.
        p.segment(top, bend + glm::vec3(0.0f, 8.6f, 0.0f), 0.3f, PIPE);
        p.segment(bend + glm::vec3(0.0f, 8.6f, 0.0f), bend, 0.3f, PIPE);
    }
    for (int i = 0; i < PEDESTALS; ++i) {
        const float b = TAU * static_cast<float>(i) / PEDESTALS;
        const glm::vec3 at = at_bearing(b, 15.0f, -5.0f);
        p.cyl(at, 0.7f, 0.6f, 5.5f, STEEL, 10);
        // Even pedestals carry a flask and odd ones a metal ball with arcs, three of each.
        if (i % 2 == 0) {
            // For i = 0, 2, 4 the halved index is 0, 1, 2, so each liquid shows up in one flask.
            glow.sphere(at + glm::vec3(0.0f, 6.1f, 0.0f), 0.5f, LIQUIDS[static_cast<size_t>(i / 2) % 3], 10, 6);
            p.cyl(at + glm::vec3(0.0f, 6.5f, 0.0f), 0.15f, 0.15f, 0.5f, GLASS, 8);
        } else {
            p.sphere(at + glm::vec3(0.0f, 6.2f, 0.0f), 0.6f, STEEL_DARK, 12, 8);
            for (int k = 0; k < 3; ++k) {
                // The arcs start a third of a turn apart and wander by at most 0.3 rad either way,
                // so at least about 1.49 rad remains between neighbours.
                const float a = TAU * static_cast<float>(k) / 3.0f + rnd(rng, -0.3, 0.3);
                glow.segment(at + glm::vec3(0.0f, 6.2f, 0.0f),
                             at + glm::vec3(std::sin(a) * 1.0f, 6.9f + rnd(rng, 0.0, 0.4), std::cos(a) * 1.0f), 0.04f,
                             ARC);
            }
        }
    }
    // The acid tank over the laser's post; the beams pass under its lid.
    glow.cyl({0.0f, 1.0f, 0.0f}, 0.75f, 0.75f, 3.2f, ACID_GLOW, 12);
    // The tank starts at 1.0 and is 3.2 tall, so the lid's 4.2 has to follow any change to either.
    p.cyl({0.0f, 4.2f, 0.0f}, 0.85f, 0.85f, 0.25f, STEEL_DARK, 12);
    // The specimen in its jar, out past the corner.
    const glm::vec3 jar = at_bearing(PI * 0.25f, 12.0f, -5.0f);
    p.cyl(jar, 1.3f, 1.2f, 5.0f, STEEL_DARK, 12);
    // The foot is 5.0 tall, and the fluid spans 5.0 to 7.4 above the jar's base, where the lid
    // closes it. The specimen, from 5.75 to 6.85, floats wholly inside.
    glow.cyl(jar + glm::vec3(0.0f, 5.0f, 0.0f), 1.0f, 1.0f, 2.4f, ACID_GLOW, 12);
    p.sphere(jar + glm::vec3(0.0f, 6.3f, 0.0f), 0.55f, PINK, 10, 6);
    p.cyl(jar + glm::vec3(0.0f, 7.4f, 0.0f), 1.05f, 1.05f, 0.25f, STEEL, 12);
}

// Collects all the bubbles in one batch and hangs it on a single animated node, so they rise as
// one body and need no node each.
void LevelLab::_bubbles() {
    Random* rng = context().rng;
    Anim* rise = anim({0.0f, -4.0f, 0.0f}, {0.0f, 0.15f, 0.0f}, 0.8f, 0.6f);
    Props p = props();
    for (int i = 0; i < BUBBLES; ++i) {
        // Each bubble takes four draws: bearing, distance, height and size. Changing BUBBLES or
        // that number moves the context generator on by a different amount for whatever draws
        // next.
        const float b = rnd(rng, 0.0, TAU);
        const float r = rnd(rng, 10.0, 20.0);
        const float y = rnd(rng, 0.0, 10.0);
        p.sphere(at_bearing(b, r, y), rnd(rng, 0.08, 0.2), ACID_GLOW, 6, 4);
    }
    // The commit comes after the loop, since the batch must hold every bubble before it is handed
    // to the node.
    p.commit(*rise, true);
}
