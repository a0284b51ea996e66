/*
 * Keeps racers apart and applies the rules of the course to them. The pair pass changes velocities
 * and leaves positions alone, while the single-racer pass runs in a fixed order: fall line first,
 * then, in a race, the checkpoint and the finish. A fall in a race leads to a respawn at the
 * racer's checkpoint, with a random offset that is tested against the floor by rays. Finishes,
 * lives and eliminations are handed to the round controller, which also supplies the level, the
 * random source and the physics.
 */
#include "round/controller/racer_checks.h"

#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "round/brains/brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

// Shares of the sideways spread tried in turn until one stands over floor.
constexpr std::array<float, 4> SPREAD_STEPS = {1.0f, 0.5f, 0.25f, 0.0f};

}  // namespace

// Visits each pair once and pushes both racers equally along the line between them on the ground
// plane. The push grows with the overlap: at 0.65 apart it is (0.85 - 0.65) * 10 = 2.0 added to
// each velocity, in opposite directions.
void RacerChecks::separate(std::span<Racer* const> racers) {
    for (size_t i = 0; i < racers.size(); ++i) {
        Racer& a = *racers[i];
        if (a.out) continue;
        const glm::vec3 pa = a.global_position();
        for (size_t j = i + 1; j < racers.size(); ++j) {
            Racer& b = *racers[j];
            // Two racers past the line stand where they stopped: pushing them apart only puts
            // one back behind the line it crossed.
            if (b.out || (a.finished && b.finished)) continue;
            const glm::vec3 pb = b.global_position();
            if (std::abs(pa.y - pb.y) > SEPARATE_HEIGHT) continue;
            const glm::vec2 d{pb.x - pa.x, pb.z - pa.z};
            const float dist = glm::length(d);
            // Racers on the same spot have no direction to be pushed in, and dividing by a zero
            // distance would put NaN into both velocities.
            if (dist <= 0.001f || dist >= SEPARATE_DIST) continue;
            const glm::vec2 push = d / dist * (SEPARATE_DIST - dist) * SEPARATE_GAIN;
            a.velocity -= glm::vec3(push.x, 0.0f, push.y);
            b.velocity += glm::vec3(push.x, 0.0f, push.y);
        }
    }
}

void RacerChecks::check(Racer& r) {
    LevelBase* level = _main.level();
    if (!level || r.out) return;
    if (r.global_position().y < level->kill_y) {
        if (level->mode == LevelMode::RACE) {
            _respawn(r);
        } else {
            // The early return above keeps the promise that hurt() gets only racers that are not
            // out.
            _main.hurt(r);
        }
        // A fallen racer takes no checkpoint and no finish in the step of its fall.
        return;
    }
    if (level->mode != LevelMode::RACE) return;
    _checkpoint(r);
    _finish(r);
}

void RacerChecks::_respawn(Racer& r) {
    LevelBase& level = *_main.level();
    // The index is capped at the last checkpoint: index 5 with 3 checkpoints uses entry 2. Without
    // checkpoints the first spawn point serves.
    const glm::vec3 spawn = level.checkpoints.empty()
                                ? (level.spawn_points.empty() ? Main::NO_SPAWN_POINT : level.spawn_points.front())
                                : level.checkpoints[std::min<size_t>(r.checkpoint_idx, level.checkpoints.size() - 1)].spawn;
    Random& rng = *_main.services().rng;
    const glm::vec2 s = level.respawn_spread;
    const glm::vec2 offset{static_cast<float>(rng.randf_range(-s.x, s.x)), static_cast<float>(rng.randf_range(-s.y, s.y))};
    // Where and how fast it fell, for the log: the respawn clears both.
    const glm::vec3 fell_at = r.global_position();
    const glm::vec3 fell_vel = r.velocity;
    r.respawn_at(respawn_point(spawn, offset));
    if (r.brain) r.brain->reset_waypoint(r);
    level.on_respawn(r);
    r.say("respawn", RESPAWN_VOICE);
    if (zlog::debug_enabled()) {
        zlog::console(strf("CADE %s pos=(%.1f, %.1f, %.1f) vel=(%.1f, %.1f, %.1f)", r.racer_name.c_str(), fell_at.x,
                           fell_at.y, fell_at.z, fell_vel.x, fell_vel.y, fell_vel.z));
    }
}

glm::vec3 RacerChecks::respawn_point(glm::vec3 spawn, glm::vec2 offset) const {
    if (!_main.services().physics) return spawn + glm::vec3(offset.x, 0.0f, offset.y);
    const std::optional<float> base = _floor_under(spawn);
    // Narrowing applies to x alone, and z keeps its full offset. With offset.x = 2 the tries stand
    // at 2, 1, 0.5 and 0 beside the spawn; if none passes, the bare spawn is returned untested.
    for (float share : SPREAD_STEPS) {
        const glm::vec3 p = spawn + glm::vec3(offset.x * share, 0.0f, offset.y);
        const std::optional<float> floor = _floor_under(p);
        // When there is no floor under the spawn itself there is no height to compare with, so any
        // floor hit is accepted.
        if (floor && (!base || std::abs(*floor - *base) <= FLOOR_STEP)) return p;
    }
    return spawn;
}

std::optional<float> RacerChecks::_floor_under(glm::vec3 p) const {
    const float bottom = _main.level() ? _main.level()->kill_y : p.y - 50.0f;
    const auto hit = _main.services().physics->ray(p + glm::vec3(0.0f, FLOOR_PROBE_UP, 0.0f),
                                                   glm::vec3(p.x, bottom, p.z), LAYER_WORLD);
    if (!hit) return std::nullopt;
    return hit->point.y;
}

void RacerChecks::_checkpoint(Racer& r) {
    const auto& cps = _main.level()->checkpoints;
    // Tests just the next checkpoint, so a racer gains at most one per step and cannot skip one.
    // The course runs towards negative z, hence the "less than" below, and a racer in the air has
    // to land first.
    const size_t n = static_cast<size_t>(r.checkpoint_idx) + 1;
    if (r.checkpoint_idx < 0 || n >= cps.size()) return;
    if (r.global_position().z < cps[n].trigger_z && r.is_on_floor()) r.checkpoint_idx = static_cast<int>(n);
}

void RacerChecks::_finish(Racer& r) {
    const std::optional<float> finish_z = _main.level()->finish_z();
    if (!finish_z || r.finished) return;
    const glm::vec3 p = r.global_position();
    // A level with its own finish test replaces both the line and the height check, but it still
    // needs a finish_z to get this far.
    if (const FinishHooks* hooks = _main.level()->finish_hooks()) {
        if (!hooks->at_finish(p)) return;
    } else if (p.z >= *finish_z || p.y <= Main::FINISH_MIN_Y) {
        return;
    }
    _main.record_finish(r);
    // Has to follow record_finish: a finish order of one then means this racer came first.
    r.say(_main.finish_order().size() == 1 ? "win" : "finish");
    if (r.is_player) _main.services().sound->play("finish", 0.0f, 1.0f);
}
