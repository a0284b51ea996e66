/*
 * Turns a bar about a vertical axis, throws the racers it touches and foretells when it will next
 * pass over a point. setup checks its numbers, builds the nodes, then sets the first angle. After
 * that a physics step or a snapshot moves the bar through set_angle, which keeps _angle and the
 * pivot's rotation together.
 */
#include "hazards/sweeper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "engine/physics/static_body.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 POST_COLOR{0.25f, 0.25f, 0.3f, 1.0f};
constexpr float BAR_SECTION = 0.45f;
constexpr float HUB_CLEAR = 0.6f;  // around the post and past the bar's tips

}  // namespace

void Sweeper::setup(float p_len, float p_speed, float p_height, glm::vec4 p_color, float phase, bool p_with_post) {
    arm_len = std::isfinite(p_len) && p_len > 0.0f ? p_len : 7.5f;
    speed = std::isfinite(p_speed) ? p_speed : 1.3f;
    height = std::isfinite(p_height) ? p_height : 0.65f;
    if (arm_len != p_len || speed != p_speed || height != p_height) zlog::warn("hazard", "sweeper: bad setup values replaced");
    color = p_color;
    with_post = p_with_post;
    _build();
    set_angle(std::isfinite(phase) ? phase : 0.0);
}

void Sweeper::_build() {
    if (with_post) {
        Props post(Props::Options{.single = true});
        post.cyl(glm::vec3(0.0f), 0.6f, 0.5f, height + 0.4f, glm::vec4(1.0f), 10);
        hazard_parts::commit_part(post, *this, POST_COLOR);
        if (env().physics) {
            auto* body = make_child<StaticBody>(*env().physics, "post");
            // The body is placed by its middle, the drawn post by its base: at the default height
            // of 0.65 both are 1.05 tall, so the middle is at 0.525.
            body->add_cylinder(0.55f, height + 0.4f,
                               glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, (height + 0.4f) * 0.5f, 0.0f)));
        }
    }
    auto* p = make_child<Node3D>("pivot");
    p->set_position({0.0f, height, 0.0f});
    pivot = p;
    Props bar(Props::Options{.single = true});
    bar.box(glm::vec3(0.0f), {2.0f * arm_len, BAR_SECTION, BAR_SECTION}, glm::vec4(1.0f));
    hazard_parts::commit_part(bar, *p, color);
    // Half extents, unlike the full sizes given to bar.box: as long as the bar, but thicker, 0.3
    // and 0.32 against 0.225.
    area = add_area_box(*p, {arm_len, 0.3f, 0.32f}, glm::vec3(0.0f));
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
}

void Sweeper::set_angle(double a) {
    _angle = a;
    if (Node3D* p = pivot.get()) p->set_rotation({0.0f, static_cast<float>(a), 0.0f});
}

void Sweeper::net_set(float v) {
    // No round turns a bar this far; beyond it a number can only be garbage.
    if (std::isfinite(v)) set_angle(std::clamp(static_cast<double>(v), -NET_ANGLE_MAX, NET_ANGLE_MAX));
}

void Sweeper::physics_process(double delta) {
    set_angle(_angle + speed * delta);
    if (_racers_in == 0) return;
    Area* a = area.get();
    if (!a) return;
    const glm::vec3 origin = global_position();
    const float dir = glm::sign(speed);
    const glm::vec3 up(0.0f, 4.0f + 0.25f * knock_force, 0.0f);
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        if (!r || r->stun > 0.0f) continue;
        const glm::vec3 rel = r->global_position() - origin;
        // When the angle grows, a point at (x, z) moves along (z, -x); dir flips that for a
        // negative speed. A racer on the axis has no tangent and is thrown straight up.
        glm::vec3 tangent(rel.z, 0.0f, -rel.x);
        const float len = glm::length(tangent);
        tangent = len > 1e-4f ? tangent / len * dir : glm::vec3(0.0f);
        r->knock(tangent * knock_force + up);
    }
}

bool Sweeper::threat(glm::vec3 pos, float lookahead) const {
    constexpr double PI = std::numbers::pi;
    const glm::vec3 o = global_position();
    const glm::vec2 rel(pos.x - o.x, pos.z - o.z);
    const float d = glm::length(rel);
    // The negated comparison also turns away a NaN distance.
    if (!(d <= arm_len + HUB_CLEAR) || d < HUB_CLEAR || speed == 0.0f) return false;
    const double phi = std::atan2(-static_cast<double>(rel.y), static_cast<double>(rel.x));
    // The bar has two arms, so a bearing is swept every half turn. From angle 0 a point at 0.65
    // rad is reached in 0.65 / 1.3 = 0.5 s at speed 1.3, but in (3.14 - 0.65) / 1.3 = 1.92 s at
    // speed -1.3.
    double delta = std::fmod(phi - _angle, PI);
    if (delta < 0.0) delta += PI;
    const double t = speed > 0.0f ? delta / speed : (PI - delta) / -speed;
    return t < lookahead;
}
