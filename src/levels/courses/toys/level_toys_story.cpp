// The playroom's scenery: puzzle mats and parquet, giant toys on the room floor far below and
// bunting along both laps. Nothing here collides and nothing draws a random number.
#include <array>
#include <cmath>

#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/toys/level_toys.h"

namespace {

using prop_kit::PI;

// Has to equal the height build() gives the room floor, or the toys would float or sink.
constexpr float ROOM_Y = -14.0f;
// Puts the pole tops at y 6, above the course at 0.
constexpr float POLE_H = 20.0f;
constexpr float POLE_X = 10.5f;
// Four steps make one LAP of 88, so the poles keep their spacing from one lap to the next: -72 is
// followed by -94 on the left.
constexpr float POLE_STEP = 22.0f;
constexpr float SAG = 1.5f;
constexpr int POLES_PER_SIDE = 4;
constexpr int PENNANTS = 7;
constexpr glm::vec4 BEAR{0.66f, 0.45f, 0.28f, 1.0f};
constexpr glm::vec4 DUCK{1.0f, 0.86f, 0.2f, 1.0f};
constexpr glm::vec4 BEAK{1.0f, 0.5f, 0.12f, 1.0f};
constexpr glm::vec4 DARK{0.12f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 SKIN{0.98f, 0.82f, 0.66f, 1.0f};
constexpr glm::vec4 POLE{0.92f, 0.9f, 0.86f, 1.0f};
constexpr glm::vec4 CHEST{0.62f, 0.38f, 0.2f, 1.0f};

// k must be zero or more, as a negative remainder would index far outside the palette.
glm::vec4 toy(int k) { return LevelToys::TOY[static_cast<size_t>(k % 6)]; }

}  // namespace

void LevelToys::_story() {
    // One batch collects all the scenery and is committed once, after the last piece has been
    // added.
    Props p = props();
    _toys_style(p);
    _giant_toys(p);
    _bunting(p, 0.0f);
    _bunting(p, -LAP);
    p.commit(*this);
}

void LevelToys::_toys_style(Props& p) const {
    // These z ranges and widths repeat the mats laid by build() and its stages; change them
    // together.
    pave(p, 4.0f, -12.0f, 0.0f, 12.0f, PUZZLE);
    for (float o : {0.0f, -LAP}) {
        pave(p, o - 29.0f, o - 61.5f, 0.0f, 14.0f, PUZZLE);
        pave(p, o - 81.5f, o - 100.0f, 0.0f, 12.0f, PUZZLE);
    }
    pave(p, -196.0f, -216.0f, 3.0f, 12.0f, PARQUET);
    // The room floor is 110 m wide, so the parquet stops 1 m short of it on either side.
    pave(p, 40.0f, -230.0f, ROOM_Y, 108.0f, PARQUET, 6.0f);
}

void LevelToys::_giant_toys(Props& p) const {
    const float y = ROOM_Y;
    // A teddy bear sitting on the left.
    p.sphere({-18.0f, y + 3.5f, -40.0f}, 3.6f, BEAR, 12, 8);
    p.sphere({-18.0f, y + 8.6f, -40.0f}, 2.4f, BEAR, 12, 8);
    // Ears and feet mirror in z because the bear faces +x, toward the course.
    for (float s : {-1.0f, 1.0f}) {
        p.sphere({-18.0f, y + 10.6f, -40.0f + 1.6f * s}, 0.9f, BEAR, 8, 5);
        p.sphere({-16.0f, y + 1.0f, -40.0f + 2.4f * s}, 1.3f, BEAR, 8, 5);
    }
    p.sphere({-15.8f, y + 8.3f, -40.0f}, 0.8f, SKIN, 8, 5);
    // Two rubber ducks.
    for (const glm::vec3 c : {glm::vec3{20.0f, y, -20.0f}, glm::vec3{-22.0f, y, -150.0f}}) {
        // The 0.75 flattens the 2.6 m radius to 1.95, so a body centred 2 m up just about rests on
        // the floor.
        p.sphere(c + glm::vec3(0.0f, 2.0f, 0.0f), 2.6f, DUCK, 12, 8, {1.0f, 0.75f, 1.3f});
        p.sphere(c + glm::vec3(0.0f, 4.6f, -1.6f), 1.5f, DUCK, 10, 6);
        p.box(c + glm::vec3(0.0f, 4.4f, -3.2f), {0.9f, 0.4f, 1.0f}, BEAK);
    }
    // Two rows of five toy soldiers 3 m apart; the first row all at x 13.
    for (int row = 0; row < 2; ++row) {
        const float x = row == 0 ? 13.0f : -14.0f;
        const float z0 = row == 0 ? -66.0f : -160.0f;
        for (int i = 0; i < 5; ++i) {
            const glm::vec3 b{x, y, z0 - 3.0f * static_cast<float>(i)};
            // The parts stack from the floor: legs 0 to 3, coat 3 to 5.4, then head and hat, each
            // overlapping the part below slightly.
            p.box(b + glm::vec3(0.0f, 1.5f, 0.0f), {1.2f, 3.0f, 0.9f}, DARK);
            p.box(b + glm::vec3(0.0f, 4.2f, 0.0f), {1.4f, 2.4f, 1.0f}, toy(0));
            p.sphere(b + glm::vec3(0.0f, 6.0f, 0.0f), 0.7f, SKIN, 8, 5);
            p.cyl(b + glm::vec3(0.0f, 6.5f, 0.0f), 0.6f, 0.6f, 1.6f, DARK, 10);
        }
    }
    // A tower of five stacking rings on its pole.
    p.cyl({-16.0f, y, -110.0f}, 0.5f, 0.5f, 9.0f, POLE, 8);
    for (int i = 0; i < 5; ++i) {
        // Radii shrink from 3.2 to 1.4. Rings 1.3 m high on a 1.4 m step leave thin gaps, and the
        // top one ends at 6.9, below the pole's 9.
        const float r = 3.2f - 0.45f * static_cast<float>(i);
        p.cyl({-16.0f, y + 1.4f * static_cast<float>(i), -110.0f}, r, r, 1.3f, toy(i), 16);
    }
    // Two rockets, a ball, a tilted stack of blocks and a spinning top.
    p.rocket({18.0f, y, -100.0f}, 16.0f, {0.95f, 0.95f, 1.0f, 1.0f}, toy(0));
    p.rocket({-20.0f, y, -190.0f}, 16.0f, {0.95f, 0.95f, 1.0f, 1.0f}, toy(1));
    p.sphere({19.0f, y + 4.0f, -135.0f}, 4.0f, toy(1), 16, 10);
    for (int i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        // Each block moves 0.3 m sideways and turns 0.25 rad further than the one below, while the
        // 0.06 tilt stays the same.
        p.box({17.0f + 0.3f * fi, y + 1.5f + 3.0f * fi, -170.0f}, {3.0f, 3.0f, 3.0f}, toy(i + 2), {0.0f, 0.25f * fi, 0.06f});
    }
    // Two cones meet at radius 3, widening up to 3 m and narrowing to 4.5 m, where the handle
    // begins.
    p.cyl({-17.0f, y, -75.0f}, 0.2f, 3.0f, 3.0f, toy(4), 16);
    p.cyl({-17.0f, y + 3.0f, -75.0f}, 3.0f, 0.4f, 1.5f, toy(5), 16);
    p.cyl({-17.0f, y + 4.5f, -75.0f}, 0.3f, 0.3f, 2.0f, POLE, 8);
    // The toy chest behind the finish, its lid tilted open.
    p.box({0.0f, y + 5.0f, -232.0f}, {22.0f, 10.0f, 10.0f}, CHEST);
    p.box({0.0f, y + 12.5f, -238.0f}, {22.5f, 1.0f, 10.5f}, CHEST, {-PI * 0.3f, 0.0f, 0.0f});
}

void LevelToys::_bunting(Props& p, float o) const {
    for (float side : {-1.0f, 1.0f}) {
        // Staggers the sides: the right poles stand 6 m further along than the left ones.
        const float shift = side > 0.0f ? -6.0f : 0.0f;
        glm::vec3 last{};
        for (int i = 0; i < POLES_PER_SIDE; ++i) {
            const glm::vec3 base{side * POLE_X, ROOM_Y, o - 6.0f + shift - POLE_STEP * static_cast<float>(i)};
            p.cyl(base, 0.18f, 0.18f, POLE_H, POLE, 8);
            const glm::vec3 top = base + glm::vec3(0.0f, POLE_H, 0.0f);
            // The first pole has nothing to hang from, so the zeroed last is never used. No string
            // joins the two laps either.
            if (i > 0) _string(p, last, top, i);
            last = top;
        }
    }
}

void LevelToys::_string(Props& p, glm::vec3 a, glm::vec3 b, int first) const {
    // Eight parts have seven inner joints, one for each pennant, which leaves the pole ends bare.
    const int parts = PENNANTS + 1;
    auto at = [&](float t) {
        glm::vec3 q = a + (b - a) * t;
        // 4t(1 - t) is 0 at both ends and 1 halfway, so the string meets the poles exactly and
        // drops the full 1.5 m at t = 0.5; at t = 0.25 it drops 1.125 m.
        q.y -= SAG * 4.0f * t * (1.0f - t);
        return q;
    };
    for (int i = 0; i < parts; ++i) {
        // The cast matters: int over int would truncate the fractions to 0.
        p.segment(at(static_cast<float>(i) / parts), at(static_cast<float>(i + 1) / parts), 0.04f, POLE);
    }
    for (int i = 1; i <= PENNANTS; ++i) {
        // Starts at 1 to skip the pole. The cone below is 0.8 m high from 0.85 m down, so its wide
        // end sits 0.05 m under the string.
        const glm::vec3 q = at(static_cast<float>(i) / parts);
        // A three-sided pennant hanging point down from the string.
        p.cyl(q - glm::vec3(0.0f, 0.85f, 0.0f), 0.0f, 0.45f, 0.8f, BUNTING[static_cast<size_t>((first + i) % 6)], 3);
    }
}
