/*
 * Throws racers upward when they come down on a pad, and squashes the pad in response. setup()
 * checks the values and builds the floor body, the visuals and the trigger area. Where physics
 * steps, physics_process() finds landing racers and _bounce() launches them and sets `_squash` to
 * 1, which then decays and shapes the pad. A network client launches nobody: net_set() restarts
 * the squash and process() lets it decay.
 */
#include "hazards/bouncer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 BASE_COLOR{0.25f, 0.25f, 0.3f, 1.0f};
constexpr float MAX_POWER = 200.0f;

bool finite3(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Bouncer::setup(glm::vec2 p_size, float p_power, glm::vec4 c, glm::vec3 p_push, bool round_pad) {
    const bool size_ok = std::isfinite(p_size.x) && std::isfinite(p_size.y) && p_size.x > 0.0f && p_size.y > 0.0f;
    // Negative powers pass too, as the limit applies to the magnitude.
    const bool power_ok = std::isfinite(p_power) && std::abs(p_power) <= MAX_POWER;
    if (!size_ok || !power_ok || !finite3(p_push)) zlog::warn("hazard", "bouncer: bad setup values replaced");
    size = size_ok ? p_size : glm::vec2(2.6f);
    power = power_ok ? p_power : 17.0f;
    push = finite3(p_push) ? p_push : glm::vec3(0.0f);
    _build(c, round_pad);
}

void Bouncer::_build(glm::vec4 c, bool round_pad) {
    // The body is 0.4 high and centred at -0.2, so its top lies level with the node's origin.
    const glm::mat4 below = glm::translate(glm::mat4(1.0f), {0.0f, -0.2f, 0.0f});
    if (env().physics) {
        // Plain geometry inside the hazard: racers stand on it like on the level's floor.
        auto* body = make_child<StaticBody>(*env().physics, "body");
        body->add_box({size.x * 0.5f, 0.2f, size.y * 0.5f}, below);
    }
    Props base(Props::Options{.single = true});
    Props top(Props::Options{.single = true});
    if (round_pad) {
        // A cylinder is placed by its bottom and a box by its centre, hence the extra 0.175, half
        // the height. A round pad takes its radius from size.x alone, while the body and the area
        // stay rectangular.
        base.cyl({0.0f, -0.2f - 0.175f, 0.0f}, size.x * 0.5f, size.x * 0.5f, 0.35f, glm::vec4(1.0f), 16);
        top.cyl(glm::vec3(0.0f), 0.42f * size.x, 0.42f * size.x, 0.1f, glm::vec4(1.0f), 16);
    } else {
        base.box({0.0f, -0.2f, 0.0f}, {size.x, 0.35f, size.y}, glm::vec4(1.0f));
        top.box({0.0f, 0.05f, 0.0f}, {0.88f * size.x, 0.1f, 0.88f * size.y}, glm::vec4(1.0f));
    }
    hazard_parts::commit_part(base, *this, BASE_COLOR);
    MeshInstance* p = hazard_parts::commit_part(top, *this, c);
    if (p) p->set_position({0.0f, PAD_Y, 0.0f});
    pad = p;
    area = add_area_box(*this, {0.45f * size.x, 0.3f, 0.45f * size.y}, {0.0f, 0.25f, 0.0f});
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
}

void Bouncer::_shape_pad(bool lower) {
    MeshInstance* p = pad.get();
    if (!p) return;
    const float grow = 1.0f + 0.2f * _squash;
    p->set_scale({grow, 1.0f, grow});
    if (lower) p->set_position({0.0f, PAD_Y - 0.15f * _squash, 0.0f});
}

void Bouncer::physics_process(double delta) {
    // From 1 the squash is gone after a quarter of a second.
    _squash = std::max(0.0f, _squash - SQUASH_DECAY * static_cast<float>(delta));
    _shape_pad(true);
    // The count kept by the area's entries and exits spares an empty pad the overlap query.
    if (_racers_in == 0) return;
    Area* a = area.get();
    if (!a) return;
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        // The speed test also limits a landing to one bounce: with the default power a launched
        // racer rises at 17, well over LANDING, and is skipped while still inside the area.
        if (r && r->velocity.y <= LANDING && !r->out) _bounce(*r);
    }
}

void Bouncer::_bounce(Racer& r) {
    // Not a knock: the racer keeps control and is not stunned.
    r.velocity.y = power;
    r.velocity.x += push.x;
    r.velocity.z += push.z;
    r.pose.scale = STRETCH;
    _squash = 1.0f;
    if (r.is_player) {
        play("boing", 0.0f, 1.0f);
        return;
    }
    // Bounces of other racers are heard more quietly, and only near the player; without a player
    // they are silent.
    const Racer* player = main() ? main()->player() : nullptr;
    if (player && glm::distance(player->global_position(), r.global_position()) <= HEAR_RANGE)
        play("boing", -14.0f, 1.1f);
}

void Bouncer::net_set(float v) {
    // The sent value is the decaying squash, so only one close to 1 means a fresh bounce. Lower
    // values are ignored because the client runs the decay itself.
    if (std::isfinite(v) && v > 0.9f) _squash = 1.0f;
}

void Bouncer::net_client() {
    set_stepping(false);
    _client = true;
}

void Bouncer::process(double delta) {
    // Keeps the decay from being applied twice while physics_process() is still stepping.
    if (!_client || is_stepping()) return;
    _squash = std::max(0.0f, _squash - SQUASH_DECAY * static_cast<float>(delta));
    _shape_pad(false);
}
