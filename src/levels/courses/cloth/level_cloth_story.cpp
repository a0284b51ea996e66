// The sewing table's scenery: the gingham tablecloth far below, balls of yarn, a giant needle,
// thread spools, a pincushion, a thimble, a sewing machine and loose buttons. Nothing here
// collides; every draw happens even with the decor off, so the peers' generators stay in step.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/cloth/level_cloth.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;

constexpr float TABLE = -14.0f;
constexpr glm::vec4 SILVER{0.82f, 0.84f, 0.88f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.3f, 1.0f};
constexpr glm::vec4 DARK{0.18f, 0.16f, 0.2f, 1.0f};
constexpr glm::vec4 RED{0.85f, 0.2f, 0.25f, 1.0f};
constexpr glm::vec4 GREEN_TOP{0.35f, 0.7f, 0.35f, 1.0f};

struct Yarn {
    glm::vec2 xz;
    float r;
    size_t color;
};
constexpr std::array<Yarn, 4> YARNS = {{{{-16.0f, -30.0f}, 4.0f, 0},
                                        {{17.0f, -65.0f}, 5.0f, 1},
                                        {{-18.0f, -100.0f}, 4.5f, 4},
                                        {{17.0f, -150.0f}, 4.5f, 2}}};
struct Spool {
    glm::vec2 xz;
    size_t color;
};
constexpr std::array<Spool, 6> SPOOLS = {{{{-15.0f, -10.0f}, 0},
                                          {{15.0f, -40.0f}, 1},
                                          {{-14.0f, -75.0f}, 2},
                                          {{16.0f, -100.0f}, 3},
                                          {{-15.0f, -135.0f}, 4},
                                          {{15.0f, -165.0f}, 0}}};

// Gives the midpoint when there is no generator, so the scenery still builds: draw(rng, 9.0, 14.0)
// then yields 11.5. With a generator each call asks it for one number, so the count and order of
// calls are part of the layout.
float draw(Random* rng, double a, double b) {
    return rng ? static_cast<float>(rng->randf_range(a, b)) : static_cast<float>(0.5 * (a + b));
}

}  // namespace

void LevelCloth::_story() {
    Props p = props();
    _tablecloth(p);
    _sewing_things(p);
    p.commit(*this);
}

// The squares are as wide as their spacing, 6.4, so they meet without gaps. Centres run in x from
// -48 to 48 and in z from 8 down to -254.4, well past the sewing machine at z -195.
void LevelCloth::_tablecloth(Props& p) const {
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 42; ++j) {
            const glm::vec3 c{-48.0f + 6.4f * static_cast<float>(i), -13.98f, 8.0f - 6.4f * static_cast<float>(j)};
            p.box(c, {6.4f, 0.04f, 6.4f}, C_GINGHAM[static_cast<size_t>(gingham(i, j))]);
        }
    }
}

void LevelCloth::_sewing_things(Props& p) const {
    Random* rng = context().rng;
    for (const Yarn& y : YARNS) {
        // The centre is fixed 4 above the table whatever the radius, so a ball of radius 4 just
        // touches it and the one of radius 5 sinks 1 below.
        const glm::vec3 c{y.xz.x, -10.0f, y.xz.y};
        const glm::vec4 col = FABRIC[y.color];
        p.sphere(c, y.r, col, 14, 9);
        for (int b = 0; b < 5; ++b) {
            const float a = PI * static_cast<float>(b) / 5.0f;
            p.cyl(c, y.r * 1.01f, y.r * 1.01f, 0.25f, darkened(col, 0.12f), 18, {a, 0.0f, PI * 0.5f});
        }
        // 0.7 down and 0.7 forward is about 0.99 of the radius from the centre, so the loose
        // thread starts just inside the ball's surface and leaves no gap.
        const glm::vec3 end = c + glm::vec3(0.0f, -y.r * 0.7f, y.r * 0.7f);
        p.segment(end, {c.x + 2.0f, TABLE + 0.05f, c.z + y.r + 3.0f}, 0.08f, col);
    }
    // The needle rises from the cloth toward its eye, with a pointed tip below.
    const glm::vec3 tip{9.0f, TABLE, -36.0f}, eye{19.0f, 4.0f, -44.0f};
    // The shaft takes the upper 92% of the line from tip to eye and the thinner point the first
    // 8%, about 1.8 of the 22.1 units. Both use the same joint, so moving tip or eye keeps them
    // connected.
    p.segment(tip + (eye - tip) * 0.08f, eye, 0.35f, SILVER);
    p.segment(tip, tip + (eye - tip) * 0.08f, 0.12f, SILVER);
    p.sphere(eye, 0.4f, SILVER, 8, 5);
    for (const Spool& s : SPOOLS) p.spool({s.xz.x, TABLE, s.xz.y}, 12.0f, FABRIC[s.color]);
    // Pincushion with six pins.
    const glm::vec3 pin{18.0f, TABLE, -15.0f};
    p.sphere(pin + glm::vec3(0.0f, 1.8f, 0.0f), 2.6f, RED, 12, 7, {1.0f, 0.7f, 1.0f});
    p.cyl(pin + glm::vec3(0.0f, 3.4f, 0.0f), 0.9f, 0.7f, 0.3f, GREEN_TOP, 10);
    for (int k = 0; k < 6; ++k) {
        const float a = 2.0f * PI * static_cast<float>(k) / 6.0f;
        // The pins stand 60 degrees apart. Their bases lie about 0.3 inside the cushion, and the
        // heads lean outward by 0.8 for 1.6 of height.
        const glm::vec3 base = pin + glm::vec3(1.5f * std::sin(a), 3.0f, 1.5f * std::cos(a));
        const glm::vec3 head = base + glm::vec3(0.8f * std::sin(a), 1.6f, 0.8f * std::cos(a));
        p.segment(base, head, 0.05f, SILVER);
        p.sphere(head, 0.28f, FABRIC[static_cast<size_t>(k % 5)], 6, 4);
    }
    // Thimble.
    const glm::vec3 th{-17.0f, TABLE, -50.0f};
    p.cyl(th, 2.2f, 1.9f, 3.6f, SILVER, 16);
    p.sphere(th + glm::vec3(0.0f, 3.6f, 0.0f), 1.9f, SILVER, 12, 5, {1.0f, 0.35f, 1.0f});
    // Sewing machine beside the finish.
    const glm::vec3 sm{-24.0f, TABLE, -195.0f};
    p.box(sm + glm::vec3(0.0f, 1.5f, 0.0f), {5.0f, 3.0f, 12.0f}, DARK);
    p.box(sm + glm::vec3(0.0f, 7.0f, 3.5f), {3.0f, 8.0f, 3.0f}, DARK);
    p.box(sm + glm::vec3(0.0f, 10.0f, -1.5f), {3.0f, 3.0f, 10.0f}, DARK);
    p.box(sm + glm::vec3(0.0f, 7.0f, -5.5f), {0.4f, 3.0f, 0.4f}, SILVER);
    p.cyl(sm + glm::vec3(1.6f, 9.0f, 3.5f), 1.6f, 1.6f, 0.5f, GOLD, 16, {0.0f, 0.0f, -PI * 0.5f});
    // Loose buttons on alternating sides.
    for (int k = 0; k < 17; ++k) {
        const float s = k % 2 == 0 ? -1.0f : 1.0f;
        // Four draws for each button, in the order x, y, tx, tz; swapping or skipping one would
        // shift the values that later draws take from the shared generator.
        const float x = s * draw(rng, 9.0, 14.0);
        const float y = draw(rng, -6.0, -2.0);
        const float tx = draw(rng, -0.6, 0.6);
        const float tz = draw(rng, -0.6, 0.6);
        const glm::vec4 col = FABRIC[static_cast<size_t>(k % 5)];
        const glm::vec3 c{x, y, -12.0f * static_cast<float>(k)};
        p.cyl(c, 1.4f, 1.4f, 0.35f, col, 16, {tx, 0.0f, tz});
        // Slightly thicker than the rim disc, 0.38 against 0.35, so the lighter centre does not
        // lie in the same plane and flicker.
        p.cyl(c, 1.1f, 1.1f, 0.38f, lightened(col, 0.12f), 16, {tx, 0.0f, tz});
    }
}
