// The lucky colours' decor: the stage frame and pillars, the sign's bulbs, spotlight towers,
// paint buckets, puddles and a palette in the sea.
#include <cmath>

#include "engine/core/node3d.h"
#include "engine/core/random.h"
#include "kit/dressing.h"
#include "kit/props.h"
#include "levels/party/colors/level_colors.h"

namespace {

constexpr float TAU = 6.2831853f;
constexpr float SEA_Y = -6.0f;
// The outer tile centres lie at 6.6 m and half a tile is 1.6 m; the further 5 cm is a gap between
// the tiles and the frame.
constexpr float EDGE = 8.25f;  // the tiles end at 8.2 m
constexpr float FRAME_W = 0.6f;
constexpr glm::vec4 WOOD{0.55f, 0.36f, 0.22f, 1.0f};
constexpr glm::vec4 WOOD_DARK{0.42f, 0.27f, 0.17f, 1.0f};
constexpr glm::vec4 GOLD{0.95f, 0.78f, 0.3f, 1.0f};
constexpr glm::vec4 LAMP{1.0f, 0.95f, 0.7f, 1.0f};
constexpr glm::vec4 FOAM{0.93f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 WAVE{0.55f, 0.78f, 0.95f, 1.0f};
constexpr glm::vec4 STEEL{0.35f, 0.36f, 0.4f, 1.0f};

glm::vec3 at(float bearing, float dist, float y) { return dressing::at_bearing(bearing, dist, y); }

}  // namespace

// The parts share out their shapes by kind: the lamp spheres go into g, all the solid pieces into
// p.
void LevelColors::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& g) {
        _stage(p, g);
        _towers(p, g);
        _paint_props(p);
        _sea_decor(p);
    });
}

void LevelColors::_stage(Props& p, Props& g) const {
    // The middle of the frame's width, 8.55 m out; len is the full outer side, 17.7 m.
    const float mid = EDGE + FRAME_W * 0.5f;
    const float len = 2.0f * (EDGE + FRAME_W);
    for (float s : {-1.0f, 1.0f}) {
        p.box({0.0f, -0.3f, s * mid}, {len, 0.6f, FRAME_W}, WOOD);
        // Shortened by a frame width at each end, to 16.5 m, so these beams fit between the other
        // two instead of overlapping them at the corners.
        p.box({s * mid, -0.3f, 0.0f}, {FRAME_W, 0.6f, len - 2.0f * FRAME_W}, WOOD);
        p.box({0.0f, 0.03f, s * (EDGE + FRAME_W - 0.05f)}, {len, 0.06f, 0.1f}, GOLD);
        p.box({s * (EDGE + FRAME_W - 0.05f), 0.03f, 0.0f}, {0.1f, 0.06f, len}, GOLD);
    }
    // Under the tiles, seen as they fall: the stage's beams.
    for (int i = -2; i <= 2; ++i)
        p.box({3.3f * static_cast<float>(i), -1.2f, 0.0f}, {0.3f, 0.4f, len - 0.4f}, WOOD_DARK);
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            // The foot is half a metre under the sea, at y = -6.5, and the heights below count
            // from it: the pillar ends at 1.2, the gold collar starts at 0.7 and the lamp is
            // centred at 1.6.
            const glm::vec3 foot{sx * mid, SEA_Y - 0.5f, sz * mid};
            p.cyl(foot, 0.5f, 0.45f, 7.7f, WOOD_DARK, 10);
            p.cyl(foot + glm::vec3(0.0f, 7.2f, 0.0f), 0.55f, 0.55f, 0.15f, GOLD, 10);
            p.cyl(foot + glm::vec3(0.0f, 7.35f, 0.0f), 0.08f, 0.08f, 0.6f, STEEL, 6);
            g.sphere(foot + glm::vec3(0.0f, 8.1f, 0.0f), 0.3f, LAMP, 10, 6);
            p.cyl({foot.x, SEA_Y - 0.04f, foot.z}, 0.95f, 0.85f, 0.08f, FOAM, 12);
        }
    }
    // The sign's gold frame with its 22 bulbs, just in front of the board.
    const glm::vec3 c{0.0f, 7.0f, -11.6f + 0.25f};
    // The bars lie just outside the 9 by 3.5 m board: 1.75 + 0.15 = 1.9 up and down, 4.5 + 0.15 =
    // 4.65 to the sides. The long bars are 9.6 m so that they also cover the corners.
    p.box(c + glm::vec3(0.0f, 1.9f, 0.0f), {9.6f, 0.3f, 0.15f}, GOLD);
    p.box(c + glm::vec3(0.0f, -1.9f, 0.0f), {9.6f, 0.3f, 0.15f}, GOLD);
    p.box(c + glm::vec3(4.65f, 0.0f, 0.0f), {0.3f, 3.5f, 0.15f}, GOLD);
    p.box(c + glm::vec3(-4.65f, 0.0f, 0.0f), {0.3f, 3.5f, 0.15f}, GOLD);
    // Eight bulbs from x = -4.2 to 4.2 in two rows make 16; the loop after this adds three on each
    // side, at heights that leave the corners to these rows.
    for (int i = 0; i < 8; ++i) {
        const float x = -4.2f + 1.2f * static_cast<float>(i);
        for (float y : {1.9f, -1.9f}) g.sphere(c + glm::vec3(x, y, 0.1f), 0.12f, LAMP, 6, 4);
    }
    for (int i = 0; i < 3; ++i) {
        const float y = -1.0f + 1.0f * static_cast<float>(i);
        for (float x : {4.65f, -4.65f}) g.sphere(c + glm::vec3(x, y, 0.1f), 0.12f, LAMP, 6, 4);
    }
}

void LevelColors::_towers(Props& p, Props& g) const {
    for (float s : {-1.0f, 1.0f}) {
        // Four legs of 16 m rise from the sea to y = 10, and the platform is centred 0.1 m above
        // their tops.
        const glm::vec3 foot{s * 15.0f, SEA_Y, -12.0f};
        for (float dx : {-0.8f, 0.8f})
            for (float dz : {-0.8f, 0.8f}) p.cyl(foot + glm::vec3(dx, 0.0f, dz), 0.15f, 0.12f, 16.0f, STEEL, 6);
        p.box(foot + glm::vec3(0.0f, 16.1f, 0.0f), {2.2f, 0.25f, 2.2f}, STEEL);
        // The lamp housing tilted toward the stage.
        const float yaw = s > 0.0f ? -0.9f : 0.9f;
        p.box(foot + glm::vec3(0.0f, 16.9f, 0.0f), {1.2f, 1.0f, 1.4f}, {0.2f, 0.2f, 0.24f, 1.0f}, {-0.5f, yaw, 0.0f});
        // Shifted toward the middle in x by -s and forward in z, so that the glow shows on the
        // side of the housing that faces the stage.
        g.sphere(foot + glm::vec3(-s * 0.45f, 16.6f, 0.55f), 0.4f, LAMP, 10, 6);
    }
}

void LevelColors::_paint_props(Props& p) const {
    for (int i = 0; i < COLOR_COUNT; ++i) {
        // One bucket every 72 degrees, with the whole ring turned by 0.6 radians.
        const float b = TAU * static_cast<float>(i) / 5.0f + 0.6f;
        const glm::vec3 foot = at(b, 17.0f, SEA_Y);
        p.bucket(foot, 1.6f, COLS[i]);
        p.brush(foot + at(b + 1.5f, 2.2f, 0.0f), 3.5f, COLS[i], {0.3f, b, 0.2f});
        // Half a step further round, 36 degrees, so each puddle lies between two buckets and
        // nearer the stage, at 12 m instead of 17 m.
        const float pb = b + TAU / 10.0f;
        p.cyl(at(pb, 12.0f, SEA_Y), 1.3f, 1.3f, 0.06f, COLS[i], 14);
    }
    // A tilted painter's palette with its five blobs.
    const glm::vec3 pal{16.0f, 0.0f, -14.0f};
    const glm::vec3 tilt{0.35f, -0.6f, 0.15f};
    p.cyl(pal, 2.6f, 2.6f, 0.2f, {0.85f, 0.65f, 0.42f, 1.0f}, 16, tilt);
    for (int i = 0; i < COLOR_COUNT; ++i) {
        // Steps of 60 degrees for five blobs, so the sixth place on the palette stays empty.
        const float a = TAU * static_cast<float>(i) / 6.0f;
        const glm::vec3 local{std::sin(a) * 1.7f, 0.25f, std::cos(a) * 1.7f};
        // Tilted with the palette: the blobs' offsets go through the same turn.
        const glm::mat3 rot = Node3D::euler_basis(tilt);
        p.sphere(pal + rot * local, 0.4f, COLS[i], 8, 5, {1.0f, 0.45f, 1.0f}, tilt);
    }
}

void LevelColors::_sea_decor(Props& p) const {
    // The streaks lie 2 cm above SEA_Y. Their random draws come after build has made the first
    // colouring, so changing their count leaves that colouring alone.
    dressing::sea_streaks(p, context().rng,
                          {.count = 22, .near = 14.0f, .far = 42.0f, .y = SEA_Y + 0.02f, .color = WAVE});
}
