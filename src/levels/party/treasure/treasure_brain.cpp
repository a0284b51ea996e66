/*
 * Turns one shared ground target into stick, push and jump wishes for a racer. A racer with a
 * chest heads for its base; otherwise a bully tries _chase first, and _fetch runs if that finds
 * nobody or the racer is no bully. Both write the target only when they find something, so update
 * can chain them and fall back to a point across the middle from its own base. steer then bends
 * the way to the target round barrels.
 */
#include "levels/party/treasure/treasure_brain.h"

#include <cmath>

#include "engine/core/random.h"
#include "levels/party/treasure/treasure_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr double ROLE_MIN = 4.0;
constexpr double ROLE_MAX = 8.0;
constexpr float DODGE = 1.4f;
constexpr float DODGE_NEAR = 1.5f;
constexpr float AHEAD = 0.3f;
constexpr float STUCK_SPEED = 0.6f;
constexpr float JUMP_FAR = 1.0f;
constexpr float IN_PLAY_Y = -1.0f;

float flat_dist(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TreasureBrain* TreasureBrain::of(const Racer& r) {
    if (r.is_player || !r.brain || r.brain->kind() != KIND) return nullptr;
    // The kind tag is this class's alone.
    return static_cast<TreasureBrain*>(r.brain);
}

// Without a random source a draw is 0.5: roles then last 6 seconds, and for skills up to 1 no
// bully is picked, since the chance tops out at 0.4.
double TreasureBrain::_draw() const {
    Random* rng = main.services().rng;
    return rng ? rng->randf() : 0.5;
}

bool TreasureBrain::_chase(Racer& racer) {
    const int own = arena.team_of_racer(racer);
    const glm::vec3 pos = racer.global_position();
    const Racer* prey = nullptr;
    float best = BULLY_RANGE;
    for (const TreasureArena::ChestView& c : arena.chest_views()) {
        if (!c.carrier || c.carrier->out || arena.team_of_racer(*c.carrier) == own) continue;
        const float d = flat_dist(pos, c.carrier->global_position());
        if (d < best) {
            best = d;
            prey = c.carrier;
        }
    }
    if (!prey) return false;
    // Skill sets the lead: at 0.8 the aim is 0.2 seconds ahead of the prey, so 1 unit ahead at
    // speed 5.
    target = prey->global_position() + prey->velocity * static_cast<float>(0.25 * skill);
    if (best < PUSH_NEAR && racer.push_cd <= 0.0f && _draw() < 0.3 + 0.4 * skill) racer.want_push = true;
    return true;
}

bool TreasureBrain::_fetch(const Racer& racer) {
    const glm::vec3 pos = racer.global_position();
    bool found = false;
    double best = 0.0;
    for (const TreasureArena::ChestView& c : arena.chest_views()) {
        if (c.carrier || !c.in_play || c.pos.y < IN_PLAY_Y) continue;
        // Lower is better. At skill 0.8 a chest of value 2 at distance 9 scores 7.0 to 7.4 and
        // beats a plain one at 7.5; the noise is redrawn each update.
        const double score = flat_dist(pos, c.pos) - (c.value > 1 ? 2.0 : 0.0) + _draw() * 2.0 * (1.0 - skill);
        if (!found || score < best) {
            found = true;
            best = score;
            target = c.pos;
        }
    }
    return found;
}

glm::vec2 TreasureBrain::steer(glm::vec3 from, glm::vec3 to) const {
    glm::vec2 d(to.x - from.x, to.z - from.z);
    const float dist = glm::length(d);
    // Leaving here also keeps the division below away from zero length.
    if (dist < ARRIVE) return glm::vec2(0.0f);
    d /= dist;
    for (const TreasureArena::Barrel& b : arena.barrels()) {
        const glm::vec2 to_b(b.centre.x - from.x, b.centre.z - from.z);
        const float db = glm::length(to_b);
        if (db >= b.radius + DODGE_NEAR || db < 1e-4f) continue;
        const glm::vec2 u = to_b / db;
        // Only barrels within about 72 degrees of the heading count; d already holds the bends
        // from earlier barrels.
        if (glm::dot(d, u) <= AHEAD) continue;
        // The perpendicular is flipped to the side the heading leans to, so the bend takes the
        // shorter way round.
        glm::vec2 side(-u.y, u.x);
        if (glm::dot(side, d) < 0.0f) side = -side;
        d = glm::normalize(d + side * DODGE);
    }
    const float k = static_cast<float>(std::lerp(0.85, 1.0, skill));
    return {d.x * k, -d.y * k};
}

void TreasureBrain::update(Racer& racer, double delta) {
    jump_cd = std::max(0.0, jump_cd - delta);
    role_t -= delta;
    if (role_t <= 0.0) {
        role_t = ROLE_MIN + (ROLE_MAX - ROLE_MIN) * _draw();
        bully = _draw() < std::lerp(0.2, 0.4, skill);
    }
    const int own = arena.team_of_racer(racer);
    const glm::vec3 pos = racer.global_position();
    if (arena.carried_by(racer)) {
        target = arena.base_center(own);
    } else if (!(bully && _chase(racer)) && !_fetch(racer)) {
        target = {-0.3f * arena.base_center(own).x, 0.0f, 0.0f};
    }
    racer.move_input = steer(pos, target);
    const float speed = std::hypot(racer.velocity.x, racer.velocity.z);
    if (speed < STUCK_SPEED && racer.is_on_floor() && jump_cd <= 0.0 && flat_dist(pos, target) > JUMP_FAR) {
        racer.want_jump = true;
        jump_cd = JUMP_CD;
    }
}
