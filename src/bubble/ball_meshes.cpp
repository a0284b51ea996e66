/*
 * Shapes the balls from coloured spheres, boxes and cylinders and keeps the finished meshes in a
 * map. A request looks there first; on a miss a fresh builder is filled by the function for that
 * kind, and the result is stored and handed out as a shared pointer. The highlights and the bomb's
 * star sit on the +z side, which is the front of a ball.
 */
#include "bubble/ball_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "bubble/shape_builder.h"
#include "engine/render/primitive_meshes.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<glm::vec4, 6> BANDS = {{
    {0.95f, 0.2f, 0.2f, 1.0f},
    {1.0f, 0.55f, 0.1f, 1.0f},
    {1.0f, 0.88f, 0.15f, 1.0f},
    {0.25f, 0.8f, 0.3f, 1.0f},
    {0.2f, 0.5f, 1.0f, 1.0f},
    {0.6f, 0.3f, 0.9f, 1.0f},
}};

void highlight(ShapeBuilder& b, glm::vec4 col, float size) {
    // The offset is fixed while the size is a share of R, so a change of R moves the spot relative
    // to the surface.
    b.sphere({-0.17f, 0.2f, 0.33f}, size * R, col, 8, 5, {1.0f, 0.7f, 0.5f}, {0.0f, 0.0f, 0.6f});
}

void colour_ball(ShapeBuilder& b, int col) {
    // The clamp keeps the table lookup in range: -1 takes the first colour and anything past the
    // end the last.
    const glm::vec3 c = COLORS[static_cast<size_t>(std::clamp(col, 0, COLOR_COUNT - 1))];
    b.sphere(glm::vec3(0.0f), 0.97f * R, glm::vec4(c, 1.0f), 16, 10);
    highlight(b, WHITE, 0.17f);
}

void bomb(ShapeBuilder& b) {
    const glm::vec4 gold{1.0f, 0.8f, 0.2f, 1.0f};
    b.sphere(glm::vec3(0.0f), 0.97f * R, {0.08f, 0.08f, 0.1f, 1.0f}, 16, 10);
    highlight(b, {0.55f, 0.55f, 0.6f, 1.0f}, 0.13f);
    const float z = 0.93f * R;
    for (int i = 0; i < 5; ++i) {
        // Five arms 72 degrees apart, starting straight up. Sine goes to x and cosine to y, so arm
        // 1 points to about (0.95, 0.31), and the turn by -a lays the box's long y side along that
        // direction.
        const float a = 2.0f * PI * static_cast<float>(i) / 5.0f;
        const glm::vec3 dir{std::sin(a), std::cos(a), 0.0f};
        b.box(glm::vec3(dir.x, dir.y, 0.0f) * 0.12f + glm::vec3(0.0f, 0.0f, z), {0.05f, 0.18f, 0.04f}, gold, {0.0f, 0.0f, -a});
    }
    b.sphere({0.0f, 0.0f, z}, 0.06f, gold, 8, 5);
    b.cyl({0.0f, 0.9f * R, 0.0f}, 0.05f, 0.04f, 0.22f, {0.45f, 0.28f, 0.12f, 1.0f}, 6, {0.0f, 0.0f, -0.35f});
    b.sphere({0.2f, 1.2f * R, 0.0f}, 0.07f, {1.0f, 0.55f, 0.1f, 1.0f}, 8, 5);
}

void rainbow(ShapeBuilder& b) {
    for (int i = 0; i < 6; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 6.0f;
        // The lobes reach 0.32 + 0.72 = 1.04 R from the centre, so they show as a coloured rim
        // around the white sphere of 0.9 R.
        b.sphere(glm::vec3(std::cos(a), std::sin(a), 0.0f) * (0.32f * R), 0.72f * R, BANDS[static_cast<size_t>(i)], 12, 8);
    }
    b.sphere(glm::vec3(0.0f), 0.9f * R, WHITE, 12, 8);
    for (int i = 0; i < 6; ++i) {
        // The extra 30 degrees put each front patch between two lobes of the rim.
        const float a = 2.0f * PI * static_cast<float>(i) / 6.0f + PI / 6.0f;
        const glm::vec3 at = glm::vec3(std::cos(a) * 0.45f * R, std::sin(a) * 0.45f * R, 0.62f * R);
        b.sphere(at, 0.42f * R, BANDS[static_cast<size_t>(i)], 10, 6, {1.0f, 1.0f, 0.45f});
    }
    highlight(b, WHITE, 0.17f);
}

void crystal(ShapeBuilder& b) {
    // Far fewer segments than the other balls have, which leaves visible flat facets.
    b.sphere(glm::vec3(0.0f), 0.97f * R, {0.72f, 0.92f, 1.0f, 1.0f}, 7, 4);
    b.sphere(glm::vec3(0.0f), 0.6f * R, {0.95f, 0.98f, 1.0f, 1.0f}, 6, 3);
}

}  // namespace

MeshPtr BallMeshes::mesh(BallKind kind, int col) {
    const auto key = std::make_pair(static_cast<int>(kind), col);
    if (const auto it = _meshes.find(key); it != _meshes.end()) return it->second;
    MeshPtr m = _build(kind, col);
    ++_built;
    _meshes.emplace(key, m);
    return m;
}

MeshPtr BallMeshes::unit_sphere() {
    // Made on first use and left out of the built count.
    if (!_sphere) _sphere = std::make_shared<const Mesh>(PrimitiveMeshes::sphere(1.0f, 10, 6));
    return _sphere;
}

MeshPtr BallMeshes::_build(BallKind kind, int col) {
    ShapeBuilder b;
    switch (kind) {
        case K_BOMB: bomb(b); break;
        case K_RAINBOW: rainbow(b); break;
        case K_CRYSTAL: crystal(b); break;
        // A kind with no case of its own is drawn as a colour ball.
        default: colour_ball(b, col); break;
    }
    return b.mesh();
}
