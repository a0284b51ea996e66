/*
 * Steers a bot toward a point its arena names and decides when it jumps. Each update refreshes the
 * target on a timer, builds a ground move, lets danger bend that move, and writes it to the racer
 * as stick input. Only a racer that has control, stands on the floor and is off its jump cooldown
 * goes on to the jump checks, which share the distance to the target. Skill shortens the delays
 * and raises the odds of reacting.
 */
#include "levels/party/arena_bot/perch_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "levels/party/arena_bot/arena_walk.h"
#include "levels/party/arena_bot/bot_ground.h"
#include "levels/party/arena_bot/perch_arena.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

namespace {

constexpr float STOP = 0.5f;
constexpr float SLOW_WITHIN = 1.8f;
constexpr float SLOW = 0.55f;
constexpr float FLEE_MIN = 0.01f;
constexpr double WOBBLE_BELOW = 0.7;
constexpr float CLIMB_UP = 0.35f;
constexpr float CLIMB_NEAR = 0.3f;
constexpr float CLIMB_FAR = 2.8f;
constexpr float GAP_SPEED = 2.0f;
constexpr float GAP_FAR = 1.5f;
constexpr float GAP_AHEAD = 1.2f;
constexpr float GAP_UP = 0.6f;
constexpr float GAP_DOWN = 2.5f;
constexpr float STUCK_SPEED = 0.8f;
constexpr float STUCK_FAR = 1.2f;

float flat_speed(glm::vec3 v) { return glm::length(glm::vec2(v.x, v.z)); }

}  // namespace

PerchBrain* PerchBrain::of(const Racer& r) {
    if (r.is_player || !r.brain || r.brain->kind() != KIND) return nullptr;
    // The kind tag is this class's alone.
    return static_cast<PerchBrain*>(r.brain);
}

double PerchBrain::_draw(double a, double b) const { return bot_ground::draw(main.services().rng, a, b); }

void PerchBrain::update(Racer& racer, double delta) {
    _jump_cd = std::max(0.0, _jump_cd - delta);
    _t -= delta;
    if (_t <= 0.0) {
        // At skill 0.5 the factor is 1.3, so a new target comes every 0.52 to 1.3 s.
        _t = _draw(0.4, 1.0) * std::lerp(1.6, 1.0, skill);
        target = arena.bot_target(racer, *this);
    }
    const glm::vec3 pos = racer.global_position();
    const glm::vec3 to(target.x - pos.x, 0.0f, target.z - pos.z);
    const float d = glm::length(to);
    glm::vec3 move =
        ArenaWalk::toward(pos, target, {.stop = STOP, .slow_within = SLOW_WITHIN, .fast = 1.0f, .slow = SLOW});

    _flee_notice -= delta;
    if (_flee_notice <= 0.0) {
        _flee_notice = FLEE_NOTICE;
        // One roll holds until the next notice, so a bot that misses the danger keeps missing it
        // for that long instead of flickering between both states.
        _sees_danger = _draw(0.0, 1.0) < std::lerp(0.55, 0.95, skill);
    }
    if (arena.offers_flee() && _sees_danger) {
        glm::vec3 f = arena.bot_flee(racer);
        f.y = 0.0f;
        const float len = glm::length(f);
        // An infinite length would pass the minimum and turn the division into NaN. The flee part
        // outweighs the move, 1.2 against at most 0.3, so the sum is never zero and can be
        // normalized.
        if (std::isfinite(len) && len > FLEE_MIN) move = glm::normalize(f / len * 1.2f + move * 0.3f);
    }
    if (skill < WOBBLE_BELOW) move.x += static_cast<float>(_draw(-0.2, 0.2) * (1.0 - skill));
    racer.move_input = glm::vec2(move.x, -move.z) * static_cast<float>(std::lerp(0.85, 1.0, skill));

    // The timers inside _jumps stand still while this returns early.
    if (!racer.can_control || !racer.is_on_floor() || _jump_cd > 0.0) return;
    _jumps(racer, d, delta);
}

bool PerchBrain::_jumps(Racer& racer, float d, double delta) {
    if (arena.offers_jump()) {
        _decided -= delta;
        if (_decided <= 0.0 && arena.bot_jump(racer)) {
            // The pause starts before the roll, so a failed roll also uses up this chance; the
            // checks below still run.
            _decided = DECIDE_PAUSE;
            if (_draw(0.0, 1.0) < std::lerp(0.5, 0.93, skill)) {
                _jump(racer);
                return true;
            }
        }
    }
    const glm::vec3 pos = racer.global_position();
    if (target.y > pos.y + CLIMB_UP && d > CLIMB_NEAR && d < CLIMB_FAR) {
        _jump(racer);
        return true;
    }
    const float speed = flat_speed(racer.velocity);
    // The speed test comes first because _gap_ahead divides by the speed. A failed roll is
    // repeated on the next update while the gap is still ahead.
    if (speed > GAP_SPEED && d > GAP_FAR && _gap_ahead(racer)) {
        if (_draw(0.0, 1.0) < std::lerp(0.7, 0.98, skill)) {
            _jump(racer);
            return true;
        }
    }
    if (speed < STUCK_SPEED && d > STUCK_FAR) {
        _stuck_t += delta;
        if (_stuck_t > STUCK_TIME) {
            _stuck_t = 0.0;
            _jump(racer);
            return true;
        }
    } else {
        _stuck_t = 0.0;
    }
    return false;
}

bool PerchBrain::_gap_ahead(const Racer& racer) const {
    PhysicsWorld* world = main.services().physics;
    if (!world) return false;
    const glm::vec3 v = racer.velocity;
    // Must not be zero here; the caller's GAP_SPEED test sees to that.
    const float speed = flat_speed(v);
    const glm::vec3 ahead = racer.global_position() + glm::vec3(v.x, 0.0f, v.z) / speed * GAP_AHEAD;
    const Node* self[] = {&racer};
    // Whether anything is there is all that is asked: no nearest point is needed.
    return !world->ray_blocked(ahead + glm::vec3(0.0f, GAP_UP, 0.0f), ahead - glm::vec3(0.0f, GAP_DOWN, 0.0f),
                               LAYER_WORLD, self);
}

void PerchBrain::_jump(Racer& racer) {
    racer.want_jump = true;
    _jump_cd = JUMP_CD;
}
