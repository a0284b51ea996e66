/*
 * Swings a hammer or a blade from a fixed gantry and knocks the racers its head meets. The angle
 * is a sine of the clock, so the head's place can be worked out for any moment, which is how
 * danger looks ahead. set_clock turns the pivot, and the head and its area hang from that pivot
 * and swing along. blade, length and pivot_h are read while setup builds the parts, so they must
 * have their values before it.
 */
#include "hazards/pendulum.h"

#include <cmath>
#include <numbers>

#include "engine/physics/area.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 FRAME_COLOR{0.3f, 0.3f, 0.36f, 1.0f};
constexpr glm::vec4 WHITE{1.0f};
constexpr glm::vec4 EDGE_COLOR{0.85f, 0.88f, 0.95f, 1.0f};
constexpr float QUARTER = std::numbers::pi_v<float> / 4.0f;
constexpr float HALF_TURN = std::numbers::pi_v<float> / 2.0f;

}  // namespace

void Pendulum::setup(float p_amp, float p_speed, float p_phase, glm::vec4 p_color) {
    amp = std::isfinite(p_amp) ? p_amp : 1.05f;
    speed = std::isfinite(p_speed) ? p_speed : 2.0f;
    phase = std::isfinite(p_phase) ? p_phase : 0.0f;
    color = p_color;
    _build_gantry();
    auto* p = make_child<Node3D>("pivot");
    p->set_position({0.0f, pivot_h, 0.0f});
    pivot = p;
    _build_head(*p);
    // Comes last because it turns the pivot, which has to exist by then; it gives the head its
    // starting angle from the phase.
    set_clock(0.0);
}

void Pendulum::_build_gantry() {
    Props g(Props::Options{.single = true});
    const float post_h = pivot_h + 1.2f;
    for (float side : {-1.0f, 1.0f}) {
        // The post runs from -1.0 up to pivot_h + 0.2, level with the top of the beam.
        g.box({side * 3.9f, -1.0f + post_h * 0.5f, 0.0f}, {0.4f, post_h, 0.4f}, FRAME_COLOR);
        // Each brace runs from its post up and inward to the beam.
        g.box({side * 3.35f, pivot_h - 0.55f, 0.0f}, {0.22f, 1.5f, 0.22f}, FRAME_COLOR, {0.0f, 0.0f, side * QUARTER});
    }
    g.box({0.0f, pivot_h, 0.0f}, {8.2f, 0.4f, 0.4f}, FRAME_COLOR);
    g.commit(*this);
}

void Pendulum::_build_head(Node3D& p) {
    Props rod(Props::Options{.single = true});
    rod.box({0.0f, -length * 0.5f, 0.0f}, {0.18f, length, 0.18f}, FRAME_COLOR);
    const glm::vec3 head(0.0f, -length, 0.0f);
    // Kept apart from the rod because commit_part tints a whole builder. The rod, the cutting edge
    // and the hammer's caps keep the colours they are built with.
    Props part(Props::Options{.single = true});
    if (blade) {
        part.box(head + glm::vec3(0.0f, 0.15f, 0.0f), {1.9f, 1.1f, 0.12f}, WHITE);
        rod.box(head + glm::vec3(0.0f, -0.45f, 0.0f), {2.1f, 0.22f, 0.08f}, EDGE_COLOR);
    } else {
        // Lying along x: the cylinder's up axis turned onto +x.
        const glm::vec3 along_x(0.0f, 0.0f, -HALF_TURN);
        part.cyl(head - glm::vec3(0.8f, 0.0f, 0.0f), 0.7f, 0.7f, 1.6f, WHITE, 16, along_x);
        // A cylinder starts at the given point and runs along its axis, so the 0.06 centres each
        // cap on the hammer's end: the +x one fills 0.74 to 0.86.
        for (float side : {-1.0f, 1.0f})
            rod.cyl(head + glm::vec3(side * 0.8f - 0.06f, 0.0f, 0.0f), 0.72f, 0.72f, 0.12f, WHITE, 16, along_x);
    }
    rod.commit(p);
    hazard_parts::commit_part(part, p, color);
    // The blade's box is 0.9 deep against 0.12 for the drawn blade, which gives a running racer
    // more steps in which to be found.
    const glm::vec3 half = blade ? glm::vec3(0.95f, 0.65f, 0.45f) : glm::vec3(0.85f, 0.7f, 0.7f);
    area = add_area_box(p, half, head);
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
}

float Pendulum::swing_angle(double t) const { return amp * static_cast<float>(std::sin(t * speed + phase)); }

// The rate of change of swing_angle: with amp 1.05 and speed 2 it peaks at 2.1 rad/s as the head
// passes the bottom.
float Pendulum::swing_rate(double t) const { return amp * speed * static_cast<float>(std::cos(t * speed + phase)); }

// Here t counts from the present clock, while swing_angle and swing_rate take a clock time. A
// positive angle puts the head on the +x side.
float Pendulum::head_x(double t) const { return length * std::sin(swing_angle(clock + t)); }

void Pendulum::set_clock(double t) {
    clock = t;
    // Posed from the clock as the snapshot carries it, so a client given the number poses alike.
    if (Node3D* p = pivot.get()) p->set_rotation({0.0f, 0.0f, swing_angle(static_cast<float>(t))});
}

void Pendulum::net_set(float v) {
    if (auto t = hazard_parts::net_clock(v)) set_clock(*t);
}

void Pendulum::physics_process(double delta) {
    // The pivot is turned first, so the side of the throw is judged from this step's swing.
    set_clock(clock + delta);
    if (_racers_in == 0) return;
    Area* a = area.get();
    if (!a) return;
    const float omega = swing_rate(clock);
    const float head = global_position().x + head_x(0.0);
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        // A racer still stunned is skipped, so one pass of the head does not hit it again on each
        // step.
        if (!r || r->stun > 0.0f) continue;
        // Near the end of a swing the head barely moves: throw away from it instead.
        const float along = std::abs(omega) < END_OF_SWING ? r->global_position().x - head : omega;
        // Zero counts as positive, so a racer exactly in line with a head at rest is still thrown
        // to one side.
        _hit(*r, along < 0.0f ? -1.0f : 1.0f);
    }
}

void Pendulum::_hit(Racer& r, float side) {
    if (!blade) {
        r.knock({side * HAMMER_SIDE, HAMMER_UP, 0.0f});
        return;
    }
    r.knock({side * BLADE_SIDE, BLADE_UP, 0.0f});
    r.effect(Racer::FX_SPLIT);
    // Protection covers the full length of the split plus the extra time.
    r.protect = Racer::FX_TIME[Racer::FX_SPLIT] + BLADE_PROTECT_EXTRA;
}

bool Pendulum::danger(float x, float t0, float t1) const {
    // head_x is measured from the pendulum's own x, so the asked x is brought to the same origin
    // before the two are compared.
    const float lx = x - global_position().x;
    return hazard_parts::any_sample(t0, t1, 0.05, [&](double t) { return std::abs(head_x(t) - lx) < DANGER_REACH; });
}
