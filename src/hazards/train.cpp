/*
 * Runs a train along x on a repeating timetable, so its place follows from the clock alone.
 * head_at turns a time into the engine's offset or ABSENT; placing, hitting and foretelling danger
 * all rest on it and so agree. setup needs its order: fields and colours first, then _build, which
 * reads them, then set_clock, which moves the node _build made.
 */
#include "hazards/train.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 WHEEL_COLOR{0.15f, 0.15f, 0.18f, 1.0f};
constexpr glm::vec4 DEFAULT_COLORS[] = {{0.9f, 0.25f, 0.2f, 1.0f}, {0.25f, 0.5f, 0.9f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f}};
// Keeps real offsets clear of ABSENT: with 24 cars of the default size the farthest is 500 + 72 +
// 1 = 573, below 999.
constexpr float MAX_SPAN = 1000.0f;
constexpr float MAX_SPEED = 200.0f;
constexpr float MIN_PERIOD = 0.1f;
constexpr float MAX_PERIOD = 1.0e4f;
constexpr float HALF_TURN = 0.5f * std::numbers::pi_v<float>;

float checked(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) && v >= lo && v <= hi ? v : fallback;
}

}  // namespace

void Train::setup(int p_cars, float p_speed, float p_span, float p_period, float p_phase, float p_dir,
                  std::span<const glm::vec4> p_colors) {
    cars = std::clamp(p_cars, 1, MAX_CARS);
    speed = checked(p_speed, 0.01f, MAX_SPEED, 9.0f);
    span = checked(p_span, 0.0f, MAX_SPAN, 14.0f);
    period = checked(p_period, MIN_PERIOD, MAX_PERIOD, 5.0f);
    phase = std::isfinite(p_phase) ? p_phase : 0.0f;
    // Exactly 1 or -1, because offsets and the knock are multiplied by it.
    dir = p_dir < 0.0f ? -1.0f : 1.0f;
    if (cars != p_cars || speed != p_speed || span != p_span || period != p_period || phase != p_phase)
        zlog::warn("hazard", "train: bad setup values replaced");
    colors.assign(p_colors.begin(), p_colors.end());
    if (colors.empty()) {
        zlog::warn("hazard", "train: no car colours given, default ones used");
        colors.assign(std::begin(DEFAULT_COLORS), std::end(DEFAULT_COLORS));
    }
    _build();
    set_clock(0.0);
}

void Train::_build() {
    Props rails(Props::Options{.single = true});
    for (const float z : {-0.6f, 0.6f}) rails.box({0.0f, 0.04f, z}, {span + 2.0f, 0.08f, 0.15f}, glm::vec4(1.0f));
    hazard_parts::commit_part(rails, *this, WHEEL_COLOR);
    auto* t = make_child<Node3D>("train");
    train = t;
    Props wheels(Props::Options{.single = true});
    for (int i = 0; i < cars; ++i) {
        const float x = -dir * static_cast<float>(i) * (car_len + gap);
        const bool engine = i == 0;
        const float h = engine ? 1.4f : 1.1f;
        Props car(Props::Options{.single = true});
        car.box({x, engine ? 0.95f : 0.8f, 0.0f}, {car_len, h, 1.6f}, glm::vec4(1.0f));
        hazard_parts::commit_part(car, *t, colors[static_cast<size_t>(i) % colors.size()]);
        // Axles along z: the cylinder's up axis turned onto +z.
        for (const float wx : {-0.8f, 0.8f}) {
            for (const float wz : {-0.85f, 0.85f}) {
                wheels.cyl({x + wx, 0.3f, wz - 0.075f}, 0.3f, 0.3f, 0.15f, glm::vec4(1.0f), 10,
                           {HALF_TURN, 0.0f, 0.0f});
            }
        }
    }
    hazard_parts::commit_part(wheels, *t, WHEEL_COLOR);
    const float len = length();
    // Three default cars give a len of 9. With dir 1 the box runs from the engine's front at 1.3
    // back to -7.7, one gap past the last car.
    area = add_area_box(*t, {len * 0.5f, 0.7f, 0.85f}, {-dir * (len * 0.5f - car_len * 0.5f), 0.8f, 0.0f});
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
}

// By default the length is 9 and the run 34, so the engine goes from -17 to 17 in 34 / 9 = 3.78 s
// and is absent for the rest of the 5 s period. A negative time is lifted by one period: phase -1
// at clock 0 gives u = 4 and k = 36, hence ABSENT.
float Train::head_at(double t) const {
    double u = std::fmod(t + phase, static_cast<double>(period));
    if (u < 0.0) u += period;
    const double k = u * speed;
    if (k > run_length()) return ABSENT;
    return dir * static_cast<float>(k - span * 0.5 - length() - 1.0);
}

void Train::set_clock(double t) {
    clock = t;
    _place();
}

void Train::_place() {
    Node3D* t = train.get();
    if (!t) return;
    const float h = head_at(clock);
    t->set_visible(h != ABSENT);
    t->set_position({h != ABSENT ? h : 0.0f, 0.0f, 0.0f});
}

void Train::net_set(float v) {
    if (auto t = hazard_parts::net_clock(v)) set_clock(*t);
}

void Train::physics_process(double delta) {
    set_clock(clock + delta);
    if (_racers_in == 0) return;
    Area* a = area.get();
    // An absent train is hidden but parked at x = 0 together with its area, so without is_present
    // racers in mid-track could be hit by a train nobody sees.
    if (!a || !is_present()) return;
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        if (!r || r->stun > 0.0f || r->fx == Racer::FX_FLAT) continue;
        r->knock({dir * KNOCK_ALONG, KNOCK_UP, rand_range(-2.0f, 2.0f)});
        r->effect(Racer::FX_FLAT);
    }
}

bool Train::danger(float x, float t0, float t1) const {
    const float lx = x - global_position().x;
    const float len = length();
    return hazard_parts::any_sample(t0, t1, 0.05, [&](double t) {
        const float h = head_at(clock + t);
        if (h == ABSENT) return false;
        // The tail trails the engine against dir, so either end may have the smaller x. With the
        // engine at 2, length 9 and dir 1, the tail is at -7 and danger lies between -8.4 and 3.4.
        const float tail = h - dir * len;
        return lx > std::min(h, tail) - DANGER_MARGIN && lx < std::max(h, tail) + DANGER_MARGIN;
    });
}
