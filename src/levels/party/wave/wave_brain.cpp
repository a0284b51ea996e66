/*
 * Starts each update from the wander point as goal and lets the soonest wave override it. _coming
 * picks that wave and its time, and _plans returns the roll remembered for it, which decides
 * whether the goal shifts to a safe lane; the stick is set last from whichever goal stands.
 */
#include "levels/party/wave/wave_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "hazards/block_wave.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/wave/wave_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr ArenaWalk::Area HOMES{.far = 5.5, .stay_min = 1.5, .stay_max = 3.5};

}  // namespace

void WaveBrain::update(Racer& r, double delta) {
    Random& rng = *main.services().rng;
    cool_jump(delta);
    wander(rng, delta, HOMES);
    const glm::vec3 pos = r.global_position();
    glm::vec3 goal = home;
    double time = 0.0;
    if (BlockWave* wave = _coming(r, time); wave && time < NEAR_WAVE) {
        const bool plan = _plans(*wave);
        const float lat = wave->lat_of(pos);
        const int in_way = wave->type_at(lat);
        if (in_way == BlockWave::HIGH && plan) {
            // Only the sideways part changes: the racer's own distance along the wave's travel is
            // kept, so it sidesteps instead of running at or from the wave.
            goal = wave->centre() + wave->side * wave->safe_lat(lat) + wave->dir * wave->along_of(pos);
        } else if (in_way == BlockWave::LOW && r.is_on_floor() && jump_ready() && time < JUMP_WITHIN &&
                   r.can_control) {
            // The cooldown starts even if no jump follows, so an unplanned wave gets one even roll
            // instead of a new one each update.
            jumped(JUMP_CD);
            if (plan || rng.randf() < 0.5) r.want_jump = true;
        }
    }
    r.move_input = stick(toward(pos, goal, {.stop = 0.25f, .slow_within = 1.5f, .fast = 1.0f, .slow = 0.6f}));
}

BlockWave* WaveBrain::_coming(const Racer& r, double& time) const {
    BlockWave* best = nullptr;
    for (const NodeRef<BlockWave>& ref : arena.crossing_waves()) {
        BlockWave* w = ref.get();
        if (!w || w->is_queued_for_deletion()) continue;
        const double t = w->time_to(r.global_position());
        // A wave stays a candidate for 0.25 seconds after reaching the racer. time is meaningful
        // only when a wave is returned.
        if (t > SEEN_AFTER && (!best || t < time)) {
            best = w;
            time = t;
        }
    }
    return best;
}

bool WaveBrain::_plans(BlockWave& wave) {
    std::erase_if(_plan, [](const auto& e) { return e.first.get() == nullptr; });
    for (const auto& [ref, plan] : _plan) {
        if (ref.get() == &wave) return plan;
    }
    // At skill 0.8 the chance to plan is 0.876.
    const bool plan = main.services().rng->randf() < ArenaParts::lerp(0.5, 0.97, skill);
    _plan.emplace_back(&wave, plan);
    return plan;
}
