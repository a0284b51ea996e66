/*
 * Dresses the maze course with paving, signs, hills with columns, torches, a horned head and two
 * chests past the finish line. _story opens two batches, p for plain parts and gl for glowing
 * ones, and lends them to its helpers, which only add to them. Both are committed last, so a new
 * prop has to go in before those two calls.
 */
#include "levels/courses/maze/level_maze.h"

#include <numbers>

#include "engine/core/random.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 SIGN{1.0f, 0.84f, 0.2f, 1.0f};
constexpr glm::vec4 FRAME{0.45f, 0.28f, 0.14f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 HILL{0.42f, 0.3f, 0.66f, 1.0f};
constexpr glm::vec4 HILL_TOP{0.52f, 0.4f, 0.78f, 1.0f};
constexpr glm::vec4 PALE{0.9f, 0.88f, 0.95f, 1.0f};
constexpr glm::vec4 STONE{0.55f, 0.53f, 0.6f, 1.0f};
constexpr glm::vec4 STONE_DARK{0.4f, 0.38f, 0.45f, 1.0f};
constexpr glm::vec4 EYE_RED{1.0f, 0.15f, 0.1f, 1.0f};
constexpr glm::vec4 PEDESTAL{0.82f, 0.78f, 0.88f, 1.0f};
constexpr float GROUND_Y = -14.0f;
constexpr float HILL_X = 21.0f;
constexpr float HILL_R = 7.0f;
constexpr float HILL_H = 15.0f;
constexpr std::array<int, 3> SIGN_ROWS = {1, 4, 7};
constexpr float SIGN_Y = 1.5f;

}  // namespace

void LevelMaze::_story() {
    Props p = props();
    Props gl = props();
    pave(p, 4.0f, Z0, 0.0f, 28.0f, TILES);
    pave(p, Z_END, -62.0f, 0.0f, 8.0f, TILES);
    pave(p, -62.0f, Z0_2, 0.0f, 28.0f, TILES);
    pave(p, Z_END2, -114.0f, 0.0f, 8.0f, TILES);
    pave(p, -126.0f, -140.0f, 3.0f, 8.0f, TILES);
    vis.commit(*this);
    // Signs on the inside of both side hedges, pointing on into the maze.
    const float inner = -X0 - WALL_T * 0.5f;
    // A sign hangs at the middle of its row: row 1 of the first maze gives z = -14 - 4 * 1.5 =
    // -20. Passing -side turns it away from its hedge.
    for (float z0 : {Z0, Z0_2}) {
        for (int r : SIGN_ROWS) {
            const float z = z0 - CELL * (static_cast<float>(r) + 0.5f);
            for (float side : SIDES_BOTH) _sign(p, {side * inner, SIGN_Y, z}, -side);
        }
    }
    // Each column takes two draws, height first, then the broken flag. Adding or dropping a draw
    // shifts every later value from this generator.
    Random& g = *context().rng;
    for (int k = 0; k < 13; ++k) {
        const float z = 2.0f - 9.0f * static_cast<float>(k);
        for (float side : SIDES_BOTH) {
            const glm::vec3 foot{side * HILL_X, GROUND_Y, z};
            p.hill(foot, HILL_R, HILL_H, HILL, HILL_TOP);
            const float h = static_cast<float>(g.randf_range(2.5, 4.5));
            const bool broken = g.randf() < 0.4;
            p.column(foot + glm::vec3(0.0f, HILL_H + 0.19f, 0.0f), h, PALE, broken);
        }
    }
    for (float z : {Z0, Z_END, Z0_2, Z_END2}) {
        for (float side : SIDES_BOTH) p.torch({side * -X0, WALL_H + 0.05f, z}, 1.0f, &gl);
    }
    _head(p, gl);
    // The pedestals rise from y 0 to 3, level with the finish paving, and stand clear of its
    // 8-wide strip.
    for (float side : SIDES_BOTH) {
        const glm::vec3 foot{side * 6.5f, 0.0f, FINISH_Z - 4.0f};
        p.cyl(foot, 0.9f, 0.75f, 3.0f, PEDESTAL, 10);
        p.chest(foot + glm::vec3(0.0f, 3.0f, 0.0f), 0.8f, side * -0.5f * PI, &gl);
    }
    p.commit(*this);
    gl.commit(*this, true);
}

void LevelMaze::_sign(Props& p, glm::vec3 at, float face) {
    // `face` is the side the sign looks toward (+1: +x).
    p.box(at, {0.06f, 1.24f, 2.34f}, FRAME);
    // Each layer stands a little proud of the one behind it, so no two faces share a plane and
    // flicker.
    const glm::vec3 front = at + glm::vec3(face * 0.04f, 0.0f, 0.0f);
    p.box(front, {0.04f, 1.1f, 2.2f}, SIGN);
    // Two chevrons pointing toward -z, the way on.
    for (float tip : {-0.55f, 0.05f}) {
        for (float up : {1.0f, -1.0f}) {
            // An arm is 0.5 long and tilted 45 degrees, so its half reaches about 0.177 in y and
            // z. That nearly cancels the 0.17 offsets, and both arms meet at `tip`.
            const glm::vec3 mid = front + glm::vec3(face * 0.03f, up * 0.17f, tip + 0.17f);
            p.box(mid, {0.03f, 0.11f, 0.5f}, WHITE, {-up * 0.25f * PI, 0.0f, 0.0f});
        }
    }
}

void LevelMaze::_head(Props& p, Props& gl) {
    const glm::vec3 foot{-22.0f, GROUND_Y, -120.0f};
    const float tall = HILL_H + 3.0f;
    p.hill(foot, 8.0f, tall, HILL, HILL_TOP);
    // The hill ends at y 4 and the head's half-height is 1.98, so a centre 1.7 above the top sinks
    // it slightly into the hill.
    const glm::vec3 head = foot + glm::vec3(0.0f, tall + 1.7f, 0.0f);
    p.sphere(head, 1.8f, STONE, 10, 7, {1.0f, 1.1f, 1.0f});
    p.box(head + glm::vec3(0.9f, -0.9f, 0.0f), {1.2f, 0.7f, 1.8f}, STONE_DARK);
    for (float s : SIDES_BOTH) {
        const glm::vec3 root = head + glm::vec3(0.2f, 1.2f, s * 1.2f);
        p.segment(root, root + glm::vec3(0.1f, 0.9f, s * 0.8f), 0.28f, STONE_DARK);
        p.segment(root + glm::vec3(0.1f, 0.9f, s * 0.8f), root + glm::vec3(0.3f, 2.0f, s * 0.9f), 0.16f, STONE_DARK);
        gl.sphere(head + glm::vec3(1.55f, 0.35f, s * 0.6f), 0.3f, EYE_RED, 8, 5);
    }
}
