// The scenery of the rolling-logs course. Nothing here collides; every draw happens even when the
// decor is switched off, so the peers' generators stay in step.
#include <array>
#include <cmath>

#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/logs/level_logs.h"

namespace {

using prop_kit::darkened;
using prop_kit::PI;

constexpr std::array<glm::vec4, 4> PLANKS = {{
    {0.72f, 0.52f, 0.32f, 1.0f}, {0.66f, 0.47f, 0.29f, 1.0f}, {0.78f, 0.58f, 0.36f, 1.0f}, {0.6f, 0.42f, 0.26f, 1.0f},
}};
constexpr glm::vec4 ROCK{0.55f, 0.52f, 0.5f, 1.0f};
constexpr glm::vec4 GRASS{0.42f, 0.7f, 0.34f, 1.0f};
constexpr glm::vec4 BANNER_GREEN{0.2f, 0.55f, 0.3f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.25f, 1.0f};
constexpr glm::vec4 POST{0.42f, 0.27f, 0.16f, 1.0f};
constexpr glm::vec4 RAIL{0.55f, 0.36f, 0.22f, 1.0f};
constexpr glm::vec4 MOUNTAIN{0.5f, 0.55f, 0.62f, 1.0f};
constexpr glm::vec4 DARK{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 METAL{0.7f, 0.72f, 0.76f, 1.0f};

constexpr int PILLAR_ROWS = 30;
constexpr int MOUNTAINS = 16;
constexpr int CLOUDS = 12;
constexpr float CLEAT_EVERY = 1.6f;
constexpr float PLANK_EVERY = 0.9f;
// Comes to 7.25, just outside the track's half width of 7.
constexpr float RAIL_HALF = LevelLogs::WIDTH * 0.5f + 0.25f;

}  // namespace

// The order of the calls is part of the result: _pillars, _far and _clouds draw from the same
// generator, so swapping them moves their props.
void LevelLogs::_story() {
    Props p = props();
    for (const SpanRow& s : _logs_spans()) {
        // The exact comparison works because _logs_spans gives a floor the same value for both
        // heights.
        if (s.y0 == s.y1) {
            _floor_decor(p, s);
        } else {
            _slope_decor(p, s);
        }
    }
    _pillars(p);
    _far(p);
    _finish_decor(p);
    p.commit(*this);
    _clouds();
}

// Expects z1 below z0, since `up` points toward negative z. For a run of 12 and a rise of 5, len
// is 13, `up` is (0, 5/13, -12/13) and n is (0, 12/13, 5/13).
void LevelLogs::_slope_decor(Props& p, const SpanRow& s) const {
    const float L = std::abs(s.z1 - s.z0);
    const float a = std::atan2(s.y1 - s.y0, L);
    const glm::vec3 up{0.0f, std::sin(a), -std::cos(a)};
    const glm::vec3 n{0.0f, std::cos(a), std::sin(a)};
    const float len = std::sqrt(L * L + (s.y1 - s.y0) * (s.y1 - s.y0));
    const glm::vec3 base{0.0f, s.y0, s.z0};
    // Starts one step in and stops half a metre short of the top, so a slope 13 m long gets 7
    // cleats, the last at 11.2. The offset of 0.04 along n is half a cleat's thickness, which sets
    // its underside on the slope.
    for (float d = CLEAT_EVERY; d < len - 0.5f; d += CLEAT_EVERY)
        p.box(base + d * up + 0.04f * n, {WIDTH - 0.2f, 0.08f, 0.18f}, darkened(slope_color, 0.2f), {a, 0.0f, 0.0f});
    fence(p, s.z0, s.z1, s.y0 + 1.0f, s.y1 + 1.0f, RAIL_HALF, POST, RAIL);
    const float zm = (s.z0 + s.z1) * 0.5f;
    banner(p, {-(RAIL_HALF + 0.9f), (s.y0 + s.y1) * 0.5f + 1.0f, zm}, 1.0f, BANNER_GREEN, GOLD, POST, 5.0f);
}

void LevelLogs::_floor_decor(Props& p, const SpanRow& s) const {
    const float len = std::abs(s.z1 - s.z0);
    // Rounds down, so no plank hangs over the far edge: a 10 m floor gets 11 rows covering 9.9 m.
    const int rows = static_cast<int>(len / PLANK_EVERY);
    for (int i = 0; i < rows; ++i) {
        const float z = s.z0 - PLANK_EVERY * (static_cast<float>(i) + 0.5f);
        // The half step centres each plank in its own strip, and the 0.08 taken off its depth
        // shows as a gap.
        p.box({0.0f, s.y0 + 0.012f, z}, {WIDTH - 0.1f, 0.024f, PLANK_EVERY - 0.08f},
              PLANKS[static_cast<size_t>(i) % 4]);
    }
    fence(p, s.z0, s.z1, s.y0 + 1.0f, s.y1 + 1.0f, RAIL_HALF, POST, RAIL);
}

// Both pillars of a row follow the track, with their tops 1 m below _hgt there. The number of
// draws depends on the row alone, as every third row draws one more pine per side.
void LevelLogs::_pillars(Props& p) const {
    for (int row = 0; row < PILLAR_ROWS; ++row) {
        const float z = -4.0f - 11.0f * static_cast<float>(row);
        const float top = _hgt(z) - 1.0f;
        for (float side : SIDES_BOTH) {
            const float x = side * _rand(12.5f, 15.0f);
            const float r = _rand(1.4f, 2.0f);
            // The height top + 14 makes up for the base at -14, so the rock ends exactly where the
            // grass cap begins.
            p.cyl({x, -14.0f, z}, r * 1.15f, r, top + 14.0f, darkened(ROCK, 0.05f * static_cast<float>(row % 3)), 8);
            p.cyl({x, top, z}, r + 0.1f, r * 0.9f, 0.4f, GRASS, 8);
            p.pine({x, top + 0.4f, z}, _rand(3.0f, 4.5f));
            if (row % 3 == 0) p.pine({x + side * 0.8f, top + 0.4f, z + 0.9f}, _rand(1.8f, 2.6f));
            if (row % 4 == 0) p.sphere({x - side * 0.7f, top + 0.6f, z - 0.8f}, 0.6f, ROCK, 7, 4, {1.0f, 0.8f, 1.0f});
        }
    }
}

void LevelLogs::_far(Props& p) const {
    for (int k = 0; k < MOUNTAINS; ++k) {
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        const float x = side * _rand(38.0f, 48.0f);
        // The integer division gives mountains k and k + 1 of a pair the same z on opposite sides,
        // from 10 down to -298.
        const float z = 10.0f - 44.0f * static_cast<float>(k / 2);
        p.mountain({x, -14.0f, z}, _rand(10.0f, 16.0f), _rand(30.0f, 48.0f), MOUNTAIN);
    }
    // A hill left of the start with a log cabin, a log pile and a chopping block.
    p.hill({-24.0f, -14.0f, 2.0f}, 9.0f, 14.0f, GRASS);
    // Height 0 is the top of the hill, whose base is at -14 and which is 14 high.
    p.house({-24.0f, 0.0f, 2.0f}, {4.0f, 3.0f, 3.5f}, C_LOG, darkened(C_TIMBER, 0.2f), PI * 0.5f);
    // Stacks rows of 3, 2 and 1 logs. Each row shifts by 0.3, half the spacing of 0.6, so its logs
    // lie over the gaps below.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3 - i; ++j) {
            p.cyl({-20.5f, 0.3f + 0.55f * static_cast<float>(i), 4.5f + 0.6f * static_cast<float>(j) +
                                                                   0.3f * static_cast<float>(i)},
                  0.28f, 0.28f, 2.2f, C_LOG, 8, {0.0f, 0.0f, PI * 0.5f});
        }
    }
    p.cyl({-21.0f, 0.0f, -0.5f}, 0.45f, 0.45f, 0.6f, darkened(C_LOG, 0.1f), 10);
}

// The gate follows finish_line_z, but the height of 40 and the hut's place are fixed and must be
// changed by hand if the course moves.
void LevelLogs::_finish_decor(Props& p) const {
    const float top = 40.0f;
    const float z = finish_line_z;
    const glm::vec4 wood = darkened(C_LOG, 0.2f);
    for (float side : SIDES_BOTH) p.box({side * 6.6f, top + 2.6f, z}, {0.7f, 5.2f, 0.7f}, wood);
    p.box({0.0f, top + 5.5f, z}, {14.0f, 0.6f, 0.7f}, wood);
    // Seven tiles 2 m wide, centred from -6 to 6, fill the track's width of 14 exactly.
    for (int i = 0; i < 7; ++i) {
        const float x = -6.0f + 2.0f * static_cast<float>(i);
        const glm::vec4 c = i % 2 == 0 ? DARK : WHITE;
        p.box({x, top + 4.8f, z}, {2.0f, 0.8f, 0.3f}, c);
        p.box({x, top + 0.02f, z}, {2.0f, 0.04f, 1.0f}, c);
    }
    // A hut with a round metal disc, on a tall rock pillar left of the finish.
    const glm::vec3 hut{-20.0f, 38.0f, -302.0f};
    p.cyl({hut.x, -14.0f, hut.z}, 4.0f, 3.4f, hut.y + 14.0f, ROCK, 9);
    p.cyl(hut, 3.5f, 3.5f, 0.4f, GRASS, 10);
    p.house(hut + glm::vec3(0.0f, 0.4f, 0.0f), {4.0f, 3.0f, 4.0f}, C_LOG, darkened(C_TIMBER, 0.2f), PI * 0.5f);
    // The offset 2.05 is half the house's width plus 0.05, so the disc sits on the wall. The
    // house's footprint is square, so its quarter turn does not change this.
    p.cyl(hut + glm::vec3(2.05f, 2.2f, 0.0f), 1.1f, 1.1f, 0.12f, METAL, 16, {0.0f, 0.0f, PI * 0.5f});
}

// Uses a Props of its own because clouds are committed with a different argument from the rest of
// the scenery.
void LevelLogs::_clouds() {
    Props clouds = props();
    for (int k = 0; k < CLOUDS; ++k) {
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        const float x = side * _rand(20.0f, 45.0f);
        const float y = _rand(55.0f, 70.0f);
        const float s = _rand(3.0f, 5.0f);
        clouds.cloud({x, y, 10.0f - 28.0f * static_cast<float>(k)}, s);
    }
    clouds.commit(*this, true);
}
