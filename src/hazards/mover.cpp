/*
 * Slides a platform along a sine or turns it about its up axis, and hands its motion to the racers
 * standing on it. Both setups repair their arguments and end in _build, which makes the body, the
 * mesh and the sensor. After that the pose follows from the clock alone: set_clock stores the time
 * and _pose places the node, whether the time came from a physics step or from net_set. Only the
 * physics step goes on to work out the velocity and carry racers.
 */
#include "hazards/mover.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr float MAX_EXTENT = 200.0f;
constexpr float MAX_AXIS = 1000.0f;
constexpr int MAX_TEETH = 64;

bool good_extent(float v) { return std::isfinite(v) && v > 0.0f && v <= MAX_EXTENT; }

bool good_axis(glm::vec3 a) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(a[i]) || std::abs(a[i]) > MAX_AXIS) return false;
    }
    return true;
}

}  // namespace

void Mover::setup_slide(glm::vec3 p_axis, float p_speed, float p_phase, glm::vec3 p_size, glm::vec4 p_color,
                        bool p_round) {
    kind = Kind::SLIDE;
    const bool size_ok = good_extent(p_size.x) && good_extent(p_size.y) && good_extent(p_size.z);
    const bool ok = good_axis(p_axis) && std::isfinite(p_speed) && std::isfinite(p_phase) && size_ok;
    if (!ok) zlog::warn("hazard", "mover: bad slide values replaced");
    // A zero axis is accepted and gives a platform that stands still.
    axis = good_axis(p_axis) ? p_axis : glm::vec3(1.0f, 0.0f, 0.0f);
    speed = std::isfinite(p_speed) ? p_speed : 1.0f;
    phase = std::isfinite(p_phase) ? p_phase : 0.0f;
    // One bad side replaces the whole size, so {4, -1, 4} becomes SIZE and not a mix of the two.
    size = size_ok ? p_size : SIZE;
    color = p_color;
    round_shape = p_round;
    teeth = 0;
    _build();
}

void Mover::setup_spin(float radius_, float height, float p_speed, glm::vec4 p_color, int p_teeth, float p_phase) {
    // Has to be set before _build, because radius() depends on it: a size.x of 3 means radius 3
    // for a spin but 1.5 for a round slide.
    kind = Kind::SPIN;
    const bool ok = good_extent(radius_) && good_extent(height) && std::isfinite(p_speed) && std::isfinite(p_phase) &&
                    p_teeth >= 0 && p_teeth <= MAX_TEETH;
    if (!ok) zlog::warn("hazard", "mover: bad spin values replaced");
    const float r = good_extent(radius_) ? radius_ : SIZE.x;
    size = {r, good_extent(height) ? height : SIZE.y, r};
    speed = std::isfinite(p_speed) ? p_speed : 1.0f;
    phase = std::isfinite(p_phase) ? p_phase : 0.0f;
    color = p_color;
    teeth = std::clamp(p_teeth, 0, MAX_TEETH);
    round_shape = true;
    _build();
}

void Mover::_build() {
    // Read before set_clock poses the node. Afterwards the position includes the slide's offset
    // and would no longer be the home.
    _home = position();
    set_moving(true);
    const float thick = size.y;
    Props p(Props::Options{.single = true});
    const glm::mat4 centre = glm::translate(glm::mat4(1.0f), {0.0f, -thick * 0.5f, 0.0f});
    if (round_shape) {
        const float r = radius();
        // The drawn cylinder is placed by its base and the solid one by its centre; both fill
        // -thick to 0, which puts the top face at the node's position.
        p.cyl({0.0f, -thick, 0.0f}, r, r, thick, glm::vec4(1.0f), r > 2.0f ? 24 : 14);
        add_cylinder(r, thick, centre);
    } else {
        p.box({0.0f, -thick * 0.5f, 0.0f}, size, glm::vec4(1.0f));
        add_box(size * 0.5f, centre);
    }
    MeshInstance* m = hazard_parts::commit_part(p, *this, color);
    mesh = m;
    // The teeth are only drawn: the solid shape stays the plain disc.
    if (m && teeth > 0) _build_teeth(*m, radius(), thick);
    const glm::vec3 at(0.0f, SENSOR_UP, 0.0f);
    if (round_shape) {
        sensor = add_area_cylinder(*this, radius() + SENSOR_MARGIN, 1.0f, at, "sensor");
    } else {
        // Half a metre each way around SENSOR_UP covers from 0.1 below the top face to 0.9 above
        // it. The margin catches racers whose centre is just over the edge.
        const glm::vec3 half(size.x * 0.5f + SENSOR_MARGIN, 0.5f, size.z * 0.5f + SENSOR_MARGIN);
        sensor = add_area_box(*this, half, at, "sensor");
    }
    if (Area* a = sensor.get()) hazard_parts::count_racers(*a, _racers_in);
    // Poses the platform for its phase at once: with a phase of a quarter turn a slide starts a
    // full axis length from home.
    set_clock(0.0);
    vel = glm::vec3(0.0f);
}

// Teeth round the rim and two crossed spokes on top, children of the mesh so restyling keeps them.
void Mover::_build_teeth(MeshInstance& m, float r, float thick) {
    Props p(Props::Options{.single = true});
    const glm::vec4 white(1.0f);
    for (int i = 0; i < teeth; ++i) {
        // With 8 teeth, tooth 2 gets a quarter turn and sits at +x, 0.2 beyond the rim. Turning
        // the box by the same angle keeps it facing outward.
        const float a = TAU * static_cast<float>(i) / static_cast<float>(teeth);
        const glm::vec3 at = (r + 0.2f) * glm::vec3(std::sin(a), 0.0f, std::cos(a));
        p.box(at + glm::vec3(0.0f, -thick * 0.5f, 0.0f), {0.7f, 0.8f * thick, 0.5f}, white, {0.0f, a, 0.0f});
    }
    for (const float a : {0.0f, 0.5f * std::numbers::pi_v<float>}) {
        p.box({0.0f, 0.03f, 0.0f}, {1.8f * r, 0.06f, 0.5f}, white, {0.0f, a, 0.0f});
    }
    hazard_parts::commit_part(p, m, prop_kit::darkened(color, 0.25f));
}

void Mover::_pose() {
    const float s = static_cast<float>(std::sin(clock * speed + phase));
    if (kind == Kind::SLIDE) {
        // Worked out from home and not added to the last position, so rounding errors do not build
        // up over many steps.
        set_position(_home + axis * s);
    } else {
        set_rotation({0.0f, static_cast<float>(clock * speed + phase), 0.0f});
    }
    // The body follows at once, so racers moving later in this step meet the new pose.
    update_transform();
}

void Mover::set_clock(double t) {
    clock = t;
    _pose();
}

void Mover::net_set(float v) {
    if (auto t = hazard_parts::net_clock(v)) set_clock(*t);
}

void Mover::physics_process(double delta) {
    // Must be read before set_clock moves the node. The velocity is the difference over the step:
    // 0.1 m in 0.02 s gives 5 m/s. A zero delta gives zero velocity and no division.
    const glm::vec3 before = global_position();
    set_clock(clock + delta);
    const bool slides = kind == Kind::SLIDE && delta > 0.0;
    vel = slides ? (global_position() - before) / static_cast<float>(delta) : glm::vec3(0.0f);
    _carry();
}

// Only the horizontal motion is handed on: a rising or sinking platform keeps its riders through
// the collision and the floor snap, which a vertical carry would overshoot.
void Mover::_carry() {
    if (_racers_in == 0) return;
    Area* a = sensor.get();
    if (!a) return;
    const glm::vec3 origin = global_position();
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        // A racer in the air is over the sensor but not riding, so it gets no push.
        if (!r || !r->is_on_floor()) continue;
        if (kind == Kind::SLIDE) {
            // Assigned and not added, so repeating it each step does not pile up speed.
            r->ext_vel = {vel.x, 0.0f, vel.z};
        } else {
            const glm::vec3 rel = r->global_position() - origin;
            // The velocity of a point turning about the up axis, growing with its distance from
            // the centre. At speed 1.5 a racer 2 m out along +x gets (0, 0, -3).
            r->ext_vel = glm::vec3(rel.z, 0.0f, -rel.x) * speed;
        }
    }
}
