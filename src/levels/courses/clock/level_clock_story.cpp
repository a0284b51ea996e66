// The clock works' scenery: plank paving, pipes, brass trim, columns with banners, fences, clock
// faces, cuckoo clocks, an hourglass, wind-up keys and turning gears. Nothing here collides; every
// draw happens even with the decor off, so the peers' generators stay in step.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/clock/level_clock.h"

namespace {

using prop_kit::darkened;
using prop_kit::forward;
using prop_kit::PI;
using prop_kit::right_of;

constexpr float BOARD_W = 0.92f;
constexpr float BOARD_LEN = 2.9f;
constexpr float BOARD_PITCH = 3.0f;
constexpr float HALF_BOARD = 1.4f;
constexpr float HALF_PITCH = 1.5f;
constexpr float LAST_MIN = 0.3f;
// Half a board's thickness: used as the centre height as well, it puts the underside on the floor
// and the top 0.024 above it.
constexpr float BOARD_LIFT = 0.012f;
constexpr int TURNING_GEARS = 14;
constexpr glm::vec4 GREY{0.6f, 0.55f, 0.5f, 1.0f};
constexpr glm::vec4 YELLOW{1.0f, 0.85f, 0.2f, 1.0f};
constexpr glm::vec4 BIRD{0.55f, 0.4f, 0.3f, 1.0f};
constexpr glm::vec4 BEAK{0.95f, 0.5f, 0.15f, 1.0f};
constexpr glm::vec4 ROOF{0.3f, 0.16f, 0.1f, 1.0f};
constexpr glm::vec4 GLASS{0.75f, 0.88f, 0.95f, 1.0f};
constexpr glm::vec4 SAND{0.93f, 0.78f, 0.45f, 1.0f};

struct Face {
    glm::vec3 c;
    float r;
    float yaw;
};
// The faces beside the track look inward across it; the last, twice the size, stands beyond the
// finish and looks back up the course.
constexpr std::array<Face, 5> FACES = {{
    {{-17.0f, 3.0f, -30.0f}, 7.0f, PI * 0.5f},
    {{17.0f, 4.0f, -75.0f}, 7.0f, -PI * 0.5f},
    {{-17.0f, 3.5f, -122.0f}, 7.0f, PI * 0.5f},
    {{17.0f, 4.0f, -170.0f}, 7.0f, -PI * 0.5f},
    {{0.0f, 14.0f, -251.5f}, 14.0f, 0.0f},
}};

// The rotation that turns a cylinder's axis (local up) to face along `yaw`.
glm::vec3 facing(float yaw) { return {PI * 0.5f, yaw, 0.0f}; }

}  // namespace

// Works in distances from z0 and applies the sign at the end, so either z direction gives the same
// layout. Non-finite input or a width under 1 yields no boards. For 4 to -12.5 the length is 16.5:
// an even column gets five full boards and one of 1.5, an odd column a half board and then five
// full ones.
std::vector<LevelClock::Board> LevelClock::plank_boards(float z0, float z1, float width) {
    std::vector<Board> out;
    if (!std::isfinite(z0) || !std::isfinite(z1) || !std::isfinite(width) || width < 1.0f) return out;
    // Rounds to the nearest whole number of columns, so a width of 6 gives six, centred at x =
    // -2.5 to 2.5.
    const int cols = static_cast<int>(std::floor(width + 0.5f));
    const float len = std::abs(z1 - z0);
    const float s = z1 < z0 ? -1.0f : 1.0f;
    for (int c = 0; c < cols; ++c) {
        const float x = -width * 0.5f + 0.5f + static_cast<float>(c);
        auto add = [&](float d0, float d1) { out.push_back({c, x, z0 + s * d0, z0 + s * d1}); };
        float d = 0.0f;
        // Every second column is staggered by half a board.
        if (c % 2 == 1) {
            add(0.0f, std::min(HALF_BOARD, len));
            d = HALF_PITCH;
        }
        // A remainder of 0.3 or less stays bare instead of getting a sliver of board.
        while (len - d > LAST_MIN) {
            if (len - d >= BOARD_LEN) {
                add(d, d + BOARD_LEN);
                d += BOARD_PITCH;
            } else {
                add(d, len);
                break;
            }
        }
    }
    return out;
}

void LevelClock::_story() {
    Props p = props();
    _clock_style(p);
    for (const Face& f : FACES) _clock_face(p, f.c, f.r, f.yaw);
    _cuckoo(p, {-14.0f, -14.0f, -70.0f}, YELLOW);
    _cuckoo(p, {14.0f, -14.0f, -163.5f}, BIRD);
    _hourglass(p, {15.0f, -14.0f, -203.5f});
    _key(p, {-13.0f, 3.0f, -20.0f}, PI * 0.5f);
    _key(p, {13.0f, 3.0f, -113.5f}, -PI * 0.5f);
    // Everything above is gathered in one batch and attached here, so static scenery has to be
    // added before this call. The turning gears need nodes of their own and commit separately.
    p.commit(*this);
    _turning_gears();
}

void LevelClock::_planks(Props& p, float z0, float z1, float y, float width) const {
    size_t k = 0;
    for (const Board& b : plank_boards(z0, z1, width)) {
        const float len = std::abs(b.z1 - b.z0);
        // `k` runs on across columns, and adding the column shifts the shade once more. On the
        // start floor, with six boards per column, the first boards of columns 0 to 3 take shades
        // 0, 3, 2 and 1, so neighbours differ.
        p.box({b.x, y + BOARD_LIFT, (b.z0 + b.z1) * 0.5f}, {BOARD_W, 2.0f * BOARD_LIFT, len},
              PLANKS[(k + static_cast<size_t>(b.col)) % PLANKS.size()]);
        ++k;
    }
}

void LevelClock::_clock_style(Props& p) const {
    for (const Walk& w : walks) {
        _planks(p, w.z0, w.z1, w.top, w.width);
        const float len = std::abs(w.z1 - w.z0);
        const float zc = (w.z0 + w.z1) * 0.5f;
        // The open walkways and bridges get brass edge strips along their sides.
        if (w.width <= 6.0f) {
            for (float side : SIDES_BOTH)
                p.box({side * (w.width * 0.5f + 0.03f), w.top - 0.12f, zc}, {0.06f, 0.2f, len}, C_BRASS);
        }
    }
    for (int h = 0; h < 2; ++h) {
        // Has to give the same offsets as the two `_lap` calls in `build`, or the pipes and
        // columns drift away from their walkways.
        const float o = -LAP * static_cast<float>(h);
        // Pipes under the piston and pendulum walkways.
        for (float side : SIDES_BOTH) {
            const float x = side * 3.4f;
            p.segment({x, -1.2f, o - 61.5f}, {x, -1.2f, o - 106.0f}, 0.16f, C_COPPER);
            for (int i = 0; i < 6; ++i) {
                const float z = o - 62.0f - 2.0f - 8.0f * static_cast<float>(i);
                // A cylinder grows from its base point along its axis, so starting 0.12 back
                // centres the 0.24 long clamp on z.
                p.cyl({x, -1.2f, z - 0.12f}, 0.2f, 0.2f, 0.24f, C_BRASS, 10, facing(0.0f));
            }
        }
        // Columns with banners on both sides.
        for (float z : {-48.0f, -78.0f}) {
            for (float side : SIDES_BOTH) {
                // The base sits at the backdrop's top, y = -14; with a height of 17 the column
                // ends at y = 3, and the cap and banner stack from there.
                const glm::vec3 base{side * 11.0f, -14.0f, o + z};
                p.cyl(base, 0.6f, 0.6f, 17.0f, C_WOOD2, 10);
                for (float y : {12.0f, 15.0f, 16.7f})
                    p.cyl(base + glm::vec3(0.0f, y, 0.0f), 0.7f, 0.7f, 0.3f, C_BRASS, 10);
                p.cyl(base + glm::vec3(0.0f, 17.0f, 0.0f), 0.75f, 0.4f, 0.4f, C_BRASS, 10);
                banner(p, base + glm::vec3(0.0f, 17.4f, 0.0f), -side, C_CLOTH, C_BRASS, C_WOOD2, 2.6f);
            }
        }
    }
    fence(p, 4.0f, -12.5f, 1.0f, 1.0f, 6.25f, C_WOOD2, C_BRASS);
    // The same value as in `_finish`, so the fences follow the ramp and the last floor. The rail
    // heights are the floor height plus 1: from 1 to 4 up the ramp, then level at 4. Each fence
    // stands 0.25 outside the floor edge.
    const float end = -106.0f - LAP;
    fence(p, end, end - 8.0f, 1.0f, 4.0f, 4.25f, C_WOOD2, C_BRASS);
    fence(p, end - 8.0f, end - 28.0f, 4.0f, 4.0f, 5.25f, C_WOOD2, C_BRASS);
}

void LevelClock::_clock_face(Props& p, glm::vec3 c, float r, float face) const {
    // Detail is sized for a radius of 7, so the face of radius 14 gets marks, hands and hub at
    // double size.
    const float s = r / 7.0f;
    const glm::vec3 f = forward(face);
    const glm::vec3 right = right_of(face);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const float depth = 0.4f * s;
    // The layers build from back to front: the brass body ends where the pale disc begins, and the
    // disc ends 0.02 in front of `c`.
    p.cyl(c - f * (depth + 0.1f * s), r + 0.8f, r + 0.8f, depth, C_BRASS, 28, facing(face));
    p.cyl(c - f * 0.1f * s, r, r, 0.1f * s + 0.02f, C_FACE, 28, facing(face));
    const glm::vec3 front = c + f * (0.04f * s);
    for (int k = 0; k < 12; ++k) {
        const float a = 2.0f * PI * static_cast<float>(k) / 12.0f;
        const float len = (k % 3 == 0 ? 1.2f : 0.7f) * s;
        const glm::vec3 dir = right * std::sin(a) + up * std::cos(a);
        // Subtracting half the length lines up the outer ends at r - 0.4 * s. For r = 7 they all
        // end at 6.6, with quarter marks reaching in to 5.4 and the others to 5.9.
        p.box(front + dir * (r - 0.4f * s - len * 0.5f), {0.3f * s, len, 0.06f * s}, C_HAND, {0.0f, face, -a});
    }
    // Two hands at right angles: the dark one at twelve, the copper one at three.
    const float hand_len[] = {0.6f * r, 0.45f * r};
    const float hand_a[] = {0.0f, PI * 0.5f};
    const glm::vec4 hand_c[] = {C_HAND, C_COPPER};
    for (int i = 0; i < 2; ++i) {
        const glm::vec3 dir = right * std::sin(hand_a[i]) + up * std::cos(hand_a[i]);
        // Half the length along `dir` puts the inner end on the centre. Each hand is 0.06 * s
        // thick and one such step further out, so the two touch without sharing space where they
        // cross.
        const glm::vec3 at = front + f * (0.06f * s * static_cast<float>(i + 1)) + dir * (hand_len[i] * 0.5f);
        p.box(at, {0.35f * s, hand_len[i], 0.06f * s}, hand_c[i], {0.0f, face, -hand_a[i]});
    }
    p.cyl(front, 0.45f * s, 0.45f * s, 0.25f * s, C_BRASS, 12, facing(face));
}

void LevelClock::_cuckoo(Props& p, glm::vec3 base, glm::vec4 bird) const {
    // The case looks across the track from either side. Its box sizes are given in world axes,
    // thin along x, so they suit only a clock that faces along x.
    const float toward = base.x < 0.0f ? 1.0f : -1.0f;
    const float yaw = toward * PI * 0.5f;
    const glm::vec3 f = forward(yaw);
    p.cyl(base, 0.3f, 0.3f, 18.0f, C_WOOD2, 8);
    const glm::vec3 top = base + glm::vec3(0.0f, 18.0f, 0.0f);
    p.box(top + glm::vec3(0.0f, 1.6f, 0.0f), {1.2f, 3.2f, 2.6f}, C_WOOD);
    p.roof(top + glm::vec3(0.0f, 3.2f, 0.0f), 3.0f, 1.4f, 1.3f, ROOF, yaw);
    const glm::vec3 front = top + f * 0.6f;
    p.cyl(front + glm::vec3(0.0f, 1.4f, 0.0f), 0.9f, 0.9f, 0.06f, C_FACE, 16, facing(yaw));
    p.box(front + f * 0.07f + glm::vec3(0.0f, 1.65f, 0.0f), {0.08f, 0.6f, 0.04f}, C_HAND, {0.0f, yaw, 0.0f});
    // Scaling the z offset by `toward` keeps this hand on the same side of the dial as seen from
    // the track, whichever side the clock stands on.
    p.box(front + f * 0.07f + glm::vec3(0.0f, 1.4f, 0.25f * toward), {0.08f, 0.04f, 0.5f}, C_HAND);
    // The little door with its bird above the dial.
    p.box(front + glm::vec3(0.0f, 2.75f, 0.0f), {0.1f, 0.6f, 0.5f}, ROOF);
    p.sphere(front + f * 0.2f + glm::vec3(0.0f, 2.75f, 0.0f), 0.22f, bird, 8, 5, {1.0f, 0.9f, 1.0f});
    p.cyl(front + f * 0.38f + glm::vec3(0.0f, 2.78f, 0.0f), 0.07f, 0.0f, 0.18f, BEAK, 6, facing(yaw));
    // Pine-cone weights on chains.
    for (float dz : {-0.5f, 0.5f}) {
        const glm::vec3 chain = top + glm::vec3(0.0f, 0.0f, dz);
        p.segment(chain, chain - glm::vec3(0.0f, 2.2f, 0.0f), 0.03f, C_BRASS);
        // The weight starts 3.0 down and is 0.8 tall, so its top meets the chain's end at 2.2.
        p.cyl(chain - glm::vec3(0.0f, 3.0f, 0.0f), 0.18f, 0.12f, 0.8f, C_BRASS, 8);
    }
}

void LevelClock::_hourglass(Props& p, glm::vec3 base) const {
    p.cyl(base, 1.4f, 1.1f, 16.6f, C_WOOD2, 10);
    const glm::vec3 top = base + glm::vec3(0.0f, 16.6f, 0.0f);
    p.cyl(top, 1.5f, 1.5f, 0.3f, C_BRASS, 12);
    // The two cones meet at radius 0.12 and height 1.9, forming the neck; the sand cones are
    // narrower than the glass at their heights, so they stay inside.
    p.cyl(top + glm::vec3(0.0f, 0.3f, 0.0f), 1.1f, 0.12f, 1.6f, GLASS, 12);
    p.cyl(top + glm::vec3(0.0f, 1.9f, 0.0f), 0.12f, 1.1f, 1.6f, GLASS, 12);
    p.cyl(top + glm::vec3(0.0f, 0.32f, 0.0f), 0.8f, 0.2f, 0.7f, SAND, 10);
    p.cyl(top + glm::vec3(0.0f, 2.9f, 0.0f), 0.3f, 0.75f, 0.55f, SAND, 10);
    p.cyl(top + glm::vec3(0.0f, 3.5f, 0.0f), 1.5f, 1.5f, 0.3f, C_BRASS, 12);
    for (int i = 0; i < 3; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 3.0f;
        // At radius 1.3 the three posts clear the glass at 1.1 yet stay under the plates at 1.5,
        // and their height of 3.2 spans the space between the plates.
        const glm::vec3 at = top + glm::vec3(1.3f * std::sin(a), 0.3f, 1.3f * std::cos(a));
        p.cyl(at, 0.09f, 0.09f, 3.2f, C_WOOD2, 6);
    }
}

void LevelClock::_key(Props& p, glm::vec3 at, float toward) const {
    const glm::vec3 f = forward(toward);
    const glm::vec3 side = right_of(toward);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The shaft points at the track; the bow's two lobes stand upright away from it.
    p.segment(at, at + f * 2.6f, 0.16f, C_BRASS);
    p.cyl(at + f * 2.2f, 0.3f, 0.3f, 0.3f, C_BRASS, 10, facing(toward));
    p.box(at - f * 0.1f, {0.3f, 0.5f, 0.3f}, darkened(C_BRASS, 0.2f), {0.0f, toward, 0.0f});
    for (float s : {-1.0f, 1.0f}) {
        // Turned so the lobe's axis runs across the shaft; its base lies on the far face.
        const glm::vec3 base = at - f * 0.2f + up * (0.75f * s) + side * 0.15f;
        p.cyl(base, 0.7f, 0.7f, 0.3f, C_BRASS, 14, {0.0f, toward, PI * 0.5f});
    }
}

void LevelClock::_turning_gears() {
    Random* rng = context().rng;
    const std::array<glm::vec4, 3> colors = {C_BRASS, C_COPPER, GREY};
    for (int k = 0; k < TURNING_GEARS; ++k) {
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        // Each gear draws its radius and then its height, 28 draws in all; changing their number
        // or order alters what later users of this generator receive. Without a generator, fixed
        // sizes are used.
        const float r = rng ? static_cast<float>(rng->randf_range(3.5, 6.5)) : 5.0f;
        const float y = rng ? static_cast<float>(rng->randf_range(-4.0, 2.0)) : -1.0f;
        // Sides alternate with k % 2 and directions in pairs, so successive gears on one side turn
        // opposite ways: on the left, k = 0 is positive and k = 2 negative.
        const float dir = k % 4 < 2 ? 1.0f : -1.0f;
        // Dividing by the radius gives every rim the same speed of 1.2: a gear of radius 4 turns
        // at 0.3 and one of radius 6 at 0.2.
        Anim* a = anim({side * (11.0f + 0.3f * r), y, -17.0f * static_cast<float>(k)}, {dir * 1.2f / r, 0.0f, 0.0f});
        Props g = props();
        // Modelled round the origin because the Anim node carries the position. The tooth count
        // grows with the radius, 15 at r = 5, which keeps the teeth about evenly sized.
        g.gear(glm::vec3(0.0f), r, static_cast<int>(3.0f * r), colors[static_cast<size_t>(k) % colors.size()],
               {0.0f, 0.0f, PI * 0.5f}, 0.7f);
        g.commit(*a);
    }
}
