/*
 * Reduces a level number to a world and lays that world's surroundings round a play area. ground
 * tiles the land outside the arena; scatter places near pieces on the four sides in turn, then a
 * ring of landmarks, then clouds, leaving the shapes to _piece and _far. Nothing is kept between
 * calls, so the layout depends on the arguments and the generator's state, and a draw added or
 * moved shifts those after it.
 */
#include "kit/themes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr float TILE = 10.0f;
constexpr float ARENA_MARGIN = 4.0f;
constexpr float FAR_OUT = 38.0f;
constexpr int LANDMARKS = 6;
constexpr int CLOUDS = 4;
constexpr float MAX_EXTENT = 1.0e4f;

float u(Random& rng, float a, float b) { return static_cast<float>(rng.randf_range(a, b)); }

// Expects a number already reduced by world(): a raw 14 would pass although it means world 4.
bool has_clouds(int w) { return w != 4 && w != 5 && w != 9; }

// The finite test comes first because clamping does not remove a NaN. An infinity gives the
// fallback, not the limit.
float finite_or(float v, float fallback) {
    return std::isfinite(v) ? std::clamp(v, -MAX_EXTENT, MAX_EXTENT) : fallback;
}

}  // namespace

int Themes::world(int64_t v) {
    // The magnitude in unsigned arithmetic: the most negative number has no signed one.
    const uint64_t m = v < 0 ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    // For example, -13 has the magnitude 13 and gives world 3, where a signed remainder would give
    // -3.
    return static_cast<int>(m % theme_table::WORLDS);
}

// Must equal the number of cases in the world's piece function, since _piece reduces its index by
// this.
int Themes::cycle(int64_t v) {
    const int w = world(v);
    if (w == 3 || w == 5) return 5;
    return w == 9 ? 3 : 4;
}

void Themes::ground(Props& p, int64_t v, float hx, float hz, float y, float reach) {
    if (!std::isfinite(reach) || reach < 0.0f || reach > MAX_REACH) {
        zlog::warn("themes", "ground: reach out of range, clamped");
        reach = std::isfinite(reach) ? std::clamp(reach, 0.0f, MAX_REACH) : 30.0f;
    }
    hx = finite_or(hx, 0.0f);
    hz = finite_or(hz, 0.0f);
    y = finite_or(y, -0.05f);
    const glm::vec4 light = pick(v).ground;
    const glm::vec4 dark = prop_kit::darkened(light, 0.05f);
    // Rounds up to whole tiles: a reach of 30 gives n = 3 and covers -30 to 30, while 31 already
    // covers -40 to 40.
    const int n = static_cast<int>(std::ceil(reach / TILE));
    for (int i = -n; i < n; ++i) {
        for (int j = -n; j < n; ++j) {
            const glm::vec3 centre(TILE * static_cast<float>(i) + 5.0f, y - 0.5f, TILE * static_cast<float>(j) + 5.0f);
            // A kept tile has its centre at least 4 beyond the arena on one axis, so it reaches at
            // most 1 inside the edge. With hx = 20 the tile centred at 25 stays and starts exactly
            // at 20.
            if (std::abs(centre.x) < hx + ARENA_MARGIN && std::abs(centre.z) < hz + ARENA_MARGIN) continue;
            // Negative odd sums count as odd.
            p.box(centre, {TILE, 1.0f, TILE}, (i + j) % 2 == 0 ? light : dark);
        }
    }
}

void Themes::scatter(Props& p, Props& gl, int64_t v, float hx, float hz, Random& rng, int n, float nearest,
                     float farthest, float y, float cz) {
    if (n < 0 || n > MAX_PIECES) {
        zlog::warn("themes", strf("scatter: %d pieces asked, clamped", n));
        n = std::clamp(n, 0, MAX_PIECES);
    }
    hx = finite_or(hx, 0.0f);
    hz = finite_or(hz, 0.0f);
    nearest = finite_or(nearest, 3.0f);
    farthest = finite_or(farthest, 12.0f);
    y = finite_or(y, 0.0f);
    cz = finite_or(cz, 0.0f);
    for (int k = 0; k < n; ++k) {
        const float along = u(rng, -1.0f, 1.0f);
        const float out = u(rng, nearest, farthest);
        glm::vec3 pos;
        switch (k % 4) {
            case 0: pos = {along * (hx + out), y, -hz - out}; break;  // beyond the far end
            case 1: pos = {along * (hx + out), y, hz + out}; break;   // beyond the near end
            case 2: pos = {-hx - out, y, along * (hz + out)}; break;  // on the left
            default: pos = {hx + out, y, along * (hz + out)}; break;  // on the right
        }
        pos.z += cz;
        _piece(p, gl, v, pos, rng, k);
    }
    // The angle is drawn even in worlds without landmarks, so later draws stay put.
    for (int k = 0; k < LANDMARKS; ++k) {
        // Landmarks stand 60 degrees apart and shift by at most 0.3 radians, about 17 degrees, so
        // neighbours cannot change places.
        const float a = TAU * static_cast<float>(k) / static_cast<float>(LANDMARKS) + u(rng, -0.3f, 0.3f);
        _far(p, gl, v, {std::sin(a) * (hx + FAR_OUT), y - 1.0f, cz + std::cos(a) * (hz + FAR_OUT)}, rng);
    }
    if (!has_clouds(world(v))) return;
    for (int k = 0; k < CLOUDS; ++k) {
        const float x = u(rng, -40.0f, 40.0f);
        const float h = u(rng, 20.0f, 28.0f);
        const float z = cz + u(rng, -hz - 40.0f, -hz);
        p.cloud({x, h, z}, u(rng, 1.6f, 2.6f));
    }
}
