/*
 * Rolls a log along a direction until its distance is used up, then flattens its path, shrinks it
 * and frees it. The remaining travel selects the phase: while it is positive the log grows in and
 * can hit racers, and afterwards it only thins. The turning, scaled visual hangs under a separate
 * node, so the hit box on the hazard itself keeps its size.
 */
#include "hazards/rolling_log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "kit/prop_catalogue.h"
#include "round/racer/racer.h"

namespace {

constexpr float MAX_RADIUS = 50.0f;
constexpr float MAX_HALF_LEN = 100.0f;
constexpr float MAX_SPEED = 200.0f;
constexpr float MAX_TRAVEL = 1.0e4f;
constexpr float HALF_TURN = 0.5f * std::numbers::pi_v<float>;

bool within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

glm::vec3 flat_unit(glm::vec3 d) {
    const glm::vec3 h(d.x, 0.0f, d.z);
    const float len = glm::length(h);
    // A vertical or zero direction gives a zero vector rather than a division by zero.
    return len > 1e-6f ? h / len : glm::vec3(0.0f);
}

}  // namespace

void RollingLog::setup(float p_radius, float p_half_len, float p_speed, glm::vec3 p_dir, float p_travel, glm::vec4 c) {
    const float dir_len = glm::length(p_dir);
    const bool dir_ok = std::isfinite(dir_len) && dir_len > 1e-6f;
    const bool ok = within(p_radius, 0.01f, MAX_RADIUS) && within(p_half_len, 0.01f, MAX_HALF_LEN) &&
                    within(p_speed, 0.0f, MAX_SPEED) && within(p_travel, 0.0f, MAX_TRAVEL) && dir_ok;
    if (!ok) zlog::warn("hazard", "rolling log: bad setup values replaced");
    // Each value is checked on its own, so one bad argument does not discard the good ones.
    radius = within(p_radius, 0.01f, MAX_RADIUS) ? p_radius : 0.45f;
    half_len = within(p_half_len, 0.01f, MAX_HALF_LEN) ? p_half_len : 6.5f;
    speed = within(p_speed, 0.0f, MAX_SPEED) ? p_speed : 5.0f;
    travel = within(p_travel, 0.0f, MAX_TRAVEL) ? p_travel : 40.0f;
    dir = dir_ok ? p_dir / dir_len : glm::vec3(0.0f, 0.0f, 1.0f);
    auto* r = make_child<Node3D>("roll");
    roll = r;
    // Needs the roll node assigned just before, since the visual is attached to it.
    _build_visual(c);
    r->set_scale(glm::vec3(GROW_FROM));
    // Neither turns nor grows: it stays on the hazard's origin.
    area = add_area_box(*this, {half_len, radius, radius}, glm::vec3(0.0f));
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
}

void RollingLog::_build_visual(glm::vec4 c) {
    Node3D* r = roll.get();
    if (!r) return;
    // The unit cylinder lies along x: its up axis turned onto +x.
    hazard_parts::shared_part(env(), *r, hazard_parts::cylinder_mesh(env()), glm::vec3(0.0f),
                              {radius, half_len, radius}, c, {0.0f, 0.0f, -HALF_TURN});
    // The slab is 0.04 wider than the log's diameter, so its edges show on both sides. It makes
    // the turning visible, as a plain cylinder looks the same at any angle.
    hazard_parts::shared_cube(env(), *r, glm::vec3(0.0f), {2.0f * half_len + 0.04f, 0.14f, 2.0f * radius + 0.04f},
                              prop_kit::darkened(c, 0.35f));
}

bool RollingLog::has_hit(const Racer& r) const {
    return std::any_of(_hit.begin(), _hit.end(), [&r](const NodeRef<Racer>& h) { return h.get() == &r; });
}

void RollingLog::physics_process(double delta) {
    const float dt = static_cast<float>(delta);
    const float step = speed * dt;
    // The old travel is tested here, before the step is taken off, so the step that uses up the
    // distance still follows the slope.
    set_position(position() + (travel > 0.0f ? dir : flat_unit(dir)) * step);
    travel -= step;
    Node3D* r = roll.get();
    if (r) {
        glm::vec3 rot = r->rotation();
        // Rolling without slipping: the angle is distance over radius, so 5 m/s at radius 0.45
        // turns about 11 rad/s.
        rot.x += step / radius;
        r->set_rotation(rot);
    }
    _age += dt;
    if (travel > 0.0f) {
        // Growth is linear: at 0.175 s, half the grow time, the scale is 0.65.
        if (r) r->set_scale(glm::vec3(std::min(1.0f, GROW_FROM + (1.0f - GROW_FROM) * _age / GROW_TIME)));
        _hit_racers();
        return;
    }
    _ended += dt;
    const float k = std::max(0.0f, 1.0f - _ended / SHRINK_TIME);
    // The x scale stays 1, so the log thins but keeps its length.
    if (r) r->set_scale({1.0f, k, k});
    if (k <= 0.0f && !is_queued_for_deletion()) queue_free();
}

void RollingLog::_hit_racers() {
    if (_racers_in == 0) return;
    Area* a = area.get();
    if (!a) return;
    // The push is levelled so that a steep slope does not drive racers into the ground.
    const glm::vec3 impulse = flat_unit(dir) * KNOCK_AWAY + glm::vec3(0.0f, KNOCK_UP, 0.0f);
    for (Node* body : a->overlapping_bodies()) {
        Racer* racer = racer_of(body);
        // A stunned racer is passed over without being recorded, so the log may still hit that
        // racer once the stun ends.
        if (!racer || racer->stun > 0.0f || has_hit(*racer)) continue;
        _hit.emplace_back(racer);
        racer->knock(impulse);
        racer->effect(Racer::FX_FLAT);
    }
}
