#include "levels/party/wave/wave_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "hazards/block_wave.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/wave/level_wave.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float TAU = 6.2831853f;

}  // namespace

void WaveBrain::update(Racer& r, double delta) {
    Random& rng = *main.services().rng;
    _jump_cd = std::max(0.0, _jump_cd - delta);
    _home_t -= delta;
    if (_home_t <= 0.0) {
        const float b = static_cast<float>(rng.randf_range(0.0, TAU));
        const float d = static_cast<float>(rng.randf_range(0.0, 5.5));
        home = {std::sin(b) * d, 0.0f, std::cos(b) * d};
        _home_t = rng.randf_range(1.5, 3.5);
    }
    const glm::vec3 pos = r.global_position();
    glm::vec3 goal = home;
    double time = 0.0;
    if (BlockWave* wave = _coming(r, time); wave && time < NEAR_WAVE) {
        const bool plan = _plans(*wave);
        const float lat = wave->lat_of(pos);
        const int in_way = wave->type_at(lat);
        if (in_way == BlockWave::HIGH && plan) {
            goal = wave->centre() + wave->side * wave->safe_lat(lat) + wave->dir * wave->along_of(pos);
        } else if (in_way == BlockWave::LOW && r.is_on_floor() && _jump_cd <= 0.0 && time < JUMP_WITHIN &&
                   r.can_control) {
            _jump_cd = JUMP_CD;
            if (plan || rng.randf() < 0.5) r.want_jump = true;
        }
    }
    const glm::vec2 to{goal.x - pos.x, goal.z - pos.z};
    const float d = glm::length(to);
    if (d > 0.25f) {
        r.move_input = glm::vec2(to.x, -to.y) / d * (d > 1.5f ? 1.0f : 0.6f);
    } else {
        r.move_input = glm::vec2(0.0f);
    }
}

BlockWave* WaveBrain::_coming(const Racer& r, double& time) const {
    auto* level = dynamic_cast<LevelWave*>(main.level());
    if (!level) return nullptr;
    BlockWave* best = nullptr;
    for (const NodeRef<BlockWave>& ref : level->waves) {
        BlockWave* w = ref.get();
        if (!w || w->is_queued_for_deletion()) continue;
        const double t = w->time_to(r.global_position());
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
    const bool plan = main.services().rng->randf() < ArenaParts::lerp(0.5, 0.97, skill);
    _plan.emplace_back(&wave, plan);
    return plan;
}
