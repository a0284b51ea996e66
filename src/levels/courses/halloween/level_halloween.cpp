/*
 * Builds a two-lap course that climbs towards negative z, from the start platform through doors,
 * slope, landing, blade bridge and sliding blocks to a ramp and the finish. One lap routine is
 * called twice with a shifted origin, a height 5 higher and harder numbers. Floors go through a
 * helper that also records them, and the scenery step reads that list, so it has to run last.
 * Rolling pumpkins are rolled up at random in one method and created in another, which takes plain
 * values so that the same log can be rebuilt from a message.
 */
#include "levels/courses/halloween/level_halloween.h"

#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/boulder.h"
#include "hazards/door_wall.h"
#include "hazards/hazard_env.h"
#include "hazards/pendulum.h"
#include "hazards/pusher.h"

namespace {

constexpr glm::vec4 DEEP_GREEN{0.12f, 0.22f, 0.16f, 1.0f};
// Z offsets from the lap's origin, like the blade and slope tables below; DOORS1 and BLADES1
// belong to the second lap.
constexpr std::array<float, 1> DOORS0 = {-22.0f};
constexpr std::array<float, 2> DOORS1 = {-18.5f, -26.0f};
constexpr std::array<float, 3> BLADES0 = {-75.0f, -82.0f, -89.0f};
constexpr std::array<float, 4> BLADES1 = {-74.5f, -79.5f, -84.5f, -89.5f};
constexpr std::array<float, 4> SLOPE_WP_Z = {-36.0f, -46.0f, -56.0f, -61.0f};
// Heights above the lap's start, close to the slope's own line of 5 over 32 units: at z -46 it has
// climbed 5 * 16 / 32 = 2.5. Change them together with the slope.
constexpr std::array<float, 4> SLOPE_WP_Y = {0.9f, 2.5f, 4.0f, 4.9f};

std::span<const float> by_lap(int h, std::span<const float> first, std::span<const float> second) {
    return h == 0 ? first : second;
}

}  // namespace

std::unique_ptr<LevelBase> make_level_halloween() { return std::make_unique<LevelHalloween>(); }

void LevelHalloween::build() {
    apply_row(ID);
    finish_line_z = -136.0f - LAP;
    lap_start = -14.0f;
    lap_len = LAP;
    lap_rise = 5.0f;
    slope_color = C_PATH;
    box({0.0f, -120.0f}, -14.0f, {120.0f, 1.0f, 320.0f}, DEEP_GREEN, false);
    _start();
    // The second lap starts at origin -104 and height 5. The first ends at z -118 and height 5,
    // exactly where the second one's door platform, -104 - 14, begins.
    for (int h = 0; h < 2; ++h) _lap(-LAP * static_cast<float>(h), 5.0f * static_cast<float>(h), h);
    _finish();
    _story();
}

// Use this instead of platform() for flat floors: one that is not recorded in floors gets no
// paving, railings or bridge dressing.
void LevelHalloween::_floor(float z0, float z1, float width, float top, glm::vec4 c, bool walls, bool bridge) {
    platform(z0, z1, width, top, c, walls);
    floors.push_back({z0, z1, top, width, walls, bridge});
}

void LevelHalloween::_start() {
    _floor(4.0f, -14.0f, 16.0f, 0.0f, C_GRAVE, true);
    box({0.0f, 4.25f}, 2.0f, {16.5f, 2.0f, 0.5f}, C_STONE);
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    for (int i = 0; i < 8; ++i) {
        // Two rows of four: x runs from -4.5 to 4.5 in steps of 3, and the integer division i / 4
        // puts the second row at z -3.5.
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    wp(-12.0f, 5.0f);
}

void LevelHalloween::_door_row(float z, float dy) {
    auto* wall = make_child<DoorWall>(HazardEnv::from(context()));
    wall->set_position({0.0f, dy, z});
    wall->setup(2);
    door_walls.emplace_back(wall);
    for (size_t k = 0; k < wall->doors.size(); ++k) {
        DoorWall::Door& d = wall->doors[k];
        // The index wraps, so a fourth door would reuse the first colour. The door's own color
        // field and its material are kept equal.
        d.color = DOOR_COLORS[k % DOOR_COLORS.size()];
        if (Material* m = d.mat()) m->albedo = d.color;
    }
    if (Material* m = wall->frame_mat()) m->albedo = C_STONE;
}

void LevelHalloween::_lap(float o, float dy, int h) {
    const float hf = static_cast<float>(h);
    const float y = dy + 5.0f;
    // 1: the door platform.
    _floor(o - 14.0f, o - 30.0f, 16.0f, dy, C_GRAVE, true);
    for (float z : by_lap(h, DOORS0, DOORS1)) _door_row(o + z, dy);
    cp(o - 14.5f, {0.0f, dy + 1.0f, o - 16.0f});
    wp(o - 14.0f, 5.0f, 0.0f, dy);
    // In the second lap z -22 lies between the door rows at -18.5 and -26; in the first lap a door
    // row stands there.
    if (h == 1) wp(o - 22.0f, 4.0f, 0.0f, dy);
    wp(o - 28.0f, 4.0f, 0.0f, dy);
    // 2: the pumpkin slope.
    slope(o - 30.0f, o - 62.0f, dy, y, 1.15f - 0.15f * hf, 6.2f + 0.6f * hf, 1.0f);
    for (size_t i = 0; i < SLOPE_WP_Z.size(); ++i) wp(o + SLOPE_WP_Z[i], 4.0f, 0.0f, dy + SLOPE_WP_Y[i]);
    // 3: the landing.
    _floor(o - 62.0f, o - 70.0f, 14.0f, y, C_PATH, true);
    cp(o - 63.0f, {0.0f, y + 1.0f, o - 66.0f});
    wp(o - 66.0f, 4.0f, 0.0f, y);
    wp(o - 69.5f, 1.0f, 0.0f, y);
    // 4: the bridge under the blades.
    _floor(o - 70.0f, o - 94.0f, 5.0f, y, C_STONE, false, true);
    cp(o - 71.0f, {0.0f, y + 1.0f, o - 72.0f});
    const std::span<const float> blades = by_lap(h, BLADES0, BLADES1);
    for (size_t i = 0; i < blades.size(); ++i) {
        const float fi = static_cast<float>(i);
        auto* p = make_child<Pendulum>(HazardEnv::from(context()));
        p->blade = true;
        p->set_position({0.0f, y, o + blades[i]});
        // Later blades and the second lap get larger values: blade 1 takes 2.1 + 0.25 = 2.35 in
        // the first lap and 2.65 in the second.
        p->setup(1.0f, 2.1f + 0.25f * fi + 0.3f * hf, 2.0f * fi, C_STEEL);
        pendulums.emplace_back(p);
    }
    for (float z : {-73.0f, -80.0f, -87.0f, -93.0f}) wp(o + z, 1.0f, 0.0f, y);
    // 5: the ghost platform.
    _floor(o - 94.0f, o - 118.0f, 12.0f, y, C_PATH, true);
    cp(o - 95.0f, {0.0f, y + 1.0f, o - 96.0f});
    // Three blocks 6.5 apart reach offset -113, four blocks 5 apart reach -115; both fit the
    // platform, which ends at -118.
    for (int k = 0; k < 3 + h; ++k) {
        const float fk = static_cast<float>(k);
        auto* g = make_child<Pusher>(HazardEnv::from(context()));
        g->set_position({0.0f, y, o - 100.0f - (h == 0 ? 6.5f : 5.0f) * fk});
        g->setup(3.6f, 1.6f + 0.15f * fk + 0.35f * hf, 2.1f * fk, C_GHOST);
        // The stripe is the block's last mesh.
        if (Node3D* b = g->block.get()) {
            MeshInstance* stripe = nullptr;
            // There is no break, so the loop ends holding the last mesh among the children.
            for (const auto& c : b->children()) {
                if (auto* m = dynamic_cast<MeshInstance*>(c.get())) stripe = m;
            }
            if (stripe) stripe->own_material().albedo = C_STRIPE;
        }
        // Pushers share the pendulums list with the blades, so code that walks it meets both
        // types.
        pendulums.emplace_back(g);
    }
    for (float z : {-98.0f, -106.0f, -114.0f}) wp(o + z, 4.0f, 0.0f, y);
}

void LevelHalloween::_finish() {
    // Joins the end of the second lap, z -222 at height 10, to the finish floor at z -230 and
    // height 13.
    ramp(-222.0f, 8.0f, 10.0f, 10.0f, 3.0f, C_STONE);
    _floor(-230.0f, -248.0f, 10.0f, 13.0f, C_STONE, true);
    cp(-230.5f, {0.0f, 14.0f, -232.0f});
    box({0.0f, -248.5f}, 18.0f, {10.5f, 5.0f, 1.0f}, C_STONE);
    finish_arch(finish_line_z, 10.0f, 13.0f);
    wp(-225.0f, 3.0f, 0.0f, 11.0f);
    wp(-233.0f, 3.0f, 0.0f, 13.0f);
    wp(-244.0f, 3.0f, 0.0f, 13.0f);
}

void LevelHalloween::_spawn_log(int si) {
    const Slope& s = slopes[static_cast<size_t>(si)];
    const float r = _rand(0.8f, 1.05f);
    const float x = _rand(-5.5f, 5.5f);
    const float speed = s.speed * _rand(0.85f, 1.15f);
    _make_log(si, x, r, 0.8f * r, speed);
    // The drawn values are sent rather than drawn again, so the receiver needs no matching random
    // state.
    net_emit({Value("log"), Value(si), Value(x), Value(r), Value(0.8f * r), Value(speed)});
}

void LevelHalloween::_make_log(int si, float x, float r, float half, float speed) {
    // The check must come before slopes is indexed, since si may come from outside _spawn_log.
    if (!_log_values_ok(si, x, r, half, speed)) {
        zlog::warn("level", "pumpkin: values out of range dropped");
        return;
    }
    const Slope& s = slopes[static_cast<size_t>(si)];
    auto* b = make_child<Boulder>(HazardEnv::from(context()));
    // Moving the start point out by the radius r rests the log on the slope's surface instead of
    // sinking its centre into it.
    b->set_position(glm::vec3(x, s.y1, s.z1) + r * s.n);
    b->setup(r, half, speed, s.down, s.len, C_PUMPKIN);
    _track(b);
}

// Height of the track within one lap, matching the floors in _lap: flat, then 5 over 32 units,
// then flat. Past -118 it returns 8, which is 5 plus the finish ramp's rise of 3.
float LevelHalloween::_hgt1(float z) const {
    if (z > -30.0f) return 0.0f;
    if (z > -62.0f) return 5.0f * (-30.0f - z) / 32.0f;
    if (z > -118.0f) return 5.0f;
    return 8.0f;
}
