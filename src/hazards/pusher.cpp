/*
 * Moves a block along x as a sine of a clock and knocks away the racers it overlaps. Since
 * position depends on the clock alone, sending that one number is enough to place the block on
 * another peer, and danger can look ahead by evaluating later times.
 */
#include "hazards/pusher.h"

#include <cmath>

#include "engine/physics/area.h"
#include "kit/props.h"
#include "round/racer/racer.h"

void Pusher::setup(float p_travel, float p_speed, float p_phase, glm::vec4 p_color) {
    travel = std::isfinite(p_travel) ? p_travel : 5.0f;
    speed = std::isfinite(p_speed) ? p_speed : 1.6f;
    phase = std::isfinite(p_phase) ? p_phase : 0.0f;
    color = p_color;
    auto* b = make_child<Node3D>("block");
    block = b;
    Props body(Props::Options{.single = true});
    body.box({0.0f, size.y * 0.5f, 0.0f}, size, glm::vec4(1.0f));
    hazard_parts::commit_part(body, *b, color);
    Props stripe(Props::Options{.single = true});
    // The stripe is 0.02 deeper than the block, so it stands out 0.01 at the front and back and
    // does not share their faces.
    stripe.box({0.0f, size.y * 0.75f, 0.0f}, {0.9f * size.x, 0.2f, size.z + 0.02f}, glm::vec4(1.0f));
    hazard_parts::commit_part(stripe, *b, glm::vec4(1.0f));
    // No collision: racers are thrown, not stopped.
    area = add_area_box(*b, size * 0.5f + glm::vec3(0.15f, 0.0f, 0.15f), {0.0f, size.y * 0.5f, 0.0f});
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
    // Must follow the creation of the block: it moves it to the phase's starting place and sets
    // the previous x that the first step's velocity is measured from.
    set_clock(0.0);
}

float Pusher::block_x(double t) const { return static_cast<float>(std::sin(t * speed + phase)) * travel; }

void Pusher::set_clock(double t) {
    clock = t;
    // Placed from the clock as the snapshot carries it, so a client given the number places alike.
    _prev_x = block_x(static_cast<float>(t));
    if (Node3D* b = block.get()) b->set_position({_prev_x, 0.0f, 0.0f});
}

void Pusher::net_set(float v) {
    if (auto t = hazard_parts::net_clock(v)) set_clock(*t);
}

void Pusher::physics_process(double delta) {
    // Read before set_clock overwrites it.
    const float before = _prev_x;
    set_clock(clock + delta);
    const float vx = delta > 0.0 ? static_cast<float>((_prev_x - before) / delta) : 0.0f;
    if (_racers_in == 0) return;
    Area* a = area.get();
    if (!a) return;
    const float bx = global_position().x + _prev_x;
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        if (!r || r->stun > 0.0f) continue;
        // Near the ends of the travel the velocity fades and changes sign, so there the racer's
        // side of the block's centre decides the direction.
        const float along = std::abs(vx) < SLOW ? r->global_position().x - bx : vx;
        const float side = along < 0.0f ? -1.0f : 1.0f;
        r->knock({side * SIDE, UP, BACK});
    }
}

bool Pusher::danger(float x, float t0, float t1) const {
    const float lx = x - global_position().x;
    // Half the block plus a margin of 0.6 gives 2.2. The times t0 and t1 count from the current
    // clock.
    const float reach = size.x * 0.5f + 0.6f;
    return hazard_parts::any_sample(t0, t1, 0.05, [&](double t) { return std::abs(block_x(clock + t) - lx) < reach; });
}
