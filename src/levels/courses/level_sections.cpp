// The obstacle sections of the basic race, each laid from the z where the previous one ended.
#include <array>
#include <cmath>

#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "hazards/conveyor.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "hazards/pendulum.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"
#include "kit/mesh_cache.h"
#include "levels/courses/level.h"
#include "round/level/tilted_box.h"

namespace {

// Indexed by sweeper without wrapping, so it needs an entry for each of the three in the second
// lap.
constexpr std::array<glm::vec4, 3> SWEEPER_COLORS = {{
    {0.95f, 0.3f, 0.35f, 1.0f}, {0.6f, 0.35f, 0.95f, 1.0f}, {0.95f, 0.6f, 0.2f, 1.0f},
}};
constexpr std::array<glm::vec4, 3> PUSHER_COLORS = {{
    {0.35f, 0.55f, 1.0f, 1.0f}, {0.2f, 0.75f, 0.6f, 1.0f}, {0.35f, 0.55f, 1.0f, 1.0f},
}};
constexpr std::array<glm::vec4, 2> PENDULUM_COLORS = {{{0.95f, 0.45f, 0.2f, 1.0f}, {0.9f, 0.3f, 0.55f, 1.0f}}};
constexpr std::array<float, 4> PENDULUM_PHASES = {0.0f, 2.2f, 4.1f, 1.1f};
constexpr glm::vec4 TILE_EVEN{0.6f, 0.85f, 0.4f, 1.0f};
constexpr glm::vec4 TILE_ODD{0.45f, 0.75f, 0.35f, 1.0f};
constexpr glm::vec4 BLOCK_RED{0.95f, 0.35f, 0.35f, 1.0f};

constexpr float ISLAND_LEN = 6.0f;
constexpr float TILE_PITCH = 3.2f;
// A rise of 3 over a run of 12 makes a slope about 12.37 long. The slab is 13, so its ends reach a
// little into the floors it joins.
constexpr float RAMP_RISE = 3.0f;
constexpr float RAMP_RUN = 12.0f;
constexpr float RAMP_SLAB = 13.0f;

// First and second lap values of one number.
template <class T>
T by_lap(int lap, T first, T second) {
    return lap == 0 ? first : second;
}

}  // namespace

// The first lap sets no checkpoint here, as the start's own lies just behind. The sweepers stand
// closer together in the second lap, three instead of two.
float Level::_sweepers(float z0, int lap) {
    _floor(z0, z0 - 40.0f, W, 0.0f, FloorKind::FLOOR2);
    if (lap == 1) cp(z0 - 1.0f, {0.0f, 1.0f, z0 - 3.0f});
    static constexpr std::array<float, 2> Z1 = {11.0f, 28.0f};
    static constexpr std::array<float, 3> Z2 = {9.0f, 20.0f, 31.0f};
    static constexpr std::array<float, 2> SPEED1 = {1.4f, -1.75f};
    static constexpr std::array<float, 3> SPEED2 = {1.6f, -1.9f, 1.75f};
    // Spans let one loop serve arrays of different lengths. Positions and speeds share an index,
    // so the two arrays of a lap must be equally long.
    const std::span<const float> zs = lap == 0 ? std::span<const float>(Z1) : std::span<const float>(Z2);
    const std::span<const float> speeds = lap == 0 ? std::span<const float>(SPEED1) : std::span<const float>(SPEED2);
    for (size_t i = 0; i < zs.size(); ++i) {
        auto* s = make_child<Sweeper>(HazardEnv::from(context()));
        s->set_position({0.0f, 0.0f, z0 - zs[i]});
        s->setup(7.4f, speeds[i], 0.6f, SWEEPER_COLORS[i], 1.2f * static_cast<float>(i));
        sweepers.emplace_back(s);
    }
    for (float dz : {7.0f, 19.0f, 33.0f}) wp(z0 - dz, 5.0f);
    wp(z0 - 39.0f, 3.0f);
    return z0 - 40.0f;
}

// The section opens with a gap of 2.5, so the checkpoint's place is back on the floor before it.
float Level::_islands(float z0, int lap) {
    cp(z0 + 2.0f, {0.0f, 1.0f, z0 + 3.0f});
    const int count = by_lap(lap, 4, 5);
    const float width = by_lap(lap, 10.0f, 8.0f);
    const float gap = by_lap(lap, 2.5f, 2.8f);
    float z = z0 - 2.5f;
    for (int i = 0; i < count; ++i) {
        _floor(z, z - ISLAND_LEN, width, 0.0f, FloorKind::ISLAND, false);
        // Waypoints in the middle of the island and 0.4 before its far edge, where the jump
        // begins.
        wp(z - 3.0f, 2.5f);
        wp(z - 5.6f, 2.5f);
        z -= ISLAND_LEN + gap;
    }
    // The gap after the last island is included: four islands take 2.5 + 4 * 8.5 = 36.5 and the
    // second lap's five take 46.5. The next section therefore starts beyond open space.
    return z;
}

// The lap is ignored, since the course has this section once.
float Level::_pushers(float z0, int /*lap*/) {
    _floor(z0, z0 - 30.0f, W, 0.0f, FloorKind::FLOOR);
    cp(z0 - 1.5f, {0.0f, 1.0f, z0 - 2.5f});
    static constexpr std::array<float, 3> Z = {7.5f, 15.5f, 23.5f};
    for (size_t i = 0; i < Z.size(); ++i) {
        const float fi = static_cast<float>(i);
        auto* p = make_child<Pusher>(HazardEnv::from(context()));
        p->set_position({0.0f, 0.0f, z0 - Z[i]});
        p->setup(5.0f, 1.65f + 0.25f * fi, 2.1f * fi, PUSHER_COLORS[i]);
    }
    // Before the first pusher, halfway between neighbours, and after the last.
    for (float dz : {2.5f, 11.5f, 19.5f, 27.5f}) wp(z0 - dz, 5.0f);
    return z0 - 30.0f;
}

float Level::_tiles(float z0, int lap) {
    // In the second lap the tiles follow the islands, whose last gap ends at z0. A place at z0 +
    // 1.5 would hang over that 2.8 gap, while z0 + 4 is on the last island.
    cp(z0 + 2.0f, {0.0f, 1.0f, z0 + by_lap(lap, 1.5f, 4.0f)});
    const int rows = by_lap(lap, 6, 8);
    const float shake = by_lap(lap, 0.55f, 0.4f);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 5; ++col) {
            auto* t = make_child<FallingTile>(HazardEnv::from(context()));
            // Five columns centred on the course, x = -6.4 to 6.4. The first row's centre is half
            // a pitch in, so the row begins at z0.
            t->set_position({-6.4f + TILE_PITCH * static_cast<float>(col), 0.0f,
                             z0 - 1.6f - TILE_PITCH * static_cast<float>(row)});
            // An even sum of row and column picks the first green, which makes a checkerboard.
            t->setup((row + col) % 2 == 0 ? TILE_EVEN : TILE_ODD, FallingTile::SIZE, true, true, shake);
        }
    }
    const float len = static_cast<float>(rows) * TILE_PITCH + 0.1f;
    // Waypoints 6 apart, stopping when 1 or less is left. Six rows are 19.3 long and get 3.5, 9.5
    // and 15.5; eight rows are 25.7 long and get 21.5 too.
    for (float dz = 3.5f; len - dz > 1.0f; dz += 6.0f) wp(z0 - dz, 5.0f);
    return z0 - len;
}

// A narrow floor without walls, 6 wide and then 5, with three pendulums in the first lap and four
// in the second.
float Level::_pendulums(float z0, int lap) {
    _floor(z0, z0 - 30.0f, by_lap(lap, 6.0f, 5.0f), 0.0f, FloorKind::ISLAND, false);
    cp(z0 - 1.0f, {0.0f, 1.0f, z0 - 2.0f});
    static constexpr std::array<float, 3> Z1 = {7.0f, 15.5f, 24.0f};
    static constexpr std::array<float, 4> Z2 = {6.0f, 12.5f, 19.0f, 25.5f};
    const std::span<const float> zs = lap == 0 ? std::span<const float>(Z1) : std::span<const float>(Z2);
    const float h = static_cast<float>(lap);
    for (size_t i = 0; i < zs.size(); ++i) {
        auto* p = make_child<Pendulum>(HazardEnv::from(context()));
        p->set_position({0.0f, 0.0f, z0 - zs[i]});
        // The second value grows along the row and with the lap: 2.1, 2.25, 2.4 at first, up to
        // 2.9 for the last one of the second lap. The phases are indexed directly, so a fifth
        // pendulum needs a fifth phase.
        p->setup(1.05f, 2.1f + 0.15f * static_cast<float>(i) + 0.35f * h, PENDULUM_PHASES[i], PENDULUM_COLORS[i % 2]);
        pendulums.emplace_back(p);
    }
    for (float dz : {3.0f, 11.0f, 19.5f, 28.0f}) wp(z0 - dz, 1.0f);
    return z0 - 30.0f;
}

float Level::_conveyors(float z0, int /*lap*/) {
    _floor(z0, z0 - 21.8f, W, 0.0f, FloorKind::FLOOR);
    cp(z0 - 1.0f, {0.0f, 1.0f, z0 - 2.0f});
    // Belts 5.3 wide at a spacing of 5.33 fill the 16 of the floor with thin seams. They run from
    // z0 - 3 to z0 - 19, leaving plain floor at both ends.
    static constexpr std::array<float, 3> X = {-5.33f, 0.0f, 5.33f};
    static constexpr std::array<float, 3> SPEED = {2.6f, 4.4f, 2.6f};
    for (size_t i = 0; i < X.size(); ++i) {
        auto* c = make_child<Conveyor>(HazardEnv::from(context()));
        c->set_position({X[i], 0.0f, z0 - 11.0f});
        c->setup(5.3f, 16.0f, SPEED[i]);
    }
    // Blocks alternate between the two outer belts, 3.5 apart, and leave the faster middle one
    // free.
    static constexpr std::array<glm::vec2, 4> BLOCKS = {{{-5.3f, 6.0f}, {5.3f, 9.5f}, {-5.3f, 13.0f}, {5.3f, 16.5f}}};
    for (glm::vec2 b : BLOCKS) box({b.x, z0 - b.y}, 1.6f, {1.4f, 1.6f, 1.4f}, BLOCK_RED);
    wp(z0 - 3.0f, 2.0f);
    wp(z0 - 11.0f, 2.0f);
    wp(z0 - 19.0f, 3.0f);
    return z0 - 21.8f;
}

// The ramp covers z0 - 6.2 to z0 - 18.2, overlapping both the low floor and the raised platform by
// 0.2.
float Level::_finish(float z0, int /*lap*/) {
    _floor(z0, z0 - 6.4f, W, 0.0f, FloorKind::FLOOR2);
    // On the floor before the ramp, so a fall from the ramp or the platform comes back here.
    cp(z0 - 1.2f, {0.0f, 1.0f, z0 - 3.2f});
    _finish_ramp(z0);
    _floor(z0 - 18.0f, z0 - 38.2f, W, FINISH_TOP, FloorKind::FLOOR);
    box({0.0f, z0 - 38.7f}, 6.0f, {W + 0.5f, 6.0f, 1.0f}, C_PAD);
    // The last value is the ground height there. The ramp climbs 1 in 4 from z0 - 6.2, so z0 - 8.2
    // is at 0.5 and z0 - 16.2 at 2.5.
    wp(z0 - 2.2f, 4.0f);
    wp(z0 - 8.2f, 4.0f, 0.0f, 0.5f);
    wp(z0 - 16.2f, 4.0f, 0.0f, 2.5f);
    wp(z0 - 26.2f, 5.0f, 0.0f, 3.0f);
    wp(z0 - 34.2f, 5.0f, 0.0f, 3.0f);
    // This section starts at -378.2, which puts the line at -402.4, equal to FINISH_Z. Changing
    // the length of an earlier section moves it.
    _check_finish(z0 - 24.2f);
    return z0 - 38.2f;
}

void Level::_finish_ramp(float z0) {
    const float angle = std::atan2(RAMP_RISE, RAMP_RUN);
    // Turning by +angle about x lifts the -z end; `up` is the face normal.
    const glm::vec3 up{0.0f, std::cos(angle), std::sin(angle)};
    // The middle of the surface racers run on, halfway up the rise.
    const glm::vec3 face_mid{0.0f, RAMP_RISE * 0.5f, z0 - 12.2f};
    const glm::vec3 rot{angle, 0.0f, 0.0f};
    auto part = [&](glm::vec3 centre, glm::vec3 size, glm::vec4 c) {
        tilted_box(*this, centre, size, rot, c, "ramp");
    };
    // Half the slab's thickness below the face along its normal, so the top side lies on the face.
    // The side walls go half their height above it, their inner sides at the floor's edges.
    part(face_mid - up * 0.5f, {W, 1.0f, RAMP_SLAB}, C_FLOOR2);
    for (float side : {-1.0f, 1.0f})
        part(face_mid + up * 0.5f + glm::vec3(side * (W * 0.5f + 0.25f), 0.0f, 0.0f), {0.5f, 1.0f, RAMP_SLAB}, C_PAD);
}

// Two real doors in the first lap, one in the second. No waypoint is set at the wall itself; the
// nearest are 8 before it and 4 after.
float Level::_doors(float z0, int lap) {
    _floor(z0, z0 - 20.2f, W, 0.0f, FloorKind::FLOOR2);
    cp(z0 - 1.2f, {0.0f, 1.0f, z0 - 3.2f});
    _door_wall(z0 - 10.2f, by_lap(lap, 2, 1));
    wp(z0 - 2.2f, 5.0f);
    wp(z0 - 14.2f, 4.0f);
    wp(z0 - 18.7f, 1.5f);
    return z0 - 20.2f;
}
