#include "levels/party/colors/colors_brain.h"

#include <cmath>

#include "engine/core/random.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/colors/level_colors.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float TAU = 6.2831853f;

}  // namespace

void ColorsBrain::update(Racer& r, double delta) {
    auto* level = dynamic_cast<LevelColors*>(main.level());
    if (!level) return;
    Random& rng = *main.services().rng;
    _home_t -= delta;
    if (_home_t <= 0.0) {
        const float b = static_cast<float>(rng.randf_range(0.0, TAU));
        const float d = static_cast<float>(rng.randf_range(0.0, 5.0));
        home = {std::sin(b) * d, 0.0f, std::cos(b) * d};
        _home_t = rng.randf_range(1.0, 2.5);
    }
    if (level->target != _seen_target) {
        _seen_target = level->target;
        _goal.reset();
        if (level->target >= 0) {
            _react = rng.randf_range(0.2, 0.6) + (1.0 - skill) * rng.randf_range(0.3, 1.6);
            if (rng.randf() < 1.0 - ArenaParts::lerp(0.75, 0.98, skill)) _react = MISSED;
        }
    }
    const glm::vec3 pos = r.global_position();
    if (level->target >= 0) {
        _react -= delta;
        if (_react <= 0.0 && !_goal) _goal = level->safe_tile_near(pos);
    }
    const glm::vec3 aim = _goal ? *_goal : home;
    const glm::vec2 to{aim.x - pos.x, aim.z - pos.z};
    const float d = glm::length(to);
    if (d > 0.3f) {
        const float strength = _goal || d > 1.5f ? 1.0f : 0.5f;
        r.move_input = glm::vec2(to.x, -to.y) / d * strength;
    } else {
        r.move_input = glm::vec2(0.0f);
    }
    if (_goal && d > 3.0f && r.is_on_floor() && r.can_control && rng.randf() < 0.02) r.want_jump = true;
}
