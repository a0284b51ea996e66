/*
 * Builds a two-lap course along -z that climbs 5 m per lap, then a ramp to the finish. Flat
 * stretches go through _floor(), which lays the platform and records it in spans; the slope and
 * ramp are recorded by hand, so spans lists the whole route in order. The second lap reuses the
 * same stages, shifted and raised, with more hazards. friction_at() and _hgt1() work from
 * constants instead of spans, so a moved stage must be changed there too.
 */
#include "levels/courses/xmas/level_xmas.h"

#include <array>
#include <span>

#include "hazards/hazard_env.h"
#include "hazards/pendulum.h"
#include "hazards/pickup.h"
#include "hazards/train.h"

namespace {

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 TRACK{0.8f, 0.82f, 0.86f, 1.0f};
constexpr std::array<float, 3> PICKUP_X = {-4.0f, 0.0f, 4.0f};
constexpr std::array<float, 2> TRAINS0 = {-63.0f, -72.0f};
constexpr std::array<float, 3> TRAINS1 = {-62.0f, -68.5f, -75.0f};
constexpr std::array<float, 3> PENDULUMS0 = {-99.0f, -106.0f, -113.0f};
constexpr std::array<float, 4> PENDULUMS1 = {-98.5f, -103.5f, -108.5f, -113.5f};
constexpr std::array<float, 4> SLOPE_WP_Z = {-20.0f, -30.0f, -40.0f, -45.0f};
// Paired by index with the z values above and close to the slope's height there: at -30 it has
// climbed 5 * 16 / 32 = 2.5.
constexpr std::array<float, 4> SLOPE_WP_Y = {0.9f, 2.5f, 4.0f, 4.9f};
// The rinks lie at 5 and 10 m; a racer below this has left the course.
constexpr float RINK_ABOVE = 4.5f;

// Returns a view of the chosen table without copying it, which lets the laps have different hazard
// counts.
std::span<const float> by_lap(int h, std::span<const float> first, std::span<const float> second) {
    return h == 0 ? first : second;
}

}  // namespace

std::unique_ptr<LevelBase> make_level_xmas() { return std::make_unique<LevelXmas>(); }

void LevelXmas::build() {
    apply_row(ID);
    // Set before _finish(), which reads it to place the arch.
    finish_line_z = -150.0f - LAP;
    lap_start = -14.0f;
    lap_len = LAP;
    lap_rise = 5.0f;
    slope_color = C_SNOW;
    // Scenery far below; a racer respawns long before reaching it.
    box({0.0f, -130.0f}, -14.0f, {120.0f, 1.0f, 340.0f}, C_PALE, false);
    _start();
    // The second lap starts 5 m up, the height at which the first one ends.
    for (int h = 0; h < 2; ++h) _lap(-LAP * static_cast<float>(h), 5.0f * static_cast<float>(h), h);
    _finish();
    _story();
}

void LevelXmas::_floor(SpanKind kind, float z0, float z1, float width, float top, glm::vec4 c, bool walls) {
    platform(z0, z1, width, top, c, walls);
    // A flat span stores the same height for both ends; the slope and ramp spans store two.
    spans.push_back({kind, z0, z1, top, top, width, walls});
}

void LevelXmas::_start() {
    _floor(SpanKind::START, 4.0f, -14.0f, WIDTH, 0.0f, C_SNOW);
    box({0.0f, 4.25f}, 2.0f, {WIDTH + 0.5f, 2.0f, 0.5f}, C_RED);
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    wp(-10.0f, 4.0f);
}

void LevelXmas::_lap(float o, float dy, int h) {
    const float hf = static_cast<float>(h);
    // Everything after the slope lies at this height: 5 on the first lap, 10 on the second.
    const float y = dy + 5.0f;
    const HazardEnv env = HazardEnv::from(context());
    // 1: the snowy slope.
    if (h == 1) cp(o - 14.5f, {0.0f, dy + 1.0f, o - 12.0f});
    // The last three values change with the lap: 1.3, 5.7 and 0.45 become 1.1, 6.3 and 0.55.
    slope(o - 14.0f, o - 46.0f, dy, y, 1.3f - 0.2f * hf, 5.7f + 0.6f * hf, 0.45f + 0.1f * hf);
    spans.push_back({SpanKind::SLOPE, o - 14.0f, o - 46.0f, dy, y, WIDTH, true});
    for (size_t i = 0; i < SLOPE_WP_Z.size(); ++i) wp(o + SLOPE_WP_Z[i], 4.0f, 0.0f, dy + SLOPE_WP_Y[i]);
    // 2: the cobbled square with its pickups.
    _floor(SpanKind::SQUARE, o - 46.0f, o - 56.0f, WIDTH, y, C_SNOW);
    for (float x : PICKUP_X) {
        auto* p = make_child<Pickup>(env);
        p->set_position({x, y, o - 51.5f});
        p->setup(main());
    }
    cp(o - 47.0f, {0.0f, y + 1.0f, o - 51.0f});
    wp(o - 51.0f, 4.0f, 0.0f, y);
    // 3: the level crossing.
    _floor(SpanKind::CROSSING, o - 56.0f, o - 80.0f, WIDTH, y, C_PALE);
    cp(o - 57.0f, {0.0f, y + 1.0f, o - 58.0f});
    // Two tracks 9 m apart on the first lap, three 6.5 m apart on the second.
    const std::span<const float> trains = by_lap(h, TRAINS0, TRAINS1);
    static constexpr std::array<glm::vec4, 3> CARS = {C_BROWN, C_BROWN, C_RED};
    for (size_t k = 0; k < trains.size(); ++k) {
        const float fk = static_cast<float>(k);
        const float z = o + trains[k];
        box({0.0f, z}, y + 0.02f, {WIDTH, 0.04f, 2.2f}, TRACK, false);
        // Stores course z with the lap offset already added, so both laps share one list.
        _tracks.push_back(z);
        auto* t = make_child<Train>(env);
        t->set_position({0.0f, y, z});
        // Alternating signs send neighbouring trains opposite ways. The fourth value runs 4.2, 4.8
        // on the first lap and 3.8, 4.4, 5.0 on the second.
        t->setup(3, 10.0f + 2.0f * hf, WIDTH, 4.2f + 0.6f * fk - 0.4f * hf, 1.7f * fk, k % 2 == 0 ? 1.0f : -1.0f,
                 CARS);
        // Trains share this list with the pendulums of stage 5, in course order.
        pendulums.emplace_back(t);
    }
    for (float z : {-60.0f, -68.0f, -77.0f}) wp(o + z, 4.0f, 0.0f, y);
    // 4: the ice rink.
    _floor(SpanKind::RINK, o - 80.0f, o - 94.0f, WIDTH, y, C_ICE);
    cp(o - 81.0f, {0.0f, y + 1.0f, o - 82.0f});
    wp(o - 86.0f, 4.0f, 0.0f, y);
    wp(o - 92.0f, 2.0f, 0.0f, y);
    // 5: the bridge under the pendulums.
    _floor(SpanKind::BRIDGE, o - 94.0f, o - 116.0f, 5.0f, y, C_SNOW, false);
    cp(o - 95.0f, {0.0f, y + 1.0f, o - 96.0f});
    // Three pendulums 7 m apart, then four 5 m apart, over a bridge only 5 m wide and built
    // without walls.
    const std::span<const float> swings = by_lap(h, PENDULUMS0, PENDULUMS1);
    for (size_t i = 0; i < swings.size(); ++i) {
        const float fi = static_cast<float>(i);
        auto* p = make_child<Pendulum>(env);
        p->set_position({0.0f, y, o + swings[i]});
        // The second value grows along the bridge and with the lap, from 2.1 at the first pendulum
        // to 3.0 at the last; the third offsets each from its neighbour by 2.1.
        p->setup(1.0f, 2.1f + 0.2f * fi + 0.3f * hf, 2.1f * fi, i % 2 == 0 ? C_RED : C_SNOW);
        pendulums.emplace_back(p);
    }
    for (float z : {-97.0f, -104.0f, -111.0f, -115.0f}) wp(o + z, 1.0f, 0.0f, y);
    // 6: the wooden square where the gifts drop.
    _floor(SpanKind::DROP, o - 116.0f, o - 134.0f, 12.0f, y, C_LIGHT_WOOD);
    cp(o - 117.0f, {0.0f, y + 1.0f, o - 118.0f});
    wp(o - 120.0f, 4.0f, 0.0f, y);
    wp(o - 127.0f, 4.0f, 0.0f, y);
    wp(o - 133.0f, 3.0f, 0.0f, y);
}

void LevelXmas::_finish() {
    // -254 is a lap's end at -134 shifted by 120, so the ramp joins the second lap only while LAP
    // is 120. It climbs from 10 to 13.
    ramp(-254.0f, 8.0f, 10.0f, 10.0f, 3.0f, C_SNOW);
    spans.push_back({SpanKind::RAMP, -254.0f, -262.0f, 10.0f, 13.0f, 10.0f, true});
    _floor(SpanKind::FINISH, -262.0f, -280.0f, 10.0f, 13.0f, C_SNOW);
    cp(-262.5f, {0.0f, 14.0f, -264.0f});
    box({0.0f, -280.5f}, 16.0f, {10.5f, 3.0f, 1.0f}, C_RED);
    finish_arch(finish_line_z, 10.0f, 13.0f);
    wp(-257.0f, 3.0f, 0.0f, 11.0f);
    wp(-265.0f, 3.0f, 0.0f, 13.0f);
    wp(-276.0f, 3.0f, 0.0f, 13.0f);
}

float LevelXmas::friction_at(glm::vec3 pos) const {
    for (const auto& rink : RINKS) {
        // rink[0] is the end with the larger z, since the course runs toward -z. Both bounds are
        // strict, so a racer exactly on an edge gets the normal 1.0.
        if (pos.z < rink[0] && pos.z > rink[1] && pos.y > RINK_ABOVE) return RINK_FRICTION;
    }
    return 1.0f;
}

// Floor height along one lap, measured from that lap's start. The tests run from the start onward,
// each relying on the earlier ones having failed. The slope formula gives 0 at -14 and nears 5 at
// -46, so there is no jump at either end; at -30 it gives 2.5.
float LevelXmas::_hgt1(float z) const {
    if (z > -14.0f) return 0.0f;
    if (z > -46.0f) return 5.0f * (-14.0f - z) / 32.0f;
    if (z > -134.0f) return 5.0f;
    // Past the lap's end the result is 3 m above the lap's upper floor, which equals the finish
    // ramp's climb.
    return 8.0f;
}
