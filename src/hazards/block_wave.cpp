/*
 * Sweeps a row of blocks across an arena and knocks the racers it touches. setup() repairs its
 * input, derives the travel axis and the lateral axis, and starts the wave just before the near
 * edge. From then on `pos` is the one value that moves: each physics step advances it, places the
 * node from it and tests the block areas, until the wave passes the far edge and frees itself. The
 * lane queries work in coordinates relative to the centre stored at setup, so they need setup() to
 * have run.
 */
#include "hazards/block_wave.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "round/racer/racer.h"

namespace {

constexpr float MAX_HALF = 500.0f;
constexpr float MAX_SPEED = 100.0f;
constexpr float BLOCK_GAP = 0.12f;

}  // namespace

void BlockWave::setup(glm::vec3 p_dir, std::span<const int> p_types, float p_half, float p_speed) {
    const glm::vec3 flat(p_dir.x, 0.0f, p_dir.z);
    const float len = glm::length(flat);
    const bool dir_ok = std::isfinite(len) && len > 1e-6f;
    // `ok` decides just the warning. Each value is repaired on its own below, so one bad argument
    // does not discard the good ones.
    const bool ok = dir_ok && std::isfinite(p_half) && p_half > 0.0f && p_half <= MAX_HALF && std::isfinite(p_speed) &&
                    p_speed > 0.0f && p_speed <= MAX_SPEED && p_types.size() <= MAX_LANES;
    if (!ok) zlog::warn("hazard", "block wave: bad setup values replaced");
    dir = dir_ok ? flat / len : glm::vec3(0.0f, 0.0f, 1.0f);
    // The horizontal perpendicular of `dir`: (0, 0, 1) gives (1, 0, 0), which matches a yaw of 0.
    side = {dir.z, 0.0f, -dir.x};
    half = std::isfinite(p_half) && p_half > 0.0f ? std::min(p_half, MAX_HALF) : 9.0f;
    speed = std::isfinite(p_speed) && p_speed > 0.0f ? std::min(p_speed, MAX_SPEED) : 5.0f;
    p_types = p_types.first(std::min(p_types.size(), MAX_LANES));
    types.clear();
    bool codes_ok = true;
    for (const int t : p_types) {
        codes_ok = codes_ok && t >= OPEN && t <= HIGH;
        types.push_back(std::clamp(t, OPEN, HIGH));
    }
    if (!codes_ok) zlog::warn("hazard", "block wave: lane codes clamped to 0..2");
    _centre = position();
    // With a half of 9 the wave starts at -10.5 and is freed past 11; at speed 5 that takes about
    // 4.3 seconds.
    pos = -half - START_BEFORE;
    // Lateral axis `side` on local x, the way ahead on local z.
    set_rotation({0.0f, std::atan2(dir.x, dir.z), 0.0f});
    _build();
    _place();
}

void BlockWave::_build() {
    for (int i = 0; i < lanes(); ++i) {
        const int code = types[static_cast<size_t>(i)];
        if (code == OPEN) continue;
        const float h = code == HIGH ? HIGH_H : LOW_H;
        const glm::vec3 size(LANE_W - BLOCK_GAP, h, DEPTH);
        const glm::vec3 at(lane_lat(i), h * 0.5f, 0.0f);
        // Not solid: the blocks only throw.
        hazard_parts::shared_cube(env(), *this, at, size, code == HIGH ? C_HIGH : C_LOW);
        if (Area* a = add_area_box(*this, size * 0.5f, at)) areas.push_back({a, code});
    }
}

void BlockWave::_place() { set_position(_centre + dir * pos); }

float BlockWave::lane_lat(int i) const {
    // Lanes are centred on 0: four of them lie at -3, -1, 1 and 3.
    return (static_cast<float>(i) - static_cast<float>(lanes() - 1) * 0.5f) * LANE_W;
}

int BlockWave::lane_of(float lat) const {
    if (!std::isfinite(lat)) return -1;
    const float f = std::round(lat / LANE_W + static_cast<float>(lanes() - 1) * 0.5f);
    // Clamping before the cast keeps a huge `lat` within int range. With four lanes, 1.2 gives 2.1
    // and so lane 2, while 100 gives 4, one past the last.
    return static_cast<int>(std::clamp(f, -1.0f, static_cast<float>(lanes())));
}

int BlockWave::type_at(float lat, float r) const {
    int worst = OPEN;
    // Testing the two edges is enough while 2 * r stays below LANE_W, since no whole lane then
    // fits between them.
    for (const float at : {lat - r, lat + r}) {
        const int i = lane_of(at);
        if (i >= 0 && i < lanes()) worst = std::max(worst, types[static_cast<size_t>(i)]);
    }
    return worst;
}

float BlockWave::safe_lat(float lat) const {
    int best = -1;
    float best_d = 0.0f;
    for (int i = 0; i < lanes(); ++i) {
        if (types[static_cast<size_t>(i)] == HIGH) continue;
        const float d = std::abs(lane_lat(i) - lat);
        if (best < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best < 0 ? lat : lane_lat(best);
}

float BlockWave::time_to(glm::vec3 p) const { return (along_of(p) - pos - DEPTH * 0.5f - RACER_R) / speed; }

bool BlockWave::has_hit(const Racer& r) const {
    return std::any_of(_hit.begin(), _hit.end(), [&r](const NodeRef<Racer>& h) { return h.get() == &r; });
}

void BlockWave::physics_process(double delta) {
    if (is_queued_for_deletion()) return;
    pos += speed * static_cast<float>(delta);
    _place();
    if (pos > half + END_AFTER) {
        queue_free();
        return;
    }
    for (const BlockArea& b : areas) {
        Area* a = b.area.get();
        if (!a) continue;
        const float up = b.code == HIGH ? UP_HIGH : UP_LOW;
        for (Node* body : a->overlapping_bodies()) {
            Racer* r = racer_of(body);
            // A stunned racer is skipped without being recorded, so the wave can still throw it if
            // they overlap once the stun has ended.
            if (!r || r->stun > 0.0f || has_hit(*r)) continue;
            _hit.emplace_back(r);
            r->knock(dir * (speed + PUSH) + glm::vec3(0.0f, up, 0.0f));
        }
    }
}
