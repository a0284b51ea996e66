/*
 * Adds boost pads, pickups and low gates along a race course's main path, confirming each spot
 * with rays against the world. The level's solids must therefore be in the physics world before
 * add is called. add empties _placed and then runs _pads before _low_gates; both record what they
 * set there, and _near_placed reads it, so gates keep their distance from pads and pickups already
 * down.
 */
#include "levels/race_extras/race_extras.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/boost_pad.h"
#include "hazards/hazard_env.h"
#include "hazards/low_gate.h"
#include "hazards/pickup.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"

namespace {

constexpr float PAD_LIFT = 0.01f;
constexpr float OVERHEAD_FROM = 0.2f;
constexpr float OVERHEAD_TO = 3.4f;
constexpr float GROUND_UP = 3.0f;
constexpr float GROUND_LEN = 6.0f;
constexpr float MIN_STEP = 0.5f;
constexpr float GATE_MIN_W = 4.0f;
constexpr float GATE_MAX_W = 14.0f;

std::optional<RayHit> down_ray(const PhysicsWorld& world, glm::vec3 from, float len) {
    return world.ray(from, from - glm::vec3(0.0f, len, 0.0f), LAYER_WORLD);
}

bool has_own_pickup(const LevelBase& level) {
    for (const auto& child : level.children()) {
        if (dynamic_cast<const Pickup*>(child.get())) return true;
    }
    return false;
}

}  // namespace

const std::vector<Waypoint>& CourseExtras::path_of(const LevelBase& level) {
    return level.paths.empty() ? level.waypoints : level.paths.front();
}

// Rejects a miss, a surface too steep by its normal, and a scripted one. Callers rely on the miss
// test before they read the hit point.
bool CourseExtras::is_floor_hit(const std::optional<RayHit>& hit) {
    return hit && hit->normal.y >= FLOOR_NORMAL_Y && !hit->scripted;
}

bool CourseExtras::_near_placed(glm::vec3 p, float dist) const {
    return std::any_of(_placed.begin(), _placed.end(), [&](const Placed& e) { return glm::distance(e.at, p) < dist; });
}

void CourseExtras::add(Main& main, LevelBase& level, bool gates) {
    _placed.clear();
    if (level.mode != LevelMode::RACE || !main.services().physics) return;
    const std::vector<Waypoint>& path = path_of(level);
    if (path.size() < MIN_PATH) return;
    _pads(main, level, path);
    if (gates) _low_gates(main, level, path);
}

void CourseExtras::_pads(Main& main, LevelBase& level, const std::vector<Waypoint>& path) {
    const PhysicsWorld& world = *main.services().physics;
    // Asked before the loop, because pickups made below become children of the level and would
    // count as its own.
    const bool own_pickup = has_own_pickup(level);
    const float n = static_cast<float>(path.size());
    for (int k = 0; k < CANDIDATES; ++k) {
        // Spreads the candidates evenly and off the path's ends. With 40 points, k 0 gives 4.5 and
        // so index 4, and k 1 gives 9.5 and so index 9.
        const auto i = static_cast<size_t>(2.0f + (n - 5.0f) * (static_cast<float>(k) + 0.5f) / 7.0f);
        if (i >= path.size()) continue;
        const Waypoint& w = path[i];
        // Pads alternate between the two sides of the lane.
        const float x = w.pos.x + (k % 2 == 0 ? 0.5f : -0.5f) * w.w;
        const auto hit = down_ray(world, {x, w.pos.y + PROBE_UP, w.pos.z}, PROBE_LEN);
        if (!is_floor_hit(hit) || _near_placed(hit->point, PAD_SPACING)) continue;
        // Candidates 1, 4 and so on become pickups; in a level with its own pickups they become
        // pads instead.
        if (k % 3 == 1 && !own_pickup) {
            auto* pickup = level.make_child<Pickup>(HazardEnv::from(main));
            pickup->set_position(hit->point);
            pickup->setup(&main);
            _placed.push_back({Kind::PICKUP, hit->point});
        } else {
            auto* pad = level.make_child<BoostPad>(HazardEnv::from(main));
            pad->set_position(hit->point + glm::vec3(0.0f, PAD_LIFT, 0.0f));
            pad->setup();
            // The floor point is recorded, not the lifted one, so spacing is measured between
            // floor points.
            _placed.push_back({Kind::PAD, hit->point});
        }
    }
}

void CourseExtras::_low_gates(Main& main, LevelBase& level, const std::vector<Waypoint>& path) {
    const PhysicsWorld& world = *main.services().physics;
    const size_t n = path.size();
    int made = 0;
    for (float fraction : GATE_FRACTIONS) {
        if (made >= MAX_GATES) break;
        const auto i = static_cast<size_t>(static_cast<float>(n) * fraction);
        // Keeps gates off the first two and last two points, which also makes the read of point i
        // + 1 valid.
        if (i < 2 || i + 2 >= n) continue;
        const Waypoint& w = path[i];
        glm::vec3 d = path[i + 1].pos - w.pos;
        // Only the level heading matters, so a slope does not tilt it. Points nearly above each
        // other leave too short a step and are skipped before the division.
        d.y = 0.0f;
        const float len = glm::length(d);
        if (len < MIN_STEP) continue;
        d /= len;
        const auto hit = down_ray(world, w.pos + glm::vec3(0.0f, PROBE_UP, 0.0f), PROBE_LEN);
        if (!is_floor_hit(hit)) continue;
        const glm::vec3 at = hit->point;
        // A lane of 6 gets a gate of 7, one of 2 gets 4 and one of 20 gets 14.
        const float width = std::clamp(w.w + 1.0f, GATE_MIN_W, GATE_MAX_W);
        if (!_gate_fits(world, level, at, d, width)) continue;
        // Yaw 0 belongs to a course heading along -z; a heading along +x gives minus a quarter
        // turn.
        const float yaw = std::atan2(-d.x, -d.z);
        auto* gate = level.make_child<LowGate>(HazardEnv::from(main));
        gate->set_position(at);
        gate->setup(width, yaw);
        gate->update_transform();
        _placed.push_back({Kind::GATE, at, width, yaw});
        // Only gates really built count toward MAX_GATES, so a refused spot leaves room for a
        // later fraction.
        ++made;
        if (zlog::debug_enabled())
            zlog::console(strf("POARTA (%.1f, %.1f, %.1f) lat %.1f", at.x, at.y, at.z, static_cast<double>(width)));
    }
}

bool CourseExtras::_gate_fits(const PhysicsWorld& world, const LevelBase& level, glm::vec3 at, glm::vec3 d,
                              float width) const {
    if (_near_placed(at, GATE_SPACING)) return false;
    for (const Checkpoint& c : level.checkpoints) {
        // Measured on the ground plane, so a respawn point on another height still blocks the
        // gate.
        if (std::hypot(c.spawn.x - at.x, c.spawn.z - at.z) < GATE_SPAWN_CLEAR) return false;
    }
    // Something hangs over the spot.
    if (world.ray(at + glm::vec3(0.0f, OVERHEAD_FROM, 0.0f), at + glm::vec3(0.0f, OVERHEAD_TO, 0.0f), LAYER_WORLD))
        return false;
    // Looks from 3 above to 3 below the gate's height and wants ground within STEP_TOLERANCE of
    // it. With plain set, scripted ground is refused too.
    auto ground_at = [&](glm::vec3 p, bool plain) {
        const auto hit = down_ray(world, p + glm::vec3(0.0f, GROUND_UP, 0.0f), GROUND_LEN);
        return hit && std::abs(hit->point.y - at.y) <= STEP_TOLERANCE && (!plain || !hit->scripted);
    };
    for (float s : GATE_ALONG) {
        if (!ground_at(at + d * s, true)) return false;
    }
    // Perpendicular to the heading on the ground. A gate 7 wide is tested 3.5 to each side, where
    // scripted ground is accepted.
    const glm::vec3 side{-d.z, 0.0f, d.x};
    for (float s : {-0.5f, 0.5f}) {
        if (!ground_at(at + side * (s * width), false)) return false;
    }
    return true;
}
