// Christmas, sweets, Halloween and magic props of the builder.
#include "kit/props.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/node3d.h"
#include "kit/prop_catalogue.h"

using namespace prop_kit;

namespace {

const glm::vec4 CANE_RED = rgb(0.9f, 0.1f, 0.15f);
// The stem cylinders and the hook segments share this radius, so the tube keeps one thickness
// where they meet. It stays fixed whatever height is asked for.
constexpr float CANE_R = 0.18f;
constexpr float CANE_BAND = 0.4f;  // nominal band height of the stem and radius of the hook, m

}  // namespace

void Props::gift(glm::vec3 pos, glm::vec3 size, glm::vec4 col, glm::vec4 ribbon, float yaw) {
    const glm::vec3 centre = pos + up(size.y * 0.5f);
    box(centre, size, col, yawed(yaw));
    box(centre, size + glm::vec3(0.04f, 0.04f, -0.8f * size.z), ribbon, yawed(yaw));
    box(centre, size + glm::vec3(-0.8f * size.x, 0.04f, 0.04f), ribbon, yawed(yaw));
    // The bow is sized from the shorter side of the top. Its widest reach is 0.18 * 1.6 = 0.288 of
    // that side from the middle, so it stays within the lid even on a long, narrow gift.
    sphere(pos + up(size.y + 0.12f), 0.18f * std::min(size.x, size.z), ribbon, 6, 3, {1.6f, 0.8f, 1.0f});
}

void Props::candy_cane(glm::vec3 pos, float h, float yaw) {
    // A cane shorter than one band has no stem; the cap keeps absurd heights finite.
    const int n = h >= CANE_BAND ? static_cast<int>(std::min(h / CANE_BAND, 1000.0f)) : 0;
    // The band count was rounded down, so the height is shared out again to fill h exactly: h =
    // 1.5 gives 3.75, hence 3 bands of 0.5 each. With n = 0 the body never runs and nothing is
    // divided by zero.
    for (int k = 0; k < n; ++k) {
        const float band = h / static_cast<float>(n);
        const glm::vec4 col = k % 2 == 0 ? CANE_RED : glm::vec4(1.0f);
        cyl(pos + up(static_cast<float>(k) * band), CANE_R, CANE_R, band, col, 6);
    }
    // The hook is a half circle rising from the stem's top and coming down ahead along F.
    const glm::vec3 c = pos + up(h);
    const glm::vec3 f = forward(yaw);
    // Angle 0 gives the stem's top itself, PI / 2 a point 0.4 ahead and 0.4 up, and PI a point 0.8
    // ahead at the stem's height again.
    const auto at = [&](float a) {
        return c + f * (CANE_BAND - CANE_BAND * std::cos(a)) + up(CANE_BAND * std::sin(a));
    };
    // Five straight pieces of 36 degrees stand in for the half circle. Neighbours evaluate at() at
    // the same angle and therefore share an end point.
    for (int k = 0; k < 5; ++k) {
        const float kf = static_cast<float>(k);
        segment(at(PI * kf / 5.0f), at(PI * (kf + 1.0f) / 5.0f), CANE_R, k % 2 == 1 ? CANE_RED : glm::vec4(1.0f));
    }
}

// The tree and the seven even-numbered baubles go into this builder, the small lights and the star
// into g. A null g leaves out the lights and the star. h must not be zero, because the ornament
// radius divides by it.
void Props::xmas_tree(glm::vec3 pos, float h, Props* g) {
    pine(pos, h, rgb(0.12f, 0.45f, 0.25f));
    const std::array<glm::vec4, 4> colours = {rgb(0.95f, 0.15f, 0.2f), rgb(1.0f, 0.8f, 0.2f),
                                              rgb(0.25f, 0.5f, 1.0f), rgb(0.85f, 0.3f, 0.9f)};
    for (int k = 0; k < 14; ++k) {
        const float kf = static_cast<float>(k);
        // Ornaments climb from 0.25 h to about 0.76 h at k = 13, while the ring radius shrinks
        // from about 0.28 h to 0.11 h, plus 0.1, to follow the narrowing tree.
        const float y = h * (0.25f + 0.55f * kf / 14.0f);
        const float rr = 0.3f * h * (1.0f - (y / h - 0.18f) / 0.9f) + 0.1f;
        // A step of 2.4 radians is about 137.5 degrees, which keeps successive ornaments from
        // lining up in columns.
        const float a = 2.4f * kf;
        const glm::vec3 at = pos + glm::vec3(rr * std::sin(a), y, rr * std::cos(a));
        if (k % 2 == 0) {
            sphere(at, 0.035f * h, colours[k % 4], 6, 4);
        } else if (g) {
            g->sphere(at, 0.022f * h, lightened(colours[(k + 1) % 4], 0.3f), 4, 3);
        }
    }
    if (!g) return;
    // Five rays in the x-y plane, each rolled to point away from the star's centre.
    for (int k = 0; k < 5; ++k) {
        // The box is long in y, and rolling it by -a turns that axis to (sin a, cos a), the same
        // direction its centre is moved in. At h = 6 a ray is 0.55 long and centred 0.25 out, so
        // it reaches from -0.025 to 0.525 and the five overlap in the middle.
        const float a = TAU * static_cast<float>(k) / 5.0f;
        g->box(pos + glm::vec3(0.25f * std::sin(a), 1.02f * h + 0.25f * std::cos(a), 0.0f),
               glm::vec3(0.2f, 0.55f, 0.12f) * (h / 6.0f), rgb(1.0f, 0.9f, 0.3f), {0.0f, 0.0f, -a});
    }
}

// Offsets are written for a sleigh of size 1 facing +z, scaled by s and then turned by yaw, so the
// parts stay together at any size and heading.
void Props::sleigh(glm::vec3 pos, float s, float yaw) {
    const glm::vec4 red = rgb(0.85f, 0.12f, 0.15f);
    const glm::vec4 gold = rgb(1.0f, 0.8f, 0.3f);
    box(pos + up(0.9f * s), glm::vec3(1.6f, 0.9f, 2.4f) * s, red, yawed(yaw));
    box(pos + turned(glm::vec3(0.0f, 1.6f, -0.9f) * s, yaw), glm::vec3(1.6f, 0.9f, 0.3f) * s, red, yawed(yaw));
    for (const float x : {-0.7f, 0.7f}) {
        box(pos + turned(glm::vec3(x, 0.15f, 0.1f) * s, yaw), glm::vec3(0.12f, 0.1f, 3.0f) * s, gold, yawed(yaw));
        // The runner is 3.0 long and centred at z = 0.1, so it ends at z = 1.6, exactly where this
        // upward curl begins.
        segment(pos + turned(glm::vec3(x, 0.15f, 1.6f) * s, yaw), pos + turned(glm::vec3(x, 0.6f, 1.9f) * s, yaw),
                0.06f * s, gold);
    }
    // The gifts stand at 1.35 s, the top of the body: its centre at 0.9 s plus half its height of
    // 0.9 s.
    gift(pos + turned(glm::vec3(-0.3f, 1.35f, -0.3f) * s, yaw), glm::vec3(0.7f, 0.6f, 0.7f) * s,
         rgb(0.2f, 0.6f, 0.3f), rgb(1.0f, 0.85f, 0.3f), yaw);
    gift(pos + turned(glm::vec3(0.3f, 1.35f, 0.4f) * s, yaw), glm::vec3(0.6f, 0.8f, 0.6f) * s,
         rgb(0.3f, 0.45f, 0.95f), glm::vec4(1.0f), yaw + 0.4f);
}

// The door and windows are centred at 1.31 s, just past half of the 2.6 s depth handed to house(),
// so they show in front of the wall plane. The windows go into g and are left out when it is null.
void Props::gingerbread(glm::vec3 pos, float s, float yaw, Props* g) {
    house(pos, glm::vec3(3.0f, 2.4f, 2.6f) * s, rgb(0.7f, 0.42f, 0.22f), rgb(0.98f, 0.98f, 1.0f), yaw);
    box(pos + turned(glm::vec3(0.0f, 0.8f, 1.31f) * s, yaw), glm::vec3(0.8f, 1.6f, 0.06f) * s,
        rgb(0.95f, 0.3f, 0.4f), yawed(yaw));
    sphere(pos + turned(glm::vec3(-1.55f, 2.45f, 1.35f) * s, yaw), 0.2f * s, rgb(0.95f, 0.2f, 0.3f), 6, 4);
    sphere(pos + turned(glm::vec3(1.55f, 2.45f, 1.35f) * s, yaw), 0.2f * s, rgb(0.3f, 0.8f, 0.4f), 6, 4);
    if (!g) return;
    for (const float x : {-0.9f, 0.9f}) {
        g->box(pos + turned(glm::vec3(x, 1.5f, 1.31f) * s, yaw), glm::vec3(0.6f, 0.6f, 0.05f) * s,
               rgb(1.0f, 0.85f, 0.4f), yawed(yaw));
    }
}

void Props::lollipop(glm::vec3 pos, float h, glm::vec4 col, glm::vec4 col2, float yaw) {
    cyl(pos, 0.12f, 0.12f, h, rgb(0.97f, 0.97f, 0.97f), 6);
    struct Disc {
        // The radius is a fraction of the lollipop's height, while the thickness is used as it
        // stands and does not grow with h.
        float r, thick;
        int sides;
        bool second;
    };
    // Each smaller disc is a little thicker, so its ring shows on both faces.
    static constexpr Disc DISCS[3] = {{0.3f, 0.3f, 14, false}, {0.2f, 0.34f, 12, true}, {0.1f, 0.38f, 10, false}};
    const glm::vec3 top = pos + up(h);
    const glm::vec3 f = forward(yaw);
    for (const Disc& d : DISCS) {
        // A cylinder grows from its base, so starting half a thickness behind the stick centres
        // the three discs on one plane. The middle disc starts 0.17 back against 0.15 for the
        // large one and so stands out 0.02 on both sides.
        cyl(top - f * (d.thick * 0.5f), d.r * h, d.r * h, d.thick, d.second ? col2 : col, d.sides,
            {PI / 2.0f, yaw, 0.0f});
    }
}

// The parts are stacked with overlap so that no gap shows: the cream bulges down into the cup
// below its rim at 1.0 s, the second dollop starts at 1.18 s inside the first, and the cherry at
// 1.85 s inside the second.
void Props::cupcake(glm::vec3 pos, float s, glm::vec4 cream, glm::vec4 cup) {
    cyl(pos, 0.7f * s, 0.95f * s, 1.0f * s, cup, 12);
    sphere(pos + up(1.15f * s), 0.95f * s, cream, 10, 5, {1.0f, 0.55f, 1.0f});
    sphere(pos + up(1.6f * s), 0.6f * s, cream, 8, 5, {1.0f, 0.7f, 1.0f});
    sphere(pos + up(2.1f * s), 0.25f * s, rgb(0.9f, 0.1f, 0.15f), 6, 4);
}

// The ring lies in the local x-z plane and rot tips it as a whole. Bead centres are about 0.62 r
// apart and the beads are r wide, so ten of them merge into one ring.
void Props::donut(glm::vec3 pos, float r, glm::vec4 glaze, glm::vec3 rot) {
    const glm::mat3 basis = Node3D::euler_basis(rot);
    const glm::vec3 axis = basis * up(1.0f);
    for (int k = 0; k < 10; ++k) {
        const float a = TAU * static_cast<float>(k) / 10.0f;
        const glm::vec3 bead = pos + basis * (glm::vec3(std::sin(a), 0.0f, std::cos(a)) * r);
        sphere(bead, 0.5f * r, rgb(0.85f, 0.6f, 0.35f), 6, 4, {1.0f, 0.8f, 1.0f});
        // The glaze is lifted along the ring's turned axis, so it stays on the donut's own upper
        // side when rot tips it.
        sphere(bead + axis * (0.15f * r), 0.45f * r, glaze, 6, 4, {1.0f, 0.6f, 1.0f});
    }
}

// The cone stands on its narrow end and scoops[0] is the lowest scoop. Scoops are 0.54 h wide but
// 0.3 h apart, so they sink into one another. An empty span leaves the bare cone.
void Props::ice_cream(glm::vec3 pos, float h, std::span<const glm::vec4> scoops) {
    cyl(pos, 0.05f, 0.25f * h, 0.6f * h, rgb(0.88f, 0.68f, 0.4f));
    for (size_t k = 0; k < scoops.size(); ++k) {
        sphere(pos + up((0.68f + 0.3f * static_cast<float>(k)) * h), 0.27f * h, scoops[k]);
    }
}

void Props::pumpkin(glm::vec3 pos, float r, glm::vec4 col) {
    for (int k = 0; k < 4; ++k) {
        // Four overlapping lobes sit a quarter turn apart. The odd ones, out along x, are wider;
        // yawing a lobe by its own angle keeps that extra width across its outward direction.
        const float a = TAU * static_cast<float>(k) / 4.0f;
        const glm::vec3 scale = k % 2 == 0 ? glm::vec3(0.75f, 1.0f, 0.75f) : glm::vec3(1.0f, 1.0f, 0.75f);
        sphere(pos + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * (0.25f * r) + up(0.8f * r), 0.75f * r, col, 8, 5,
               scale, yawed(a));
    }
    // The stem starts below the lobes' tops at 1.55 r, so it grows out of the dip between them.
    cyl(pos + up(1.45f * r), 0.12f * r, 0.08f * r, 0.4f * r, rgb(0.35f, 0.5f, 0.15f), 5);
}

void Props::cauldron(glm::vec3 pos, float s, Props* g) {
    const glm::vec4 iron = rgb(0.15f, 0.15f, 0.18f);
    sphere(pos + up(0.8f * s), 1.0f * s, iron, 10, 6, {1.0f, 0.85f, 1.0f});
    cyl(pos + up(1.35f * s), 0.85f * s, 0.85f * s, 0.15f * s, rgb(0.2f, 0.2f, 0.22f), 10);
    for (int k = 0; k < 3; ++k) {
        const float a = TAU * static_cast<float>(k) / 3.0f;
        const glm::vec3 d(std::sin(a), 0.0f, std::cos(a));
        // A leg starts inside the body, 0.6 s out and 0.3 s up, and splays to 0.8 s out at ground
        // level.
        segment(pos + (d * 0.6f + up(0.3f)) * s, pos + d * (0.8f * s), 0.1f * s, iron);
    }
    if (!g) return;
    g->cyl(pos + up(1.38f * s), 0.8f * s, 0.8f * s, 0.06f, rgb(0.4f, 1.0f, 0.3f), 10);
    for (int k = 0; k < 4; ++k) {
        const float kf = static_cast<float>(k);
        // Successive bubbles are 1.9 radians further round and 0.1 s higher, from 1.55 s to 1.85
        // s.
        const glm::vec3 at(0.4f * std::sin(1.9f * kf), 1.55f + 0.1f * kf, 0.4f * std::cos(1.9f * kf));
        g->sphere(pos + at * s, 0.18f * s, rgb(0.5f, 1.0f, 0.4f), 6, 3);
    }
}

void Props::witch_hat(glm::vec3 pos, float s, glm::vec4 col) {
    cyl(pos, 1.0f * s, 1.0f * s, 0.08f * s, col, 12);
    // The cone leans by 0.15 radians about x while the brim stays level. The band below is wider
    // than the cone at its height, so the lean does not push the cone through it.
    cyl(pos, 0.5f * s, 0.0f, 1.6f * s, col, 10, {0.15f, 0.0f, 0.0f});
    cyl(pos + up(0.08f * s), 0.52f * s, 0.5f * s, 0.18f * s, rgb(0.95f, 0.6f, 0.1f), 10);
}
