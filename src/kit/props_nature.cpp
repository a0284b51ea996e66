// Nature and landscape props of the builder.
#include "kit/props.h"

#include <cmath>

#include "engine/core/node3d.h"
#include "kit/prop_catalogue.h"

using namespace prop_kit;

// Three cones start at 0.18 h, 0.42 h and 0.66 h and are 0.42 h tall, so neighbours overlap by
// 0.18 h and the tip ends at 1.08 h, a little above the nominal height. xmas_tree() hangs its
// ornaments on this shape, so new proportions here need new ones there.
void Props::pine(glm::vec3 pos, float h, glm::vec4 leaf, glm::vec4 trunk) {
    cyl(pos, 0.06f * h, 0.06f * h, 0.25f * h, trunk, 6);
    for (int k = 0; k < 3; ++k) {
        const float kf = static_cast<float>(k);
        cyl(pos + up((0.18f + 0.24f * kf) * h), (0.32f - 0.08f * kf) * h, 0.0f, 0.42f * h, leaf, 8);
    }
}

// The trunk ends at 0.6 h, inside a crown that starts at 0.4 h and tops out at 1.04 h.
void Props::tree(glm::vec3 pos, float h, glm::vec4 leaf, glm::vec4 trunk) {
    cyl(pos, 0.08f * h, 0.06f * h, 0.6f * h, trunk, 6);
    sphere(pos + up(0.72f * h), 0.32f * h, leaf, 8, 5);
}

// lean is a fraction of the height: h = 5 with lean 0.2 puts the top 1 ahead of the foot. At lean
// 0 the bend vanishes as well and the trunk is straight.
void Props::palm(glm::vec3 pos, float h, float lean, float yaw) {
    const glm::vec3 f = forward(yaw);
    const glm::vec3 top = pos + f * (h * lean) + up(h);
    // The bend sits behind the straight line, so the trunk curves into its lean.
    const glm::vec3 mid = (pos + top) * 0.5f - f * (0.15f * h * lean);
    segment(pos, mid, 0.06f * h, rgb(0.6f, 0.45f, 0.28f));
    segment(mid, top, 0.05f * h, rgb(0.55f, 0.4f, 0.25f));
    for (int i = 0; i < 6; ++i) {
        const float a = TAU * static_cast<float>(i) / 6.0f;
        // A frond is long in z and yawed by a, so it points away from the trunk along its own
        // offset. The pitch of 0.35 lowers its outer end.
        box(top + glm::vec3(std::sin(a), -0.12f, std::cos(a)) * (0.25f * h), {0.12f * h, 0.08f, 0.55f * h},
            rgb(0.3f, 0.7f, 0.3f), {0.35f, a, 0.0f});
    }
    for (int i = 0; i < 3; ++i) {
        // Steps of 2.1 radians are about a third of a turn, which spreads the three nuts around
        // the trunk.
        const float a = 2.1f * static_cast<float>(i);
        sphere(top + glm::vec3(0.35f * std::sin(a), -0.4f, 0.35f * std::cos(a)), 0.05f * h,
               rgb(0.45f, 0.3f, 0.15f), 6, 3);
    }
}

// Branches leave the trunk from 0.45 h to 0.89 h, turned 2.4 radians from one to the next so that
// they do not stack up on one side.
void Props::dead_tree(glm::vec3 pos, float h, glm::vec4 col) {
    segment(pos, pos + up(h), 0.06f * h, col);
    for (int k = 0; k < 5; ++k) {
        const float kf = static_cast<float>(k);
        const float a = 2.4f * kf;
        const glm::vec3 start = pos + up((0.45f + 0.11f * kf) * h);
        const glm::vec3 end = start + glm::vec3(0.3f * h * std::sin(a), 0.2f * h, 0.3f * h * std::cos(a));
        segment(start, end, 0.025f * h, col);
        // The twig continues from the branch's end, turned 0.8 radians further and thinner, which
        // gives the limb a kink.
        const glm::vec3 twig(0.12f * h * std::sin(a + 0.8f), 0.12f * h, 0.12f * h * std::cos(a + 0.8f));
        segment(end, end + twig, 0.015f * h, col);
    }
}

void Props::cactus(glm::vec3 pos, float h, glm::vec4 col) {
    cyl(pos, 0.12f * h, 0.1f * h, h, col);
    // The sphere has the stem's top radius of 0.1 h, so it rounds off the end without a ledge.
    sphere(pos + up(h), 0.1f * h, col, 8, 3);
    struct Arm {
        // side is the sign along x and height the fraction of h at which the arm leaves the stem.
        float side, height;
    };
    static constexpr Arm ARMS[2] = {{-1.0f, 0.4f}, {1.0f, 0.55f}};
    for (const Arm& arm : ARMS) {
        const glm::vec3 root = pos + glm::vec3(arm.side * 0.1f * h, arm.height * h, 0.0f);
        const glm::vec3 elbow = root + glm::vec3(arm.side * 0.25f * h, 0.0f, 0.0f);
        // Both pieces use the same elbow and thickness, so the arm bends without a gap. The right
        // arm leaves at 0.55 h and ends at 0.85 h.
        segment(root, elbow, 0.07f * h, col);
        segment(elbow, elbow + up(0.3f * h), 0.07f * h, col);
    }
}

void Props::mushroom(glm::vec3 pos, float h, glm::vec4 cap) {
    cyl(pos, 0.15f * h, 0.12f * h, 0.7f * h, rgb(0.97f, 0.94f, 0.85f), 6);
    sphere(pos + up(0.7f * h), 0.45f * h, cap, 8, 4, {1.0f, 0.55f, 1.0f});
    for (int k = 0; k < 4; ++k) {
        // The extra 0.4 radians turns the spots off the axes. At 0.25 h from the middle the cap's
        // surface is near 0.91 h, so spots at 0.92 h lie half embedded.
        const float a = TAU * static_cast<float>(k) / 4.0f + 0.4f;
        sphere(pos + glm::vec3(0.25f * h * std::sin(a), 0.92f * h, 0.25f * h * std::cos(a)), 0.07f * h,
               glm::vec4(1.0f), 4, 3);
    }
}

// Segments are chained through prev, so the strand has no breaks. Height is split into quarters
// and the last point is exactly h up, while the sway keeps its size for any h and the radius thins
// from 0.15 to 0.075.
void Props::seaweed(glm::vec3 pos, float h, glm::vec4 col) {
    glm::vec3 prev = pos;
    for (int k = 0; k < 4; ++k) {
        const float kf = static_cast<float>(k);
        const glm::vec3 next =
            pos + glm::vec3(0.4f * std::sin(1.3f * kf), (kf + 1.0f) * h / 4.0f, 0.2f * std::cos(0.9f * kf));
        segment(prev, next, 0.15f - 0.025f * kf, col);
        prev = next;
    }
}

void Props::crystal(glm::vec3 pos, float h, glm::vec4 col, glm::vec3 tilt) {
    cyl(pos, 0.18f * h, 0.22f * h, 0.6f * h, col, 6, tilt);
    // The tip must start where the tilted shaft ends, so the shaft's length is turned by the same
    // tilt. An untilted offset would pull the two apart for any tilt that leans the crystal.
    const glm::vec3 tip_base = pos + Node3D::euler_basis(tilt) * up(0.6f * h);
    cyl(tip_base, 0.22f * h, 0.0f, 0.4f * h, lightened(col, 0.2f), 6, tilt);
}

void Props::hill(glm::vec3 pos, float r, float h, glm::vec4 col, std::optional<glm::vec4> cap) {
    cyl(pos, r, 0.45f * r, h, col, 10);
    // The cap starts 0.01 below the hill's top and has the same radius, so no gap shows between
    // them. Without a cap colour the hill is left bare.
    if (cap) cyl(pos + up(h - 0.01f), 0.45f * r, 0.45f * r, 0.2f, *cap, 10);
}

void Props::mountain(glm::vec3 pos, float r, float h, glm::vec4 col, glm::vec4 snow_col) {
    cyl(pos, r, 0.0f, h, col, 7);
    // At 0.65 h the rock cone has a radius of 0.35 r. The snow cone is 0.05 wider there and 0.02
    // taller, with the same seven sides, so it covers the peak without sharing its faces: r = 10
    // gives 3.55 over 3.5.
    cyl(pos + up(0.65f * h), 0.35f * r + 0.05f, 0.0f, 0.35f * h + 0.02f, snow_col, 7);
}

// The puffs run along x from -1.65 s to 1.65 s and alternate between radii 0.9 s and 1.2 s, wide
// enough to overlap. The sines stand in for random scatter, so equal arguments give an equal
// cloud.
void Props::cloud(glm::vec3 pos, float s, glm::vec4 col) {
    for (int k = 0; k < 4; ++k) {
        const float kf = static_cast<float>(k);
        const glm::vec3 offset((kf - 1.5f) * 1.1f, 0.3f * std::sin(1.7f * kf), 0.4f * std::cos(2.3f * kf));
        sphere(pos + offset * s, (0.9f + 0.3f * static_cast<float>(k % 2)) * s, col, 8, 4);
    }
}
