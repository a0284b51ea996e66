/*
 * Drives one racer by writing its inputs: update takes a direction from hunt or flee, depending on
 * whether the arena calls the racer "it", bends it with steer and stores it as the stick. Hunt and
 * flee may also ask for a dive or a jump, and both wait on the same cooldown, so a dive also
 * delays the next jump. Skill scales the pace, the aim and the readiness to act. The timers count
 * down by the delta handed to update.
 */
#include "levels/party/potato/potato_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "levels/party/potato/potato_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float TAU = 6.2831853f;
constexpr double FAR_SCORE = 1.0e9;

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

glm::vec3 unit(glm::vec3 v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : glm::vec3(0.0f);
}

}  // namespace

// Without a generator the lower bound comes back, so chance rolls give 0 and pass, and the wander
// point becomes the centre.
double PotatoBrain::_uniform(double a, double b) const {
    Random* rng = main.services().rng;
    return rng ? rng->randf_range(a, b) : a;
}

void PotatoBrain::update(Racer& r, double delta) {
    _jump_cd -= delta;
    const glm::vec3 me = flat(r.global_position());
    glm::vec3 dir = arena.is_it(r) ? hunt(r, me, delta) : flee(r, me, delta);
    dir = steer(dir, me);
    // Normalizing a zero vector would put NaN into the stick, so a direction this short means
    // standing still.
    if (glm::length(dir) < 0.01f) {
        r.move_input = glm::vec2(0.0f);
        return;
    }
    const glm::vec2 stick = glm::normalize(glm::vec2(dir.x, -dir.z));
    r.move_input = stick * static_cast<float>(std::lerp(0.85, 1.0, skill));
}

glm::vec3 PotatoBrain::steer(glm::vec3 dir, glm::vec3 me) const {
    for (const ChaseObstacle& o : arena.obstacles()) {
        const glm::vec3 to = flat(o.pos) - me;
        const float d = glm::length(to);
        // The distance tests come first, so the division never meets a zero length. For a unit
        // direction, 0.3 leaves out obstacles more than about 73 degrees off the way.
        if (d >= o.radius + OBSTACLE_MARGIN || d <= 0.01f || glm::dot(dir, to / d) <= 0.3f) continue;
        glm::vec3 side = glm::vec3(-to.z, 0.0f, to.x) / d;
        if (glm::dot(side, dir) < 0.0f) side = -side;
        dir = unit(dir + 1.4f * side);
    }
    const float R = arena.arena_radius();
    const float out = glm::length(me);
    // The push grows with depth into the margin: at R = 20 it is 0.8 at 19 from the centre and 1.6
    // on the rim, enough to turn a straight outward run back.
    if (out > R - RIM_MARGIN) dir = unit(dir - unit(me) * (out - (R - RIM_MARGIN)) * 0.8f);
    return dir;
}

Racer* PotatoBrain::_prey() const {
    const auto& racers = main.racers();
    return _target >= 0 && _target < static_cast<int>(racers.size()) ? racers[static_cast<size_t>(_target)] : nullptr;
}

void PotatoBrain::_choose_prey(const Racer& r, glm::vec3 me) {
    _retarget = _uniform(0.6, 1.4);
    _target = -1;
    double best = FAR_SCORE;
    const auto& racers = main.racers();
    for (size_t i = 0; i < racers.size(); ++i) {
        const Racer* o = racers[i];
        if (!o || o == &r || o->out || arena.is_it(*o)) continue;
        // The random part blurs the choice of the nearest: at skill 0.8 it adds up to 0.6 to a
        // distance, at skill 1 nothing.
        const double score = glm::length(flat(o->global_position()) - me) + _uniform(0.0, 3.0) * (1.0 - skill);
        if (score < best) {
            best = score;
            _target = static_cast<int>(i);
        }
    }
}

glm::vec3 PotatoBrain::hunt(Racer& r, glm::vec3 me, double delta) {
    _retarget -= delta;
    const Racer* prey = _prey();
    if (_retarget <= 0.0 || !prey || prey->out || arena.is_it(*prey)) {
        _choose_prey(r, me);
        prey = _prey();
    }
    if (!prey) return glm::vec3(0.0f);
    const glm::vec3 at = flat(prey->global_position());
    const float dist = glm::length(at - me);
    // The lead grows with distance up to 6.4 away: at 4 away and skill 0.8 it is 0.5 * 0.8 = 0.4.
    const float lead = std::clamp(dist / 8.0f, 0.0f, 0.8f) * static_cast<float>(skill);
    const glm::vec3 to = at + flat(prey->velocity) * lead - me;
    const float d = glm::length(to);
    if (d > DIVE_MIN && d < DIVE_MAX && r.is_on_floor() && r.can_control && _jump_cd <= 0.0) {
        // The cooldown starts before the roll, so a failed roll waits too; otherwise repeated
        // rolls would soon make the dive certain.
        _jump_cd = DIVE_CD;
        if (_uniform(0.0, 1.0) < std::lerp(0.25, 0.6, skill)) r.want_dive = true;
    }
    return to / std::max(d, 0.01f);
}

glm::vec3 PotatoBrain::flee(Racer& r, glm::vec3 me, double delta) {
    glm::vec3 away(0.0f);
    float nearest = static_cast<float>(FAR_SCORE);
    for (const Racer* o : main.racers()) {
        if (!o || o == &r || o->out || !arena.is_it(*o)) continue;
        const glm::vec3 d = me - flat(o->global_position());
        const float l = glm::length(d);
        nearest = std::min(nearest, l);
        // One chaser at 5 away weighs 0.4 and one at 14 about 0.051, just over the 0.05 tested
        // below. Chasers on opposite sides can cancel out, which leaves the bot wandering.
        if (l > 0.01f && l < FLEE_REACH) away += (d / l) * 10.0f / std::max(l * l, 1.0f);
    }
    if (nearest < JUMP_NEAR && r.is_on_floor() && r.can_control && _jump_cd <= 0.0) {
        _jump_cd = JUMP_CD;
        if (_uniform(0.0, 1.0) < std::lerp(0.2, 0.55, skill)) r.want_jump = true;
    }
    if (glm::length(away) > 0.05f) {
        if (glm::length(me) > arena.arena_radius() - 4.0f && _uniform(0.0, 1.0) < skill) away -= unit(me) * 0.6f;
        return unit(away);
    }
    return _wander_dir(me, delta);
}

glm::vec3 PotatoBrain::_wander_dir(glm::vec3 me, double delta) {
    _wander_t -= delta;
    if (_wander_t <= 0.0) {
        _wander_t = _uniform(1.0, 2.5);
        const float a = static_cast<float>(_uniform(0.0, TAU));
        const float far = static_cast<float>(_uniform(0.0, std::max(0.0f, arena.arena_radius() - 4.0f)));
        _wander = glm::vec3(std::sin(a), 0.0f, std::cos(a)) * far;
    }
    const glm::vec3 to = _wander - me;
    return glm::length(to) > 1.0f ? unit(to) * 0.5f : glm::vec3(0.0f);
}
