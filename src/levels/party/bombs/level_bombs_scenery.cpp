// The bomb rain's decor: island dressing, beaches and sea, the circling bomber and the mines.
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/dressing.h"
#include "kit/props.h"
#include "levels/party/bombs/level_bombs.h"

namespace {

constexpr float TAU = 6.2831853f;
constexpr glm::vec4 SAND{0.93f, 0.84f, 0.6f, 1.0f};
constexpr glm::vec4 GRASS_DARK{0.34f, 0.68f, 0.3f, 1.0f};
constexpr glm::vec4 FOAM{0.93f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 WAVE{0.55f, 0.78f, 0.95f, 1.0f};
// Lighter to darker going down; the strata loop indexes this by k, so both must keep the same
// count.
constexpr glm::vec4 ROCKS[4] = {{0.55f, 0.47f, 0.4f, 1.0f},
                                {0.48f, 0.41f, 0.36f, 1.0f},
                                {0.42f, 0.36f, 0.32f, 1.0f},
                                {0.36f, 0.31f, 0.28f, 1.0f}};
constexpr glm::vec4 FLOWERS[3] = {{1.0f, 0.4f, 0.5f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}, {0.95f, 0.95f, 1.0f, 1.0f}};
constexpr glm::vec4 MINE{0.2f, 0.22f, 0.25f, 1.0f};
constexpr glm::vec4 SHIP{0.5f, 0.53f, 0.57f, 1.0f};

constexpr dressing::Islet ISLET{.sand = SAND, .grass = LevelBombs::C_GRASS};

glm::vec3 at(float bearing, float dist, float y) { return dressing::at_bearing(bearing, dist, y); }

}  // namespace

// Still decor shares one Props committed to the level; the airship and each mine build their own,
// to be committed to a moving holder.
void LevelBombs::_scenery() {
    Props p = props();
    _island_decor(p);
    _sea_decor(p);
    p.commit(*this);
    _airship();
    _mines();
}

void LevelBombs::_island_decor(Props& p) const {
    // The island, sea and mine decor draw from the same generator in turn, so a changed loop count
    // here shifts what the later ones get.
    Random& rng = *context().rng;
    // A sand rim under the grass edge, the grass top just above the solid face.
    p.cyl({0.0f, -0.35f, 0.0f}, R + 0.15f, R + 0.1f, 0.34f, SAND, 28, glm::vec3(0.0f), false);
    p.cyl({0.0f, 0.0f, 0.0f}, R - 0.45f, R - 0.45f, 0.02f, GRASS_DARK, 28);
    for (int i = 0; i < 14; ++i) {
        const float b = static_cast<float>(rng.randf_range(0.0, TAU));
        // At most 7.5 m out with a radius up to 1.1 m, so a patch stays within the 9 m island.
        const float d = static_cast<float>(rng.randf_range(1.0, R - 1.5f));
        const float s = static_cast<float>(rng.randf_range(0.5, 1.1));
        // Dimming by 0.92 also dims alpha; the added 0.08 brings it back to 1.
        p.cyl(at(b, d, 0.02f), s, s, 0.02f, C_GRASS * 0.92f + glm::vec4(0.0f, 0.0f, 0.0f, 0.08f), 10);
    }
    for (int i = 0; i < 10; ++i) {
        const float b = static_cast<float>(rng.randf_range(0.0, TAU));
        const float d = static_cast<float>(rng.randf_range(1.5, R - 1.0f));
        const glm::vec3 foot = at(b, d, 0.0f);
        p.segment(foot, foot + glm::vec3(0.0f, 0.3f, 0.0f), 0.025f, GRASS_DARK);
        p.sphere(foot + glm::vec3(0.0f, 0.33f, 0.0f), 0.09f, FLOWERS[i % 3], 6, 4);
    }
    // The rock below in four strata, narrowing to the sea.
    for (int k = 0; k < 4; ++k) {
        const float top = -1.0f - 1.3f * static_cast<float>(k);
        // Each foot is 0.5 m narrower and equals the next top, 8.4 to 7.9, then 7.9 to 7.4; the
        // first top matches the foot of the cylinder drawn in _island.
        const float r_top = R - 0.6f - 0.5f * static_cast<float>(k);
        p.cyl({0.0f, top - 1.3f, 0.0f}, r_top - 0.5f, r_top, 1.3f, ROCKS[k], 28);
    }
    // A foam ring round the rock's foot, just wider than it.
    p.cyl({0.0f, SEA_Y - 0.05f, 0.0f}, R - 1.9f, R - 2.0f, 0.12f, FOAM, 28);
}

void LevelBombs::_sea_decor(Props& p) const {
    Random& rng = *context().rng;
    for (int i = 0; i < 5; ++i) {
        const float b = TAU * static_cast<float>(i) / 5.0f + 0.4f;
        const glm::vec3 c = at(b, 22.0f, SEA_Y);
        dressing::islet(p, c, ISLET, c + at(b + 1.2f, 2.4f, 0.25f), 4.0f, b);
    }
    // Streaks lie 0.02 m above SEA_Y to show over the water; ArenaParts::sea places its box by its
    // own SEA_TOP, so the two heights must stay equal.
    dressing::sea_streaks(p, &rng, {.count = 24, .near = 12.0f, .far = 42.0f, .y = SEA_Y + 0.02f, .color = WAVE});
    dressing::cloud_scatter(p, &rng, {.count = 7});
    // The grey warship on the horizon.
    const glm::vec3 ship{-26.0f, -6.5f, -24.0f};
    // The ship's origin is 0.5 m below the sea's top, so the hull dips in.
    p.box(ship + glm::vec3(0.0f, 0.8f, 0.0f), {12.0f, 1.6f, 3.0f}, SHIP, {0.0f, 0.5f, 0.0f});
    p.box(ship + glm::vec3(0.0f, 2.2f, 0.0f), {4.0f, 1.4f, 2.0f}, SHIP * 0.85f + glm::vec4(0, 0, 0, 0.15f),
          {0.0f, 0.5f, 0.0f});
    // Only the boxes get the yaw of 0.5, so this offset and the gun's below are already turned to
    // lie along the hull.
    p.cyl(ship + glm::vec3(0.6f, 2.9f, -0.3f), 0.35f, 0.3f, 1.6f, SHIP * 0.7f + glm::vec4(0, 0, 0, 0.3f), 8);
    p.segment(ship + glm::vec3(-2.0f, 1.8f, 1.2f), ship + glm::vec3(-4.5f, 2.2f, 2.6f), 0.12f, MINE);
}

void LevelBombs::_airship() {
    // The bomber circles on a 14 m radius: placed 14 m out inside a holder that turns.
    Anim* orbit = anim({0.0f, 18.0f, -6.0f}, {0.0f, 0.15f, 0.0f});
    Props p = props();
    // The hull is stretched along z, the tangent of the circle at x = 14, so the ship flies along
    // its path.
    const glm::vec3 c{14.0f, 0.0f, 0.0f};
    p.sphere(c, 1.4f, {0.85f, 0.3f, 0.25f, 1.0f}, 12, 6, {1.0f, 1.0f, 2.6f});
    p.box(c + glm::vec3(0.0f, -1.55f, 0.0f), {0.8f, 0.5f, 1.6f}, {0.3f, 0.3f, 0.35f, 1.0f});
    p.box(c + glm::vec3(0.0f, 0.0f, 3.3f), {0.1f, 1.6f, 0.9f}, {0.95f, 0.85f, 0.3f, 1.0f});
    p.box(c + glm::vec3(0.0f, 0.0f, 3.3f), {1.6f, 0.1f, 0.9f}, {0.95f, 0.85f, 0.3f, 1.0f});
    p.commit(*orbit);
}

void LevelBombs::_mines() {
    Random& rng = *context().rng;
    for (int i = 0; i < 6; ++i) {
        // Jitter of 0.3 rad against steps of about 1.05 leaves neighbours at least 0.45 rad apart,
        // some 6 m at the nearest distance.
        const float b = TAU * static_cast<float>(i) / 6.0f + static_cast<float>(rng.randf_range(-0.3, 0.3));
        const float d = static_cast<float>(rng.randf_range(14.0, 20.0));
        Anim* bob = anim(at(b, d, SEA_Y + 0.3f), glm::vec3(0.0f, 0.3f, 0.0f), 0.25f, 1.4f);
        Props p = props();
        p.sphere({0.0f, 0.0f, 0.0f}, 0.6f, MINE, 10, 6);
        for (int s = 0; s < 6; ++s) {
            const glm::vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
            // Spikes start inside the 0.6 m ball, so 0.3 m of each shows.
            p.segment(dirs[s] * 0.5f, dirs[s] * 0.9f, 0.07f, {0.75f, 0.7f, 0.3f, 1.0f});
        }
        p.commit(*bob);
    }
}
