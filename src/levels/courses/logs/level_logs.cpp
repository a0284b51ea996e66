/*
 * Builds a climbing course from a table of three slopes, laid twice with the second lap further
 * along, 20 m higher and with adjusted settings. _logs_lap turns each row into a slope call plus
 * the flat landing after it, and slope both places the boxes and stores a Slope record with its
 * geometry and settings. _hgt answers the reverse question, the ground height at a given z, from
 * its own copy of the profile, so the table and that copy must change together.
 */
#include "levels/courses/logs/level_logs.h"

#include <cmath>

#include "engine/core/random.h"
#include "kit/prop_catalogue.h"
#include "levels/course_bot/bot_brain.h"

namespace {

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 VALLEY{0.36f, 0.6f, 0.3f, 1.0f};
constexpr float WALL_THICK = 0.5f;
constexpr float SLAB_EXTRA = 0.4f;  // overlap with the floors at both ends

// One slope of a lap, relative to the lap's origin and height.
struct SlopeRow {
    // Each *_lap value is added once per lap index. The middle slope's speed is 5.7 on the first
    // lap and 6.2 on the second. The wp_y heights follow the slope's surface: at -24 the first has
    // climbed 6 of 40 m, so 6 * 6 / 40 = 0.9.
    float z0, z1, y0, y1;
    float every, every_lap;
    float speed, speed_lap;
    float big, big_lap;
    std::array<float, 4> wp_z, wp_y;
};
constexpr std::array<SlopeRow, 3> LAP_SLOPES = {{
    {-18.0f, -58.0f, 0.0f, 6.0f, 1.8f, -0.3f, 4.9f, 0.7f, 0.1f, 0.2f, {-24, -34, -44, -54}, {0.9f, 2.4f, 3.9f, 5.4f}},
    {-68.0f, -108.0f, 6.0f, 13.0f, 1.5f, -0.2f, 5.7f, 0.5f, 0.32f, 0.08f, {-74, -84, -94, -104},
     {7.0f, 8.8f, 10.5f, 12.3f}},
    {-118.0f, -150.0f, 13.0f, 20.0f, 1.2f, -0.12f, 6.6f, 0.4f, 0.42f, 0.06f, {-124, -133, -142, -148},
     {14.3f, 16.3f, 18.2f, 19.6f}},
}};

}  // namespace

std::unique_ptr<LevelBase> make_level_logs() { return std::make_unique<LevelLogs>(); }

std::unique_ptr<Brain> LevelLogs::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

void LevelLogs::build() {
    apply_row(ID);
    // Set before the laps are laid, because slope() reads it for each slab.
    slope_color = C_SLOPE;
    // Scenery far below; a racer respawns long before reaching it.
    box({0.0f, -150.0f}, -14.0f, {120.0f, 1.0f, 400.0f}, VALLEY, false);
    _start();
    finish_line_z = -168.0f - LOGS_LAP;
    // lap_len and lap_rise must match the shift and rise given to _logs_lap below, or _hgt would
    // be wrong on the second lap.
    lap_len = LOGS_LAP;
    lap_rise = 20.0f;
    for (int h = 0; h < 2; ++h) _logs_lap(-LOGS_LAP * static_cast<float>(h), 20.0f * static_cast<float>(h), h);
    _finish();
    _story();
}

void LevelLogs::_start() {
    platform(4.0f, -18.0f, WIDTH, 0.0f, C_MEADOW);
    box({0.0f, 4.25f}, 2.0f, {WIDTH + 0.5f, 2.0f, 0.5f}, C_TIMBER);
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    box({0.0f, -6.0f}, 0.02f, {WIDTH, 0.04f, 0.6f}, WHITE, false);
    wp(-12.0f, 4.0f);
}

void LevelLogs::_logs_lap(float o, float dy, int h) {
    const float hf = static_cast<float>(h);
    for (size_t k = 0; k < LAP_SLOPES.size(); ++k) {
        const SlopeRow& s = LAP_SLOPES[k];
        if (k == 0 && h == 1) cp(o - 18.5f, {0.0f, dy + 1.0f, o - 16.0f});
        slope(o + s.z0, o + s.z1, dy + s.y0, dy + s.y1, s.every + s.every_lap * hf, s.speed + s.speed_lap * hf,
              s.big + s.big_lap * hf);
        for (size_t i = 0; i < 4; ++i) wp(o + s.wp_z[i], 4.0f, 0.0f, dy + s.wp_y[i]);
        // The third slope has no landing here: the first lap adds its own platform below, and the
        // second runs into the finish.
        if (k == 2) break;
        // The landing after the slope.
        const float top = dy + s.y1;
        const float land = o + s.z1;
        platform(land, land - 10.0f, WIDTH, top, C_MEADOW);
        cp(land - 1.0f, {0.0f, top + 1.0f, land - 5.0f});
        wp(land - 5.0f, 4.0f, 0.0f, top);
    }
    if (h != 0) return;
    // Reached on the first lap only, where dy is 0, so the plain height 20 is enough.
    platform(o - 150.0f, o - 160.0f, WIDTH, 20.0f, C_MEADOW);
    cp(o - 151.0f, {0.0f, 21.0f, o - 155.0f});
    wp(o - 155.0f, 4.0f, 0.0f, 20.0f);
}

void LevelLogs::_finish() {
    // These are fixed numbers: the near edge has to meet the second lap's last slope at -150 -
    // LOGS_LAP and doesn't move with that constant.
    platform(-292.0f, -318.0f, WIDTH, 40.0f, C_MEADOW);
    box({0.0f, -318.5f}, 43.0f, {WIDTH + 0.5f, 3.0f, 1.0f}, C_TIMBER);
    for (float z : {-299.0f, -308.0f, -314.0f}) wp(z, 4.0f, 0.0f, 40.0f);
}

// Works from the surface line between (z0, y0) and (z1, y1). The first slope runs 40 m and climbs
// 6, so it is 40.45 m long and tilted by about 0.149 rad. The normal leans towards +z because the
// ground rises towards -z.
void LevelLogs::slope(float z0, float z1, float y0, float y1, float every, float speed, float big) {
    const float L = std::abs(z1 - z0);
    const float a = std::atan2(y1 - y0, L);
    const float len = std::sqrt(L * L + (y1 - y0) * (y1 - y0));
    const glm::vec3 mid{0.0f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f};
    const glm::vec3 n{0.0f, std::cos(a), std::sin(a)};
    // Turning by +a about x lifts the -z end, so the slab rises along the course.
    const glm::vec3 rot{a, 0.0f, 0.0f};
    // Shifts the centre half the slab's thickness down along the normal, so the tilted top face,
    // not the middle, lies on the surface line.
    const glm::vec3 slab = mid - 0.5f * n;
    if (Node3D* b = box({0.0f, slab.z}, slab.y + 0.5f, {WIDTH, 1.0f, len + SLAB_EXTRA}, slope_color))
        b->set_rotation(rot);
    for (float side : SIDES_BOTH) {
        // Half a metre up the normal puts the foot of the 1 m wall on the surface.
        const glm::vec3 c = glm::vec3(side * (WIDTH * 0.5f + WALL_THICK * 0.5f), mid.y, mid.z) + 0.5f * n;
        if (Node3D* w = box({c.x, c.z}, c.y + 0.5f, {WALL_THICK, 1.0f, len}, wall_color)) w->set_rotation(rot);
    }
    const glm::vec4 gate = prop_kit::darkened(C_LOG, 0.3f);
    for (float side : SIDES_BOTH)
        box({side * (WIDTH * 0.5f + 0.25f), z1 - 0.6f}, y1 + 3.2f, {0.7f, 3.2f, 0.7f}, gate, false);
    box({0.0f, z1 - 0.6f}, y1 + 3.6f, {WIDTH + 1.2f, 0.6f, 0.7f}, gate, false);
    Slope s;
    s.z0 = z0;
    s.z1 = z1;
    s.y0 = y0;
    s.y1 = y1;
    s.n = n;
    // Unit vector along the surface towards z0, at right angles to n.
    s.down = {0.0f, -std::sin(a), std::cos(a)};
    s.len = len;
    s.every = every;
    s.speed = speed;
    s.big = big;
    s.t = _rand(0.0f, every);
    slopes.push_back(s);
}

float LevelLogs::_rand(float a, float b) const {
    Random* rng = context().rng;
    return rng ? static_cast<float>(rng->randf_range(a, b)) : (a + b) * 0.5f;
}

// Folds the second lap back onto the first and adds the rise. It shifts by one lap only, and a
// lap_len of 0 turns the folding off.
float LevelLogs::_hgt(float z) const {
    if (lap_len > 0.0f && z < lap_start - lap_len) return _hgt1(z + lap_len) + lap_rise;
    return _hgt1(z);
}

float LevelLogs::_hgt1(float z) const {
    struct Piece {
        float z0, z1, y0, y1;
    };
    static constexpr std::array<Piece, 6> PIECES = {{
        {-18.0f, -58.0f, 0.0f, 6.0f},
        {-58.0f, -68.0f, 6.0f, 6.0f},
        {-68.0f, -108.0f, 6.0f, 13.0f},
        {-108.0f, -118.0f, 13.0f, 13.0f},
        {-118.0f, -150.0f, 13.0f, 20.0f},
        {-150.0f, -1.0e9f, 20.0f, 20.0f},
    }};
    if (z > -18.0f) return 0.0f;
    for (const Piece& p : PIECES) {
        // Pieces run in falling z without gaps, so the first whose far end is still ahead contains
        // z. At z = -38 that is the first: 6 * 20 / 40 = 3. At exactly -58 the next piece answers
        // with the same height, 6.
        if (z > p.z1) return p.y0 + (p.y1 - p.y0) * (p.z0 - z) / (p.z0 - p.z1);
    }
    return 20.0f;
}
