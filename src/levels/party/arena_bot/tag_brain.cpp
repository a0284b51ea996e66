/*
 * Picks a flat direction on each update, by one path for a racer who is it and another for one who
 * is not, then bends it with shared steering and turns it into stick input. Positions are measured
 * from the arena centre at the origin. Jump and dive share one cooldown, which update counts down
 * before either path reads it. Skill raises the speed, the lead and the odds of the random
 * choices.
 */
#include "levels/party/arena_bot/tag_brain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "levels/party/arena_bot/bot_ground.h"
#include "levels/party/arena_bot/chase_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

using bot_ground::flat;
using bot_ground::unit;

constexpr double TAU = 2.0 * std::numbers::pi;
constexpr float FAR = 1.0e9f;
constexpr float NO_WAY = 0.01f;
constexpr float HEAVY_WITHIN = 1.0f;  // closer chasers all weigh as much as one at 1 m
constexpr float AWAY_MIN = 0.05f;
constexpr float RIM_WARY = 4.0f;
constexpr float RIM_BEND = 0.6f;
constexpr float WANDER_NEAR = 1.0f;
constexpr float WANDER_PACE = 0.5f;
constexpr float LEAD_OVER = 8.0f;
constexpr float LEAD_MAX = 0.8f;

}  // namespace

double TagBrain::_draw(double a, double b) const { return bot_ground::draw(main.services().rng, a, b); }

bool TagBrain::_may_leap(const Racer& racer) const {
    return racer.is_on_floor() && racer.can_control && _jump_cd <= 0.0;
}

void TagBrain::update(Racer& racer, double delta) {
    _jump_cd -= delta;
    const glm::vec3 me = flat(racer.global_position());
    glm::vec3 dir = arena.is_it(racer) ? _hunt(racer, me, delta) : _flee(racer, me, delta);
    dir = _steer(dir, me);
    if (glm::length(dir) < NO_WAY) {
        racer.move_input = glm::vec2(0.0f);
        return;
    }
    // The stick's y runs against world z. Normalising leaves the speed to skill alone: 0.8 gives
    // 0.97 of full stick.
    const glm::vec2 stick = glm::normalize(glm::vec2(dir.x, -dir.z));
    racer.move_input = stick * static_cast<float>(std::lerp(0.85, 1.0, skill));
}

glm::vec3 TagBrain::_steer(glm::vec3 dir, glm::vec3 me) const {
    for (const ChaseArena::Obstacle& o : arena.chase_obstacles()) {
        const glm::vec3 to = flat(o.pos) - me;
        const float d = glm::length(to);
        // The 0.01 m test stands before the dot product, so neither division by d runs at an
        // obstacle's very centre.
        if (d >= o.radius + OBSTACLE_MARGIN || d <= 0.01f || glm::dot(dir, to / d) <= OBSTACLE_AHEAD) continue;
        glm::vec3 side = glm::vec3(-to.z, 0.0f, to.x) / d;
        if (glm::dot(side, dir) < 0.0f) side = -side;
        dir = unit(dir + OBSTACLE_BEND * side);
    }
    const float out = glm::length(me);
    const float rim = arena.chase_r() - RIM_IN;
    // Comes last, so no obstacle bend follows it: 1 m past the inner ring pulls back with 0.8
    // against a dir of length 1, 2 m with 1.6.
    if (out > rim) dir = unit(dir - unit(me) * (out - rim) * RIM_PULL);
    return dir;
}

void TagBrain::_choose_prey(const Racer& racer, glm::vec3 me) {
    _retarget = _draw(0.6, 1.4);
    _target.reset();
    float best = FAR;
    for (Racer* o : main.racers()) {
        if (!o || o == &racer || o->out || arena.is_it(*o)) continue;
        // The noise blurs the choice: up to 0.6 m at skill 0.8, none at skill 1.
        const float score =
            glm::length(flat(o->global_position()) - me) + static_cast<float>(_draw(0.0, 3.0) * (1.0 - skill));
        if (score < best) {
            best = score;
            _target = o;
        }
    }
}

glm::vec3 TagBrain::_hunt(Racer& racer, glm::vec3 me, double delta) {
    _retarget -= delta;
    const Racer* prey = _target.get();
    if (_retarget <= 0.0 || !prey || prey->out || arena.is_it(*prey)) {
        _choose_prey(racer, me);
        prey = _target.get();
    }
    if (!prey) return glm::vec3(0.0f);
    const glm::vec3 at = flat(prey->global_position());
    const float dist = glm::length(at - me);
    // Lead in seconds: prey 4 m away gives 0.5, times skill 0.8 is 0.4; the cap holds from 6.4 m
    // on.
    const float lead = std::clamp(dist / LEAD_OVER, 0.0f, LEAD_MAX) * static_cast<float>(skill);
    const glm::vec3 to = at + flat(prey->velocity) * lead - me;
    const float d = glm::length(to);
    if (d > DIVE_FROM && d < DIVE_TO && _may_leap(racer)) {
        // The cooldown starts even when the roll fails; otherwise a roll on every update would
        // make the dive almost certain.
        _jump_cd = DIVE_CD;
        if (_chance(std::lerp(0.25, 0.6, skill))) racer.want_dive = true;
    }
    return to / std::max(d, 0.01f);
}

glm::vec3 TagBrain::_flee(Racer& racer, glm::vec3 me, double delta) {
    glm::vec3 away(0.0f);
    float nearest = FAR;
    for (const Racer* o : main.racers()) {
        if (!o || o == &racer || o->out || !arena.is_it(*o)) continue;
        const glm::vec3 d = me - flat(o->global_position());
        const float l = glm::length(d);
        nearest = std::min(nearest, l);
        // Weight falls with the square of the distance: 10 within 1 m, 2.5 at 2 m, 0.4 at 5 m.
        if (l > 0.01f && l < FLEE_RANGE) away += d / l * 10.0f / std::max(l * l, HEAVY_WITHIN);
    }
    if (nearest < JUMP_NEAR && _may_leap(racer)) {
        _jump_cd = JUMP_CD;
        if (_chance(std::lerp(0.2, 0.55, skill))) racer.want_jump = true;
    }
    if (glm::length(away) > AWAY_MIN) {
        // away still carries its weight here, so the inward bend of 0.6 outweighs a lone chaser at
        // 5 m but hardly turns a bot with one at 1 m.
        if (glm::length(me) > arena.chase_r() - RIM_WARY && _chance(skill)) away -= unit(me) * RIM_BEND;
        return unit(away);
    }
    return _wander_way(me, delta);
}

glm::vec3 TagBrain::_wander_way(glm::vec3 me, double delta) {
    _wander_t -= delta;
    if (_wander_t <= 0.0) {
        _wander_t = _draw(1.0, 2.5);
        const double a = _draw(0.0, TAU);
        const double d = _draw(0.0, static_cast<double>(arena.chase_r()) - 4.0);
        _wander =
            glm::vec3(static_cast<float>(std::sin(a)), 0.0f, static_cast<float>(std::cos(a))) * static_cast<float>(d);
    }
    const glm::vec3 to = _wander - me;
    return glm::length(to) > WANDER_NEAR ? unit(to) * WANDER_PACE : glm::vec3(0.0f);
}
