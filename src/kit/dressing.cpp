/*
 * Adds shared scenery shapes to the caller's builder, with places and sizes drawn through rnd and
 * bearings turned into points by at_bearing. Each draw advances the generator, so adding, dropping
 * or reordering one changes whatever is drawn after it. Without a generator rnd gives midpoints.
 */
#include "kit/dressing.h"

#include <cmath>

#include "engine/core/random.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"

namespace {

constexpr glm::vec4 GULL{0.97f, 0.97f, 0.97f, 1.0f};
constexpr glm::vec4 WING{0.82f, 0.84f, 0.88f, 1.0f};

}  // namespace

namespace dressing {

void still_scenery(Node& holder, Props lit, Props glow, const std::function<void(Props& lit, Props& glow)>& draw) {
    draw(lit, glow);
    lit.commit(holder);
    glow.commit(holder, true);
}

float rnd(Random* rng, double a, double b) {
    return rng ? static_cast<float>(rng->randf_range(a, b)) : static_cast<float>((a + b) * 0.5);
}

glm::vec3 at_bearing(float bearing, float radius, float y) {
    return {std::sin(bearing) * radius, y, std::cos(bearing) * radius};
}

void sea_streaks(Props& p, Random* rng, const Streaks& s) {
    for (int i = 0; i < s.count; ++i) {
        const float b = rnd(rng, 0.0, prop_kit::TAU);
        const float d = rnd(rng, s.near, s.far);
        const float len = rnd(rng, s.len_min, s.len_max);
        // The long side is x, so a box turned by its bearing lies across the line from the centre;
        // a further turn of π/2 would lay it along that line.
        p.box(at_bearing(b, d, s.y), {len, 0.04f, s.width}, s.color, {0.0f, b + s.turn, 0.0f});
    }
}

void cloud_ring(Props& p, Random* rng, const CloudRing& c) {
    for (int i = 0; i < c.count; ++i) {
        // With 8 clouds and a jitter of 0.3, cloud 2 stands at 1.57 rad, towards +x, give or take
        // 0.3. Without a generator the jitter is 0.
        const float b = prop_kit::TAU * static_cast<float>(i) / static_cast<float>(c.count) + rnd(rng, -c.jitter, c.jitter);
        // The draws of one cloud are arguments of one call: their order is the compiler's, and
        // every peer runs the same build.
        p.cloud(at_bearing(b, rnd(rng, c.near, c.far), rnd(rng, c.low, c.high)), rnd(rng, c.size_min, c.size_max),
                i % 2 == 0 ? c.even : c.odd);
    }
}

void cloud_scatter(Props& p, Random* rng, const CloudScatter& c) {
    for (int i = 0; i < c.count; ++i) {
        const float b = rnd(rng, 0.0, prop_kit::TAU);
        const float d = rnd(rng, c.near, c.far);
        p.cloud(at_bearing(b, d, rnd(rng, c.low, c.high)), rnd(rng, c.size_min, c.size_max));
    }
}

void islet(Props& p, glm::vec3 c, const Islet& look, glm::vec3 palm_at, float palm_h, float palm_yaw) {
    // The sand reaches from 0.2 below c to 0.25 above it. hill_at is counted from c, but palm_at
    // is used as given, so the caller must already have added c.
    p.cyl(c + glm::vec3(0.0f, -0.2f, 0.0f), look.r_bot, look.r_top, 0.45f, look.sand, 14);
    p.hill(c + look.hill_at, look.hill_r, look.hill_h, look.grass);
    p.palm(palm_at, palm_h, 0.25f, palm_yaw);
}

void gull(Props& p, glm::vec3 at, float yaw) {
    p.sphere(at, 0.3f, GULL, 8, 5, {0.7f, 0.6f, 1.6f}, {0.0f, yaw, 0.0f});
    // The wings span x, across the body's long z axis, and the same yaw keeps them so.
    p.box(at + prop_kit::turned({0.0f, 0.05f, 0.0f}, yaw), {1.9f, 0.05f, 0.35f}, WING, {0.0f, yaw, 0.15f});
}

}  // namespace dressing
