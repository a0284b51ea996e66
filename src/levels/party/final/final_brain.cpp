/*
 * Moves one bot across tiles that fall away: it keeps near the middle of its tile while that
 * holds, then runs for another solid tile and jumps where the floor ahead is missing. update takes
 * these steps in order on each tick. _pick leaves its choice in target, which lasts until the bot
 * stands on it or it is no longer solid.
 */
#include "levels/party/final/final_brain.h"

#include <cmath>
#include <limits>

#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/falling_tile.h"
#include "levels/party/final/final_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float CROWD_NEAR = 1.8f;
constexpr float ARRIVE = 0.4f;
constexpr float TARGET_NEAR = 1.0f;
constexpr float GAP_SPEED = 2.0f;
constexpr float GAP_AHEAD = 1.2f;
constexpr float GAP_UP = 0.6f;
constexpr float GAP_DOWN = 1.5f;

float flat_dist(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The stick toward `to` with that strength, or zero within `stop`.
glm::vec2 stick_to(glm::vec3 from, glm::vec3 to, float strength, float stop = 0.0f) {
    return ArenaWalk::stick(ArenaWalk::toward(from, to, {.stop = stop, .slow_within = 0.0f, .fast = strength}));
}

}  // namespace

FinalBrain::FinalBrain(Main& main, const FinalArena& arena, double skill)
    : main(main), arena(arena), skill(skill), _leave_at(std::lerp(0.1, 0.55, skill)) {}

// A shaking tile counts as holding while its timer is above _leave_at, which is 0.1 at skill 0 and
// 0.55 at skill 1.
bool FinalBrain::_holds(const FallingTile& t) const {
    return t.state == FallingTile::State::SOLID ||
           (t.state == FallingTile::State::SHAKING && static_cast<double>(t.timer) > _leave_at);
}

void FinalBrain::_pick(const Racer& racer, const FallingTile* current) {
    target = nullptr;
    Random* rng = main.services().rng;
    const glm::vec3 pos = racer.global_position();
    double best = -std::numeric_limits<double>::infinity();
    FallingTile* chosen = nullptr;
    for (const auto& ref : arena.floor_of(pos)) {
        FallingTile* t = ref.get();
        if (!t || t == current || t->state != FallingTile::State::SOLID) continue;
        const glm::vec3 c = t->global_position();
        // Best is a tile exactly one step away and close to the middle of the arena. One step off
        // and 5 m from the middle scores -1; each other racer near it takes off 3 more.
        double s = -std::abs(flat_dist(pos, c) - arena.tile_step()) * 1.5 - glm::length(glm::vec2(c.x, c.z)) * 0.2;
        for (const Racer* other : main.racers()) {
            if (other == &racer || other->out) continue;
            if (flat_dist(other->global_position(), c) < CROWD_NEAR) s -= 3.0;
        }
        // Noise of up to 2.5 that fades to nothing at skill 1; without a generator its mean is
        // used.
        s += (rng ? rng->randf_range(0.0, 2.5) : 1.25) * (1.0 - skill);
        if (s > best) {
            best = s;
            chosen = t;
        }
    }
    target = chosen;
}

void FinalBrain::update(Racer& racer, double delta) {
    cool_jump(delta);
    const glm::vec3 pos = racer.global_position();
    FallingTile* current = racer.is_on_floor() ? arena.tile_at(pos) : nullptr;
    // In the air current is null, so the bot never stays and keeps steering for its target.
    bool stay = current && _holds(*current) && current != target.get();
    if (current && current == target.get()) {
        // Arrived: the target is cleared, so that a new one is picked once this tile stops
        // holding.
        target = nullptr;
        stay = _holds(*current);
    }
    if (stay) {
        racer.move_input = stick_to(pos, current->global_position(), 0.35f, ARRIVE);
        return;
    }
    const FallingTile* t = target.get();
    if (!t || t->state != FallingTile::State::SOLID) _pick(racer, current);
    t = target.get();
    if (!t) {
        racer.move_input = {0.0f, 0.3f};
        return;
    }
    const glm::vec3 c = t->global_position();
    racer.move_input = stick_to(pos, c, flat_dist(pos, c) > TARGET_NEAR ? 0.9f : 0.5f);
    _gap_jump(racer);
}

void FinalBrain::_gap_jump(Racer& racer) {
    if (!racer.can_control || !racer.is_on_floor() || !jump_ready()) return;
    const glm::vec3 vel = racer.velocity;
    const float speed = glm::length(glm::vec2(vel.x, vel.z));
    PhysicsWorld* world = main.services().physics;
    if (!world || speed <= GAP_SPEED) return;
    // Dividing by speed needs the check above, which has ruled out zero. The ray drops from 0.6 m
    // above to 1.5 m below a point 1.2 m ahead, and a hit means there is floor to run on.
    const glm::vec3 ahead = racer.global_position() + glm::vec3(vel.x, 0.0f, vel.z) / speed * GAP_AHEAD;
    const Node* self[] = {&racer};
    if (world->ray_blocked(ahead + glm::vec3(0.0f, GAP_UP, 0.0f), ahead - glm::vec3(0.0f, GAP_DOWN, 0.0f), LAYER_WORLD,
                           self))
        return;
    Random* rng = main.services().rng;
    if ((rng ? rng->randf() : 0.5) < std::lerp(0.7, 0.98, skill)) racer.want_jump = true;
    // The cooldown starts even when the roll fails, so a bot that misses its jump cannot roll
    // again on the next tick.
    jumped(JUMP_CD);
}
