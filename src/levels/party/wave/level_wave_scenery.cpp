// The block waves' decor: the chequered sandstone floor and its strata, the sea with rocks, a
// lifeguard tower, a whale with its spray, clouds and buoys.
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/dressing.h"
#include "kit/props.h"
#include "levels/party/wave/level_wave.h"

namespace {

constexpr float TAU = 6.2831853f;
constexpr float SEA_Y = -6.0f;
// LANES tiles of this pitch span 18 units, exactly 2 * HALF, so the three must change together.
// TILE_S leaves a gap of 0.08 between tiles.
constexpr float PITCH = 2.0f;   // floor tiles, 9 by 9
constexpr float TILE_S = 1.92f;
constexpr glm::vec4 SAND_A{0.93f, 0.82f, 0.6f, 1.0f};
constexpr glm::vec4 SAND_B{0.86f, 0.74f, 0.52f, 1.0f};
constexpr glm::vec4 TRIM{0.45f, 0.35f, 0.25f, 1.0f};
constexpr glm::vec4 STRATA[5] = {{0.82f, 0.7f, 0.5f, 1.0f},
                                 {0.76f, 0.64f, 0.46f, 1.0f},
                                 {0.7f, 0.58f, 0.42f, 1.0f},
                                 {0.64f, 0.53f, 0.39f, 1.0f},
                                 {0.58f, 0.48f, 0.36f, 1.0f}};
constexpr glm::vec4 FOAM{0.93f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 WAVE_C{0.55f, 0.78f, 0.95f, 1.0f};
constexpr glm::vec4 ROCK{0.5f, 0.47f, 0.45f, 1.0f};
constexpr glm::vec4 RED{0.9f, 0.2f, 0.18f, 1.0f};
constexpr glm::vec4 WOOD{0.75f, 0.6f, 0.4f, 1.0f};
constexpr glm::vec4 WHALE{0.3f, 0.38f, 0.52f, 1.0f};

glm::vec3 at(float bearing, float dist, float y) { return dressing::at_bearing(bearing, dist, y); }

}  // namespace

// The still decor shares one Props committed to the level, while the whale, its spray and the
// buoys each commit to an Anim node of their own. _sea_decor and _buoys draw from the same random
// source, so swapping them changes both layouts.
void LevelWave::_scenery() {
    Props p = props();
    _arena_decor(p);
    _sea_decor(p);
    _tower(p);
    p.commit(*this);
    _whale();
    _buoys();
}

void LevelWave::_arena_decor(Props& p) const {
    for (int row = 0; row < LANES; ++row) {
        for (int col = 0; col < LANES; ++col) {
            // Tile centres run from -8 for the first column to 8 for the last.
            const float x = -HALF + PITCH * (static_cast<float>(col) + 0.5f);
            const float z = -HALF + PITCH * (static_cast<float>(row) + 0.5f);
            // Half the height as centre puts the underside of the tile at y 0 and its top at
            // 0.024.
            p.box({x, 0.012f, z}, {TILE_S, 0.024f, TILE_S}, (row + col) % 2 == 0 ? SAND_A : SAND_B);
        }
    }
    for (float s : {-1.0f, 1.0f}) {
        // These two strips run 0.2 past the floor at each end and fill the corners; the other two
        // stop at the floor's edge so that they meet without overlapping.
        p.box({0.0f, -0.25f, s * (HALF + 0.1f)}, {2.0f * HALF + 0.4f, 0.5f, 0.2f}, TRIM);
        p.box({s * (HALF + 0.1f), -0.25f, 0.0f}, {0.2f, 0.5f, 2.0f * HALF}, TRIM);
    }
    // Five strata stepping out toward the sea.
    for (int k = 0; k < 5; ++k) {
        // The first slab has its top at -1 and a half width of 9.3; the last has its top at -5, a
        // half width of 10.7 and its underside at -6, which is SEA_Y. Another slab or a moved sea
        // would break that fit.
        const float top = -1.0f - static_cast<float>(k);
        const float half = HALF + 0.3f + 0.35f * static_cast<float>(k);
        p.box({0.0f, top - 0.5f, 0.0f}, {2.0f * half, 1.0f, 2.0f * half}, STRATA[k]);
    }
    // The outer edge is 11.3: the lowest slab's 10.7 plus a strip width of 0.6, so the foam
    // touches the rock. The 4.0 is the index of the last slab and must follow the slab count.
    const float foam = HALF + 0.3f + 0.35f * 4.0f + 0.6f;
    for (float s : {-1.0f, 1.0f}) {
        p.box({0.0f, SEA_Y + 0.01f, s * (foam - 0.3f)}, {2.0f * foam, 0.06f, 0.6f}, FOAM);
        p.box({s * (foam - 0.3f), SEA_Y + 0.01f, 0.0f}, {0.6f, 0.06f, 2.0f * foam - 1.2f}, FOAM);
    }
}

void LevelWave::_sea_decor(Props& p) const {
    Random& rng = *context().rng;
    dressing::sea_streaks(p, &rng, {.count = 26, .near = 15.0f, .far = 42.0f, .y = SEA_Y + 0.02f, .color = WAVE_C});
    for (int i = 0; i < 8; ++i) {
        // Rocks sit 0.785 radians apart and shift by at most 0.3 each, so neighbours keep at least
        // 0.185 between their bearings and cannot swap places.
        const float b = TAU * static_cast<float>(i) / 8.0f + static_cast<float>(rng.randf_range(-0.3, 0.3));
        const float d = static_cast<float>(rng.randf_range(20.0, 26.0));
        const float s = static_cast<float>(rng.randf_range(1.0, 2.2));
        p.sphere(at(b, d, SEA_Y), s, ROCK, 7, 4, {1.2f, 0.8f, 1.0f}, {0.0f, b, 0.0f});
    }
    dressing::cloud_scatter(p, &rng, {.count = 7});
}

void LevelWave::_tower(Props& p) const {
    // Heights stack up from the foot: legs to 9.0, platform to 9.2, posts to 11.0, roof to 12.0,
    // then the flag. Changing one part means moving those above it.
    const glm::vec3 foot{15.0f, SEA_Y, -13.0f};
    for (float dx : {-0.9f, 0.9f})
        for (float dz : {-0.9f, 0.9f}) p.cyl(foot + glm::vec3(dx, 0.0f, dz), 0.12f, 0.12f, 9.0f, WOOD, 6);
    p.box(foot + glm::vec3(0.0f, 9.1f, 0.0f), {2.6f, 0.2f, 2.6f}, RED);
    p.box(foot + glm::vec3(0.0f, 9.7f, 1.25f), {2.6f, 1.0f, 0.1f}, WOOD);
    for (float dx : {-1.2f, 1.2f})
        for (float dz : {-1.2f, 1.2f}) p.cyl(foot + glm::vec3(dx, 9.2f, dz), 0.07f, 0.07f, 1.8f, WOOD, 6);
    p.roof(foot + glm::vec3(0.0f, 11.0f, 0.0f), 3.0f, 3.0f, 1.0f, RED);
    p.flag(foot + glm::vec3(0.0f, 12.0f, 0.0f), 2.0f, {1.0f, 0.85f, 0.2f, 1.0f});
}

void LevelWave::_whale() {
    Anim* body = anim({-22.0f, -6.3f, 10.0f}, glm::vec3(0.0f), 0.15f, 0.8f);
    Props p = props();
    // Squashed to 0.96 high and stretched to 3.52 long from the centre, so at its set position the
    // back stands about 0.66 above SEA_Y and the tail box at -3.6 overlaps the body's end.
    p.sphere({0.0f, 0.0f, 0.0f}, 1.6f, WHALE, 12, 6, {1.0f, 0.6f, 2.2f});
    p.box({0.0f, 0.3f, -3.6f}, {2.4f, 0.15f, 0.8f}, WHALE);
    p.commit(*body);
    Anim* spray = anim({-22.0f, -4.6f, 11.2f}, glm::vec3(0.0f), 0.4f, 2.0f);
    Props s = props();
    s.cyl({0.0f, 0.0f, 0.0f}, 0.12f, 0.35f, 1.2f, FOAM, 8);
    s.sphere({0.0f, 1.3f, 0.0f}, 0.45f, FOAM, 8, 5);
    s.commit(*spray);
}

void LevelWave::_buoys() {
    Random& rng = *context().rng;
    for (int i = 0; i < 6; ++i) {
        const float b = TAU * static_cast<float>(i) / 6.0f + 0.25f;
        Anim* bob = anim(at(b, 13.5f, SEA_Y), glm::vec3(0.0f), 0.2f, static_cast<float>(rng.randf_range(1.0, 1.6)));
        Props p = props();
        // The even count lets the two colours alternate right round the ring.
        p.buoy(glm::vec3(0.0f), i % 2 == 0 ? RED : glm::vec4(1.0f, 0.85f, 0.2f, 1.0f));
        p.commit(*bob);
    }
}
