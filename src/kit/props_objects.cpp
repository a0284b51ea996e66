// Object props of the builder: gears, toys, tools, vessels and treasure.
#include "kit/props.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/node3d.h"
#include "kit/prop_catalogue.h"

using namespace prop_kit;

// pos is the gear's centre, so the disc starts half a thickness back along the turned axis. The
// disc gets at least eight sides to stay roundish with few teeth, and a count of zero or less
// gives a plain disc with a hub.
void Props::gear(glm::vec3 pos, float r, int teeth, glm::vec4 col, glm::vec3 rot, float thick) {
    const glm::mat3 basis = Node3D::euler_basis(rot);
    const glm::vec3 axis = basis * up(1.0f);
    cyl(pos - axis * (0.5f * thick), r, r, thick, col, std::max(teeth, 8), rot);
    // The hub stands out 0.3 thick on each face.
    cyl(pos - axis * (0.8f * thick), 0.25f * r, 0.25f * r, 1.6f * thick, darkened(col, 0.3f), 8, rot);
    for (int i = 0; i < teeth; ++i) {
        const float a = TAU * static_cast<float>(i) / static_cast<float>(teeth);
        // This direction lies in the gear's own plane. The tooth is first yawed by a to face along
        // it, and then the gear's basis tips both position and tooth. The product must keep that
        // order, or teeth on a tilted gear would turn about the wrong axis.
        const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
        // Each tooth reaches 0.5 beyond the rim whatever the radius.
        _box(pos + basis * (out * (r + 0.25f)), {0.5f, thick, 0.5f}, col, basis * Node3D::euler_basis(yawed(a)));
    }
}

void Props::globe(glm::vec3 pos, float r) {
    cyl(pos, 0.6f * r, 0.3f * r, 0.3f * r, rgb(0.45f, 0.3f, 0.18f));
    // The post ends inside the ball, whose underside is at 0.35 r, so just a short piece of it
    // shows above the foot.
    segment(pos + up(0.3f * r), pos + up(1.2f * r), 0.06f * r, rgb(0.75f, 0.6f, 0.25f));
    const glm::vec3 ball = pos + up(1.35f * r);
    sphere(ball, r, rgb(0.3f, 0.55f, 0.9f), 12, 7);
    for (int k = 0; k < 4; ++k) {
        const float kf = static_cast<float>(k);
        // Normalising puts the patches at an equal distance from the ball's centre whatever the
        // sines give.
        const glm::vec3 dir =
            glm::normalize(glm::vec3(std::sin(1.7f * kf), 0.5f * std::sin(1.3f * kf), std::cos(1.7f * kf)));
        // A patch centred at 0.8 r is mostly buried and shows as a low bulge on the surface.
        sphere(ball + dir * (0.8f * r), 0.35f * r, rgb(0.35f, 0.7f, 0.35f), 6, 4, {1.0f, 0.6f, 1.0f});
    }
}

// The heights 0.1 h, 0.8 h and 0.1 h add up to h. The thread is narrower than the two flanges, so
// they stand out by 0.1 h.
void Props::spool(glm::vec3 pos, float h, glm::vec4 col, glm::vec4 wood) {
    cyl(pos, 0.45f * h, 0.45f * h, 0.1f * h, wood, 12);
    cyl(pos + up(0.1f * h), 0.35f * h, 0.35f * h, 0.8f * h, col, 12);
    cyl(pos + up(0.9f * h), 0.45f * h, 0.45f * h, 0.1f * h, wood, 12);
}

void Props::bucket(glm::vec3 pos, float r, glm::vec4 paint, glm::vec4 col) {
    cyl(pos, 0.85f * r, r, 1.5f * r, col, 12);
    // The paint disc is slightly narrower than the rim radius r, so the bucket's edge frames it.
    cyl(pos + up(1.5f * r), 0.95f * r, 0.95f * r, 0.06f, paint, 12);
    for (int k = 0; k < 3; ++k) {
        const float a = 2.2f * static_cast<float>(k);
        // A drip is 0.6 r tall and centred at 1.2 r, so it hangs from the rim at 1.5 r down to 0.9
        // r. It straddles the wall and shows on the outside.
        box(pos + glm::vec3(0.97f * r * std::sin(a), 1.2f * r, 0.97f * r * std::cos(a)), {0.35f, 0.6f * r, 0.35f},
            paint, yawed(a));
    }
}

// Handle, ferrule and bristles follow one another along the turned axis: 0.6 h, 0.12 h and 0.28 h
// make h. They take the same rot, without which they would not line up.
void Props::brush(glm::vec3 pos, float h, glm::vec4 paint, glm::vec3 rot) {
    const glm::vec3 axis = Node3D::euler_basis(rot) * up(1.0f);
    cyl(pos, 0.04f * h, 0.05f * h, 0.6f * h, rgb(0.6f, 0.4f, 0.22f), 6, rot);
    cyl(pos + axis * (0.6f * h), 0.06f * h, 0.06f * h, 0.12f * h, rgb(0.75f, 0.75f, 0.8f), 8, rot);
    cyl(pos + axis * (0.72f * h), 0.07f * h, 0.02f * h, 0.28f * h, paint, 8, rot);
}

// pos is the cube's centre. Pip positions are fractions of the edge s, so 0.5 s lies on a face.
void Props::dice(glm::vec3 pos, float s, glm::vec4 col, float yaw, glm::vec4 dot) {
    box(pos, glm::vec3(s), col, yawed(yaw));
    // Three pips on a diagonal of the top face, four in the corners of the front face.
    static constexpr std::array<std::array<float, 2>, 3> TOP = {{{-0.25f, -0.25f}, {0.0f, 0.0f}, {0.25f, 0.25f}}};
    static constexpr std::array<std::array<float, 2>, 4> FRONT = {
        {{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}}};
    for (const auto& p : TOP) {
        // The pip is a plate 0.02 thick centred on the face, so half of it stands out and its
        // surface does not coincide with the cube's.
        box(pos + turned({p[0] * s, 0.5f * s, p[1] * s}, yaw), {0.14f * s, 0.02f, 0.14f * s}, dot, yawed(yaw));
    }
    for (const auto& p : FRONT) {
        box(pos + turned({p[0] * s, p[1] * s, 0.5f * s}, yaw), {0.14f * s, 0.14f * s, 0.02f}, dot, yawed(yaw));
    }
}

// Chips are 0.28 thick and 0.3 apart, which leaves a 0.02 gap that sets them off from one another.
// The sine shifts them by at most 0.05 for an uneven stack, and n of zero or less adds nothing.
void Props::chips(glm::vec3 pos, int n, glm::vec4 col) {
    for (int k = 0; k < n; ++k) {
        const float kf = static_cast<float>(k);
        cyl(pos + glm::vec3(0.05f * std::sin(kf), 0.3f * kf, 0.0f), 1.0f, 1.0f, 0.28f,
            k % 2 == 0 ? col : lightened(col, 0.5f), 12);
    }
}

// The neck starts at 0.55 h, inside the bulb that ends at 0.65 h, and reaches h. The liquid goes
// into g, so a null g gives a flask without it.
void Props::flask(glm::vec3 pos, float h, glm::vec4 liquid, Props* g) {
    const glm::vec4 glass = rgb(0.85f, 0.92f, 0.98f);
    cyl(pos, 0.35f * h, 0.35f * h, 0.08f * h, rgb(0.3f, 0.3f, 0.35f), 10);
    sphere(pos + up(0.35f * h), 0.3f * h, glass, 10, 6);
    cyl(pos + up(0.55f * h), 0.08f * h, 0.08f * h, 0.45f * h, glass);
    if (g) g->sphere(pos + up(0.3f * h), 0.26f * h, liquid, 10, 6, {1.05f, 0.9f, 1.05f});
}

// The flame belongs to this builder and is drawn even without g, which receives just the inner
// glow. It begins at about 0.95 h, below the candle's top, so it does not float.
void Props::candle(glm::vec3 pos, float h, Props* g, glm::vec4 col) {
    cyl(pos, 0.12f * h, 0.12f * h, h, col);
    sphere(pos + up(1.08f * h), 0.07f * h, rgb(1.0f, 0.75f, 0.25f), 6, 4, {1.0f, 1.8f, 1.0f});
    if (g) g->sphere(pos + up(1.12f * h), 0.05f * h, rgb(1.0f, 0.95f, 0.6f), 6, 4, {1.0f, 1.6f, 1.0f});
}

void Props::chest(glm::vec3 pos, float s, float yaw, Props* g) {
    box(pos + up(0.45f * s), glm::vec3(1.6f, 0.9f, 1.0f) * s, rgb(0.55f, 0.32f, 0.15f), yawed(yaw));
    // The open lid leans back behind the body.
    box(pos + turned(glm::vec3(0.0f, 1.25f, -0.6f) * s, yaw), glm::vec3(1.6f, 0.9f, 0.12f) * s,
        rgb(0.5f, 0.28f, 0.12f), {-0.5f, yaw, 0.0f});
    // The metal band is 0.1 s wider and 0.05 s deeper than the body, so it stands out on all four
    // sides.
    box(pos + up(0.45f * s), glm::vec3(1.7f, 0.15f, 1.05f) * s, rgb(0.9f, 0.75f, 0.25f), yawed(yaw));
    if (!g) return;
    for (int k = 0; k < 6; ++k) {
        // Integer division gives the row and the remainder the column, two rows of three: k = 4 is
        // column 1, row 1, at (0, 1.07, 0.05). Pieces reach below the body's top at 0.9 s, so they
        // look heaped inside.
        const float col = static_cast<float>(k % 3), row = static_cast<float>(k / 3);
        const glm::vec3 at(-0.5f + 0.5f * col, 0.95f + 0.12f * row, -0.15f + 0.2f * row);
        g->sphere(pos + turned(at * s, yaw), 0.22f * s, rgb(1.0f, 0.85f, 0.3f), 6, 3);
    }
}
