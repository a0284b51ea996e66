#include "levels/party/arena_bot/perch_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "levels/party/arena_bot/perch_hooks.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

namespace {

double lerp(double a, double b, double k) { return a + (b - a) * k; }

float flat_len(glm::vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

PerchHooks* PerchBrain::_hooks() const { return dynamic_cast<PerchHooks*>(main.level()); }

double PerchBrain::_uniform(double a, double b) const { return main.services().rng->randf_range(a, b); }

bool PerchBrain::_chance(double p) const { return main.services().rng->randf() < p; }

void PerchBrain::update(Racer& r, double delta) {
    PerchHooks* hooks = _hooks();
    if (!hooks) {
        r.move_input = glm::vec2(0.0f);
        return;
    }
    _jump_cd = std::max(0.0, _jump_cd - delta);
    _t -= delta;
    if (_t <= 0.0) {
        _t = _uniform(0.4, 1.0) * lerp(1.6, 1.0, skill);
        target = hooks->bot_target(r, *this);
    }
    float d = 0.0f;
    glm::vec3 move = _walk(r, d);
    move = _flee(r, *hooks, move, delta);
    if (skill < 0.7) move.x += static_cast<float>(_uniform(-0.2, 0.2) * (1.0 - skill));
    const float strength = static_cast<float>(lerp(0.85, 1.0, skill));
    r.move_input = glm::vec2(move.x, -move.z) * strength;
    _jumps(r, *hooks, d, delta);
}

glm::vec3 PerchBrain::_walk(const Racer& r, float& d) const {
    glm::vec3 to = target - r.global_position();
    to.y = 0.0f;
    d = flat_len(to);
    if (d <= STOP_DIST) return glm::vec3(0.0f);
    return to / d * (d > SLOW_DIST ? 1.0f : SLOW_STRENGTH);
}

glm::vec3 PerchBrain::_flee(Racer& r, PerchHooks& hooks, glm::vec3 move, double delta) {
    _flee_notice -= delta;
    if (_flee_notice <= 0.0) {
        _flee_notice = NOTICE_EVERY;
        _sees_danger = _chance(lerp(0.55, 0.95, skill));
    }
    if (!_sees_danger) return move;
    const std::optional<glm::vec3> flee = hooks.bot_flee(r);
    if (!flee) return move;
    glm::vec3 f{flee->x, 0.0f, flee->z};
    const float len = flat_len(f);
    // NaN fails the comparison and counts as no threat.
    if (!(len > FLEE_MIN)) return move;
    const glm::vec3 bent = f / len * 1.2f + move * 0.3f;
    const float bent_len = flat_len(bent);
    return bent_len > 0.0f ? bent / bent_len : f / len;
}

void PerchBrain::_jumps(Racer& r, PerchHooks& hooks, float d, double delta) {
    if (!r.can_control || !r.is_on_floor() || _jump_cd > 0.0) return;
    _decided -= delta;
    if (_decided <= 0.0) {
        const std::optional<bool> wants = hooks.bot_jump(r);
        if (!wants) {
            _decided = 0.0;
        } else if (*wants) {
            _decided = DECIDE_PAUSE;
            if (_chance(lerp(0.5, 0.93, skill))) {
                _jump(r);
                return;
            }
        }
    }
    const glm::vec3 pos = r.global_position();
    if (target.y > pos.y + CLIMB_RISE && d > 0.3f && d < 2.8f) {
        _jump(r);
        return;
    }
    const float speed = flat_len(r.velocity);
    if (speed > GAP_SPEED && d > 1.5f && _gap_ahead(r, speed)) {
        if (_chance(lerp(0.7, 0.98, skill))) {
            _jump(r);
            return;
        }
    }
    if (speed < STUCK_SPEED && d > STUCK_DIST) {
        _stuck_t += delta;
        if (_stuck_t > STUCK_TIME) {
            _stuck_t = 0.0;
            _jump(r);
        }
    } else {
        _stuck_t = 0.0;
    }
}

bool PerchBrain::_gap_ahead(const Racer& r, float speed) const {
    PhysicsWorld* world = main.services().physics;
    if (!world) return false;
    const glm::vec3 ahead = r.global_position() + glm::vec3(r.velocity.x, 0.0f, r.velocity.z) / speed * GAP_AHEAD;
    const Node* self[] = {&r};
    return !world->ray(ahead + glm::vec3(0.0f, GAP_UP, 0.0f), ahead - glm::vec3(0.0f, GAP_DOWN, 0.0f), LAYER_WORLD,
                       self);
}

void PerchBrain::_jump(Racer& r) {
    r.want_jump = true;
    _jump_cd = JUMP_CD;
}
