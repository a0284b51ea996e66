/*
 * Simulates particles in a fixed pool of slots, one per unit of the amount setting. Frame time
 * enters through process, is cut into short steps by advance, and each step first ages and moves
 * the living particles, then refills the slots whose turn has come. One running clock decides
 * which slots fire, so pre-simulation, one-shot emission and restarts all work through it.
 * Settings are read afresh in each step, so edits take effect while running.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float MAX_STEP = 1.0f / 30.0f;
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

glm::vec3 turn_hue(glm::vec3 c, float turn) {
    // Rotation about the grey axis in RGB, the classic hue-rotation matrix.
    const float a = turn * TAU;
    const float cs = std::cos(a), sn = std::sin(a);
    const float k = (1.0f - cs) / 3.0f, r = std::sqrt(1.0f / 3.0f) * sn;
    const glm::mat3 m(glm::vec3(cs + k, k + r, k - r), glm::vec3(k - r, cs + k, k + r), glm::vec3(k + r, k - r, cs + k));
    // The upper limit follows the brightest input channel, so a colour above 1 keeps its range. A
    // turn of 1/3 takes pure red to pure green.
    return glm::clamp(m * c, glm::vec3(0.0f), glm::vec3(std::max({c.r, c.g, c.b, 1.0f})));
}

}  // namespace

Particles::Particles(std::string name) : Node3D(std::move(name)) { set_display_only(true); }

void Particles::set_emitting(bool on) {
    // Only the clock goes back; particles still alive stay until their slot fires again or they
    // age out.
    if (on && !_emitting && _settings.one_shot) _time = 0.0f;  // a one-shot emitter fires again
    _emitting = on;
}

// The random generator is not reseeded, so a second run differs from the first unless set_seed is
// called too.
void Particles::restart() {
    _particles.clear();
    _time = 0.0f;
    _preprocessed = false;
    _emitting = true;
}

int Particles::alive_count() const {
    return static_cast<int>(std::count_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.alive; }));
}

// Points must be in ascending life order, since the first one at or beyond the given life ends the
// search. With points (0, 0) and (0.5, 1), life 0.25 gives 0.5 and life 0.8 holds the last factor,
// 1.
float Particles::curve_at(float life) const {
    const auto& c = _settings.scale_curve;
    if (c.empty()) return 1.0f;
    if (life <= c.front().x) return c.front().y;
    for (size_t i = 1; i < c.size(); ++i) {
        if (life <= c[i].x) {
            const float span = c[i].x - c[i - 1].x;
            const float t = span > 0.0f ? (life - c[i - 1].x) / span : 1.0f;
            return c[i - 1].y + (c[i].y - c[i - 1].y) * t;
        }
    }
    return c.back().y;
}

void Particles::process(double delta) {
    // The negated comparison also rejects NaN, which would otherwise stay in the clock for good.
    if (!(delta > 0.0) || !std::isfinite(delta)) return;
    // After a long stall at most a quarter second is made up, which is eight steps.
    advance(std::min(delta, 0.25));
}

void Particles::advance(double seconds) {
    if (!_preprocessed) {
        _preprocessed = true;
        // These steps move the clock as well, so emission continues from the pre-simulated moment.
        // The cap of 60 s bounds this to about 1800 steps.
        for (float left = std::clamp(_settings.preprocess, 0.0f, 60.0f); left > 0.0f; left -= MAX_STEP) {
            _step(std::min(left, MAX_STEP));
        }
    }
    // The small threshold keeps a rounding remainder from costing an extra step.
    for (double left = seconds; left > 1e-9; left -= MAX_STEP) _step(static_cast<float>(std::min<double>(left, MAX_STEP)));
}

void Particles::_step(float dt) {
    const int amount = std::clamp(_settings.amount, 0, 100000);
    // Shrinking the amount drops the last slots with their particles; growing it adds dead slots
    // that wait for their turn.
    if (static_cast<int>(_particles.size()) != amount) _particles.resize(static_cast<size_t>(amount));
    const float life = std::max(_settings.lifetime, 0.01f);
    const glm::mat4 world = global_transform();
    // Gravity is a world acceleration; local particles feel it turned into the emitter's frame.
    glm::vec3 gravity = _settings.gravity;
    if (_settings.local_coords) gravity = glm::inverse(glm::mat3(world)) * gravity;

    for (auto& p : _particles) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= life) {
            p.alive = false;
            continue;
        }
        p.velocity += gravity * dt;
        const float speed = glm::length(p.velocity);
        // Damping takes off a fixed speed and stops at rest instead of reversing: speed 2 with
        // damping 3 falls to 1.9 in a step of 1/30 s.
        if (_settings.damping > 0.0f && speed > 0.0f) p.velocity *= std::max(0.0f, speed - _settings.damping * dt) / speed;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        p.size = _settings.quad_size * p.base_scale * curve_at(p.age / life);
    }

    // Slot i fires at i/amount of the cycle, squeezed toward the start by the explosiveness.
    const float before = _time;
    _time += dt;
    const float squeeze = life * (1.0f - std::clamp(_settings.explosiveness, 0.0f, 1.0f));
    for (int i = 0; i < amount && _emitting; ++i) {
        const float offset = squeeze * static_cast<float>(i) / static_cast<float>(amount);
        // A slot fires when the clock passes its offset into a new cycle. With lifetime 1 and 4
        // slots, slot 1 has offset 0.25, so a step from 0.24 to 0.27 raises the floor from -1 to
        // 0.
        const float k_before = std::floor((before - offset) / life);
        const float k_now = std::floor((_time - offset) / life);
        // At time zero a slot with no offset is already in cycle 0 and crosses nothing, so it
        // needs this case to fire at the start.
        const bool first = before == 0.0f && offset == 0.0f;
        if (k_now <= k_before && !first) continue;
        if (_settings.one_shot && k_now >= 1.0f) continue;
        _emit(_particles[static_cast<size_t>(i)], world);
    }
    // Checked after the loop so that slots due in the closing step still fire.
    if (_settings.one_shot && _time >= life) _emitting = false;
}

glm::vec3 Particles::_random_direction(glm::vec3 axis) {
    const float len = glm::length(axis);
    const glm::vec3 z = len > 0.0f ? axis / len : glm::vec3(0, 1, 0);
    // A helper nearly parallel to z would make the cross product vanish, so steep axes use x
    // instead.
    const glm::vec3 helper = std::abs(z.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, z));
    const glm::vec3 y = glm::cross(z, x);
    // Uniform over the cone's cap.
    const float cos_max = std::cos(glm::radians(std::clamp(_settings.spread, 0.0f, 180.0f)));
    // Picking the cosine evenly gives equal areas equal chances; picking the angle evenly would
    // crowd the axis. Spread 0 yields the axis itself, 180 the whole sphere.
    const float c = 1.0f - _randf() * (1.0f - cos_max);
    const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    const float phi = _randf() * TAU;
    return z * c + x * (s * std::cos(phi)) + y * (s * std::sin(phi));
}

void Particles::_emit(Particle& p, const glm::mat4& world) {
    const glm::vec3 box = _settings.emission_box;
    glm::vec3 pos(box.x * (_randf() * 2 - 1), box.y * (_randf() * 2 - 1), box.z * (_randf() * 2 - 1));
    glm::vec3 dir = _random_direction(_settings.direction);
    if (!_settings.local_coords) {
        pos = glm::vec3(world * glm::vec4(pos, 1.0f));
        const glm::vec3 turned = glm::mat3(world) * dir;
        // Normalizing keeps the emitter's scale out of the launch speed, though it does stretch
        // the emission box.
        dir = glm::length(turned) > 0.0f ? glm::normalize(turned) : dir;
    }
    p.alive = true;
    p.age = 0.0f;
    p.position = pos;
    p.velocity = dir * (_settings.initial_velocity * (1.0f - _settings.velocity_random * _randf()));
    p.base_scale = _settings.scale * (1.0f - _settings.scale_random * _randf());
    // The step's movement loop has already run, so the size must be set here for the first
    // picture.
    p.size = _settings.quad_size * p.base_scale * curve_at(0.0f);
    p.angle = 0.0f;
    p.spin = glm::radians(_settings.angular_velocity * (1.0f - _settings.angular_velocity_random * _randf()));
    p.color = _settings.color;
    if (_settings.hue_variation > 0.0f) {
        p.color = glm::vec4(turn_hue(glm::vec3(_settings.color), _settings.hue_variation * (_randf() * 2 - 1)), _settings.color.a);
    }
}
