/*
 * Builds the fixed scenery around the board by adding coloured primitives to one ShapeBuilder:
 * paving, cannon platform, gate, fences, grass, floating islands and clouds. The measurements
 * treat a box's position as its centre and a cylinder's or cone's as the centre of its base, and
 * stacked parts rely on that. Grass and clouds draw from the same generator in that order, so
 * reordering the calls or adding a draw changes the scenery that a given seed produces.
 */
#include "bubble/bubble_decor.h"

#include <array>
#include <cmath>
#include <numbers>

#include "bubble/bubble_tuning.h"
#include "bubble/shape_builder.h"
#include "engine/core/random.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr std::array<glm::vec4, 4> STONES = {{
    {0.62f, 0.6f, 0.66f, 1.0f}, {0.55f, 0.54f, 0.6f, 1.0f}, {0.68f, 0.66f, 0.7f, 1.0f}, {0.5f, 0.5f, 0.56f, 1.0f},
}};
constexpr glm::vec4 PILLAR{0.72f, 0.7f, 0.76f, 1.0f};
constexpr glm::vec4 PILLAR_DARK{0.56f, 0.54f, 0.62f, 1.0f};
constexpr glm::vec4 PINK{0.95f, 0.42f, 0.68f, 1.0f};
constexpr glm::vec4 WOOD{0.5f, 0.32f, 0.18f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.22f, 1.0f};
constexpr glm::vec4 GRASS{0.35f, 0.72f, 0.3f, 1.0f};
constexpr glm::vec4 EARTH{0.55f, 0.38f, 0.24f, 1.0f};
constexpr glm::vec4 WATER{0.65f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 ROOF{0.85f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// `pos` is the centre of the grass disc's underside: the disc rises 0.7 above it and the earth
// cone hangs below.
struct Island {
    glm::vec3 pos;
    float r;
};
// Far behind the gate, to both sides of it; the fourth is the largest and carries the castle.
constexpr std::array<Island, 6> ISLANDS = {{
    {{-27.0f, 10.0f, -30.0f}, 4.0f}, {{-34.0f, 22.0f, -44.0f}, 5.0f}, {{-20.0f, 25.0f, -40.0f}, 3.5f},
    {{27.0f, 13.0f, -34.0f}, 7.0f},  {{35.0f, 24.0f, -46.0f}, 4.5f},  {{20.0f, 27.0f, -24.0f}, 3.0f},
}};

}  // namespace

void BubbleDecor::build(ShapeBuilder& b, Random& rng) {
    _pavement(b);
    // The cannon's round platform.
    b.cyl({0.0f, 0.0f, 0.6f}, 1.9f, 1.9f, 0.06f, {0.6f, 0.55f, 0.75f, 1.0f}, 24);
    // Starts at 0.06, the top of the wider disc, so the two form a step 0.12 high.
    b.cyl({0.0f, 0.06f, 0.6f}, 1.6f, 1.6f, 0.06f, {0.75f, 0.68f, 0.88f, 1.0f}, 24);
    _gate(b);
    _fences_and_grass(b, rng);
    _islands(b);
    _clouds(b, rng);
}

void BubbleDecor::_pavement(ShapeBuilder& b) {
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 16; ++col) {
            // Odd rows shift by 1.0, half the tile pitch, like brickwork. Tiles of 1.9 by 1.5 on a
            // pitch of 2.0 by 1.6 leave joints 0.1 wide.
            const float x = -15.0f + 2.0f * static_cast<float>(col) + (row % 2 == 1 ? 1.0f : 0.0f);
            const float z = -2.0f + 1.6f * static_cast<float>(row);
            // The tile tops lie at y = 0. The index steps through the four greys: row 0 runs 0, 1,
            // 2, 3 and row 1 runs 3, 0, 1, 2, so tiles side by side differ.
            b.box({x, -0.07f, z}, {1.9f, 0.14f, 1.5f}, STONES[static_cast<size_t>((3 * row + 5 * col) % 4)]);
        }
    }
    // The slab's top is at -0.14, exactly the underside of the tiles, so earth shows in the
    // joints.
    b.box({0.0f, -0.44f, 2.0f}, {40.0f, 0.6f, 12.0f}, EARTH);
}

void BubbleDecor::_gate(ShapeBuilder& b) {
    for (const float side : {-1.0f, 1.0f}) {
        // The shaft is 1.4 wide, so its inner face stands 0.15 outside HALF_W.
        const float px = side * (HALF_W + 0.85f);
        b.box({px, 0.4f, 0.0f}, {1.9f, 0.8f, 1.9f}, PILLAR_DARK);
        b.box({px, TOP_Y * 0.5f, 0.0f}, {1.4f, TOP_Y, 1.4f}, PILLAR);
        for (int k = 0; k < 5; ++k) b.box({px, 1.5f + 3.1f * static_cast<float>(k), 0.0f}, {1.55f, 0.18f, 1.55f}, PILLAR_DARK);
        // The banner: a rod, an 8 m pink cloth ending in a point, a gold crown 5 m below the top.
        const float bx = side * (HALF_W + 1.95f);
        // The turn of -90 degrees about z lays the rod along +x; starting 0.85 left of the
        // banner's middle with length 1.7, it ends 0.85 to the right.
        b.cyl({bx - 0.85f, TOP_Y - 0.1f, 0.75f}, 0.07f, 0.07f, 1.7f, WOOD, 8, {0.0f, 0.0f, -PI * 0.5f});
        b.box({bx, TOP_Y - 3.6f, 0.75f}, {1.3f, 7.2f, 0.05f}, PINK);
        b.triangle({bx - 0.65f, TOP_Y - 7.2f, 0.75f}, {bx + 0.65f, TOP_Y - 7.2f, 0.75f}, {bx, TOP_Y - 8.0f, 0.75f}, PINK);
        b.box({bx, TOP_Y - 5.0f, 0.8f}, {0.7f, 0.14f, 0.05f}, GOLD);
        for (int s = -1; s <= 1; ++s) {
            b.cone({bx + 0.28f * static_cast<float>(s), TOP_Y - 4.93f, 0.8f}, 0.08f, 0.3f, GOLD, 5);
        }
    }
    b.box({0.0f, TOP_Y + 0.55f, 0.0f}, {14.6f, 1.1f, 1.6f}, PILLAR);
    // This trim is 0.02 deeper than the beam, so its front and back faces do not share a plane
    // with the beam's and flicker.
    b.box({0.0f, TOP_Y + 0.08f, 0.0f}, {10.4f, 0.16f, 1.62f}, PILLAR_DARK);
    for (int m = 0; m < 9; ++m) {
        b.box({-6.0f + 1.5f * static_cast<float>(m), TOP_Y + 1.4f, 0.0f}, {0.8f, 0.6f, 1.2f}, PILLAR);
    }
}

void BubbleDecor::_fences_and_grass(ShapeBuilder& b, Random& rng) {
    for (const float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 5; ++i) b.box({side * (7.0f + 2.0f * static_cast<float>(i)), 0.65f, -0.9f}, {0.25f, 1.3f, 0.25f}, WOOD);
        for (const float y : {0.5f, 1.0f}) b.box({side * 11.0f, y, -0.9f}, {8.0f, 0.12f, 0.08f}, WOOD);
    }
    for (int i = 0; i < 14; ++i) {
        const float x = static_cast<float>(rng.randf_range(-12.0, 12.0));
        const float z = static_cast<float>(rng.randf_range(1.0, 5.0));
        // Keeps the middle around the cannon free of grass. The test comes after both draws, so 28
        // numbers are used however many tufts are skipped.
        if (std::abs(x) < 3.0f) continue;
        b.cone({x, 0.0f, z}, 0.22f, 0.45f, GRASS, 5);
    }
}

// Everything scales with h: the trunk ends at 0.5 h and the crown begins at 0.37 h, so they
// overlap without a gap.
void BubbleDecor::_tree(ShapeBuilder& b, float x, float y, float z, float h) {
    b.cyl({x, y, z}, 0.18f * h, 0.14f * h, 0.5f * h, WOOD, 6);
    b.sphere({x, y + 0.75f * h, z}, 0.38f * h, {0.28f, 0.65f, 0.3f, 1.0f}, 10, 7);
}

void BubbleDecor::_islands(ShapeBuilder& b) {
    for (size_t i = 0; i < ISLANDS.size(); ++i) {
        const Island& is = ISLANDS[i];
        b.cyl(is.pos, is.r, is.r, 0.7f, GRASS, 16);
        // Turned half a circle about x, the cone points down and forms the island's rocky
        // underside.
        b.cone(is.pos, is.r * 0.95f, is.r * 1.4f, EARTH, 12, {PI, 0.0f, 0.0f});
        for (int t = 0; t < 3; ++t) {
            const float a = 1.3f + 2.1f * static_cast<float>(t);
            _tree(b, is.pos.x + std::cos(a) * is.r * 0.55f, is.pos.y + 0.7f, is.pos.z + std::sin(a) * is.r * 0.55f, 1.2f + 0.2f * t);
        }
        if (i % 2 == 1) {
            // The water hangs at the front left rim, since 0.7 r along both axes is about 0.99 r
            // from the centre, and it falls 9 units from the island's base.
            b.box({is.pos.x - is.r * 0.7f, is.pos.y - 4.5f, is.pos.z + is.r * 0.7f}, {0.9f, 9.0f, 0.2f}, WATER);
        }
        // The castle is tied to the table index, so reordering ISLANDS would move it to an island
        // of another size.
        if (i == 3) {
            const glm::vec3 c = is.pos + glm::vec3(0.0f, 0.7f, 0.0f);
            b.box(c + glm::vec3(0.0f, 2.0f, 0.0f), {3.0f, 4.0f, 2.6f}, PILLAR);
            for (const float s : {-1.0f, 1.0f}) {
                b.cyl(c + glm::vec3(2.0f * s, 0.0f, 0.0f), 0.9f, 0.9f, 5.0f, PILLAR, 12);
                b.cone(c + glm::vec3(2.0f * s, 5.0f, 0.0f), 1.1f, 1.8f, ROOF, 12);
            }
            // The pole stands on the keep's top at 4.0 and reaches 6.4; the flag spans 5.7 to 6.3
            // and begins beside the pole.
            b.cyl(c + glm::vec3(0.0f, 4.0f, 0.0f), 0.06f, 0.06f, 2.4f, WOOD, 6);
            b.box(c + glm::vec3(0.55f, 6.0f, 0.0f), {1.0f, 0.6f, 0.05f}, ROOF);
        }
    }
}

void BubbleDecor::_clouds(ShapeBuilder& b, Random& rng) {
    for (int i = 0; i < 7; ++i) {
        // Cloud centres are 10 apart with up to 2 of jitter each, so neighbours stay at least 6
        // apart. The puffs scale with s, making a cloud about 4.45 s wide, or 8.9 at s = 2.
        const float x = -30.0f + 10.0f * static_cast<float>(i) + static_cast<float>(rng.randf_range(-2.0, 2.0));
        const float y = static_cast<float>(rng.randf_range(16.0, 24.0));
        const float z = -50.0f + static_cast<float>(rng.randf_range(-3.0, 3.0));
        const float s = static_cast<float>(rng.randf_range(1.6, 2.6));
        b.sphere({x, y, z}, 1.2f * s, WHITE, 10, 7);
        b.sphere({x - 1.3f * s, y - 0.3f * s, z}, 0.9f * s, WHITE, 10, 7);
        b.sphere({x + 1.3f * s, y - 0.25f * s, z}, 0.95f * s, WHITE, 10, 7);
        b.sphere({x + 0.4f * s, y + 0.6f * s, z - 0.3f}, 0.8f * s, WHITE, 10, 7);
    }
}
