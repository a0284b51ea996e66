// The village style of the track: snow banks, fences and lit garlands along the walls, paving,
// rink markings, planks, sled tracks and banners. Nothing here collides.
#include <array>
#include <cmath>

#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/xmas/level_xmas.h"

namespace {

using prop_kit::darkened;
using prop_kit::PI;

constexpr std::array<glm::vec4, 4> COBBLES = {{
    {0.56f, 0.55f, 0.58f, 1.0f}, {0.63f, 0.6f, 0.6f, 1.0f}, {0.5f, 0.5f, 0.54f, 1.0f}, {0.6f, 0.58f, 0.62f, 1.0f},
}};
constexpr std::array<glm::vec4, 3> SNOW_PATH = {{
    {0.9f, 0.92f, 0.96f, 1.0f}, {0.84f, 0.87f, 0.93f, 1.0f}, {0.94f, 0.95f, 0.98f, 1.0f},
}};
constexpr std::array<glm::vec4, 4> PLANKS = {{
    {0.78f, 0.58f, 0.4f, 1.0f}, {0.7f, 0.5f, 0.34f, 1.0f}, {0.82f, 0.62f, 0.43f, 1.0f}, {0.66f, 0.46f, 0.3f, 1.0f},
}};
constexpr std::array<glm::vec4, 4> BULBS = {{
    {1.0f, 0.25f, 0.25f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f}, {0.35f, 0.6f, 1.0f, 1.0f}, {0.45f, 1.0f, 0.5f, 1.0f},
}};
constexpr glm::vec4 POST{0.45f, 0.29f, 0.17f, 1.0f};
constexpr glm::vec4 RAIL{0.56f, 0.37f, 0.22f, 1.0f};
constexpr glm::vec4 GARLAND{0.12f, 0.42f, 0.2f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.25f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 BLUE{0.2f, 0.4f, 0.9f, 1.0f};
constexpr glm::vec4 SLED{0.8f, 0.86f, 0.94f, 1.0f};

constexpr float BANK_WIDE = 1.2f;
constexpr float BULB_EVERY = 1.2f;
constexpr float MOUND_EVERY = 2.4f;
constexpr float PLANK_EVERY = 0.9f;
constexpr float WALL_OUT = 0.5f;  // a platform's side wall stands this far out of its floor

// The geometry of a span: its angle, its surface length and the point of its surface at share t.
struct Run {
    // The angle a is positive when the span climbs from z0 to z1. The length len is measured along
    // the surface, so it is never shorter than the distance in z.
    float a, len;
    glm::vec3 n;
    // Walks the centre line: t = 0 is the z0 end, t = 1 the z1 end, and x stays 0 so that callers
    // add their own sideways offset.
    glm::vec3 at(const LevelXmas::Span& s, float t) const {
        return {0.0f, s.y0 + (s.y1 - s.y0) * t, s.z0 + (s.z1 - s.z0) * t};
    }
};

// A span that covers 24 m in z and rises 7 m gives a = 0.284, len = 25 and n = (0, 0.96, 0.28),
// leaning back down the slope. A level span gives a = 0 and n straight up, so flat floors need no
// separate case.
Run run_of(const LevelXmas::Span& s) {
    const float L = std::abs(s.z1 - s.z0);
    const float a = std::atan2(s.y1 - s.y0, L);
    return {a, std::sqrt(L * L + (s.y1 - s.y0) * (s.y1 - s.y0)), {0.0f, std::cos(a), std::sin(a)}};
}

}  // namespace

// Reads spans in order and dresses each one twice: its floor by kind, then its edges if it has
// walls. Lit pieces go to g and the rest to p, which _story commits separately.
void LevelXmas::_village_style(Props& p, Props& g) const {
    // Goes up for walled spans only, since the others leave the loop early; the banners therefore
    // alternate left and right from one walled span to the next.
    int banner_side = 0;
    for (const Span& s : spans) {
        const float zc = (s.z0 + s.z1) * 0.5f;
        const float inner = s.width - 0.4f;
        switch (s.kind) {
            case SpanKind::START:
            case SpanKind::SQUARE: pave(p, s.z0, s.z1, s.y0, inner, COBBLES, 1.4f); break;
            case SpanKind::CROSSING: {
                // Snowy paving, left open over the rails.
                const int rows = static_cast<int>(std::abs(s.z1 - s.z0) / 2.0f);
                const int cols = static_cast<int>(inner / 2.0f);
                for (int row = 0; row < rows; ++row) {
                    const float z = s.z0 - 1.0f - 2.0f * static_cast<float>(row);
                    bool rail = false;
                    // A row is left out when its centre is within 2.1 m of a track. Rows are 2 m
                    // apart, so a track midway between two rows removes both, and one right under
                    // a row's centre removes three.
                    for (float t : _tracks) rail = rail || std::abs(t - z) < 2.1f;
                    if (rail) continue;
                    for (int col = 0; col < cols; ++col) {
                        const float x = -inner * 0.5f + 1.0f + 2.0f * static_cast<float>(col);
                        // The colour moves on by one per column and by two per row. With three
                        // colours, no two tiles that share a side match: row 0 starts 0, 1, 2 and
                        // row 1 starts 2, 0, 1.
                        p.box({x, s.y0 + 0.012f, z}, {1.9f, 0.024f, 1.9f},
                              SNOW_PATH[static_cast<size_t>(row * 2 + col) % SNOW_PATH.size()]);
                    }
                }
                break;
            }
            case SpanKind::RINK: _rink_marks(p, s); break;
            case SpanKind::DROP: {
                // Whole planks only: a 14 m span gets 15 of them, which cover 13.5 m. Each is
                // centred half its thickness above the floor, so its underside lies on it.
                const int rows = static_cast<int>(std::abs(s.z1 - s.z0) / PLANK_EVERY);
                for (int i = 0; i < rows; ++i) {
                    const float z = s.z0 - PLANK_EVERY * (static_cast<float>(i) + 0.5f);
                    p.box({0.0f, s.y0 + 0.012f, z}, {s.width - 0.1f, 0.024f, PLANK_EVERY - 0.08f},
                          PLANKS[static_cast<size_t>(i) % PLANKS.size()]);
                }
                break;
            }
            case SpanKind::SLOPE: _sled_tracks(p, s); break;
            // Bridges, ramps and the finish get no floor dressing, but still get banks and a fence
            // if they have walls.
            default: break;
        }
        if (!s.walls) continue;
        _walled_span(p, g, s);
        // A banner at the middle of the span, standing on the bank and hanging toward the track.
        const float side = banner_side++ % 2 == 0 ? -1.0f : 1.0f;
        const glm::vec3 mid{side * (s.width * 0.5f + WALL_OUT + BANK_WIDE * 0.5f), (s.y0 + s.y1) * 0.5f, zc};
        banner(p, mid, -side, C_RED, GOLD, POST, 5.0f);
    }
}

void LevelXmas::_walled_span(Props& p, Props& g, const Span& s) const {
    const Run r = run_of(s);
    const glm::vec3 rot{r.a, 0.0f, 0.0f};
    const glm::vec3 up{0.0f, std::sin(r.a), -std::cos(r.a)};  // along the span, rising with it
    // Halfway across the wall's 0.5 m thickness, so fence and garland run along the middle of its
    // top.
    const float rail = s.width * 0.5f + 0.25f;
    for (float side : SIDES_BOTH) {
        // The snow bank outside the wall, its top level with the track.
        const float bx = side * (s.width * 0.5f + WALL_OUT + BANK_WIDE * 0.5f);
        const glm::vec3 mid = r.at(s, 0.5f) + glm::vec3(bx, 0.0f, 0.0f);
        // The box is centred on its position, so it is sunk by half its 1 m height. Sinking it
        // along the normal instead of straight down keeps the top face in the plane of the track
        // on a slope too.
        p.box(mid - 0.5f * r.n, {BANK_WIDE, 1.0f, r.len}, C_SNOW, rot);
        const glm::vec3 base = r.at(s, 0.0f) + glm::vec3(bx, 0.0f, 0.0f);
        for (float d = MOUND_EVERY * 0.5f; d < r.len; d += MOUND_EVERY)
            p.sphere(base + d * up, 0.62f, C_SNOW, 7, 4, {1.0f, 0.45f, 1.9f}, rot);
        // The garland along the fence top, a bulb every 1.2 m in four colours.
        const glm::vec3 g0 = glm::vec3(side * rail, s.y0 + 1.95f, s.z0);
        const glm::vec3 g1 = glm::vec3(side * rail, s.y1 + 1.95f, s.z1);
        p.segment(g0, g1, 0.09f, GARLAND);
        int k = 0;
        // The garland has the same rise and run as the span, so its length is r.len and d / r.len
        // is the share covered. k restarts for each side, so bulbs facing each other across the
        // track match in colour.
        for (float d = BULB_EVERY * 0.5f; d < r.len; d += BULB_EVERY) {
            const glm::vec3 at = g0 + (d / r.len) * (g1 - g0) - glm::vec3(0.0f, 0.14f, 0.0f);
            g.sphere(at, 0.085f, BULBS[static_cast<size_t>(k++) % BULBS.size()], 6, 3);
        }
    }
    fence(p, s.z0, s.z1, s.y0 + 1.0f, s.y1 + 1.0f, rail, POST, RAIL);
}

void LevelXmas::_rink_marks(Props& p, const Span& s) const {
    const float zc = (s.z0 + s.z1) * 0.5f;
    for (float side : SIDES_BOTH) {
        // Seven blocks of 2 m fill 14 m, the length of each range in RINKS. The count is fixed, so
        // a rink of another length needs another count.
        for (int i = 0; i < 7; ++i) {
            const float z = s.z0 - 1.0f - 2.0f * static_cast<float>(i);
            p.box({side * (s.width * 0.5f - 0.3f), s.y0 + 0.06f, z}, {0.5f, 0.12f, 2.0f}, i % 2 == 0 ? C_RED : WHITE);
        }
    }
    // The line ends 0.6 m from each edge of the floor, just short of the border blocks, which
    // reach 0.55 m in.
    p.box({0.0f, s.y0 + 0.011f, zc}, {s.width - 1.2f, 0.022f, 0.3f}, C_RED);
    constexpr int RING = 28;
    constexpr float RADIUS = 2.2f;
    for (int i = 0; i < RING; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / RING;
        p.box({RADIUS * std::sin(a), s.y0 + 0.02f, zc + RADIUS * std::cos(a)}, {0.52f, 0.04f, 0.16f}, BLUE,
              {0.0f, a + PI * 0.5f, 0.0f});
    }
    // The top of this spot is at 0.04 m and that of the red line at 0.022 m, so the two faces
    // don't flicker where they cross.
    p.box({0.0f, s.y0 + 0.02f, zc}, {0.5f, 0.04f, 0.5f}, BLUE, {0.0f, PI * 0.25f, 0.0f});
}

void LevelXmas::_sled_tracks(Props& p, const Span& s) const {
    const Run r = run_of(s);
    // Raised 0.01 m along the normal, the 0.03 m thick strips show 0.025 m above the snow, with
    // the rest sunk in. They lie at x = ±2.7 and ±3.3 and stop 0.5 m before each end of the slope.
    const glm::vec3 mid = r.at(s, 0.5f) + 0.01f * r.n;
    for (float pair : {-3.0f, 3.0f}) {
        for (float dx : {-0.3f, 0.3f})
            p.box(mid + glm::vec3(pair + dx, 0.0f, 0.0f), {0.12f, 0.03f, r.len - 1.0f}, darkened(SLED, 0.05f),
                  {r.a, 0.0f, 0.0f});
    }
}
