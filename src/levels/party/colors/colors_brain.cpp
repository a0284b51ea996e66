/*
 * Steers one bot: it strolls between home points until the called value changes, then waits out a
 * reaction delay and walks to a spot the arena offers, keeping that goal until the value changes
 * again.
 */
#include "levels/party/colors/colors_brain.h"

#include <cmath>

#include "engine/core/random.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/colors/colors_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr ArenaWalk::Area HOMES{.far = 5.0, .stay_min = 1.0, .stay_max = 2.5};

}  // namespace

void ColorsBrain::update(Racer& r, double delta) {
    Random& rng = *main.services().rng;
    wander(rng, delta, HOMES);
    const int called = arena.called();
    if (called != _seen_target) {
        _seen_target = called;
        _goal.reset();
        if (called >= 0) {
            // At skill 1 the delay is 0.2 to 0.6 s, at skill 0 it is 0.5 to 2.2 s; MISSED replaces
            // it with a wait longer than any call.
            _react = rng.randf_range(0.2, 0.6) + (1.0 - skill) * rng.randf_range(0.3, 1.6);
            if (rng.randf() < 1.0 - ArenaParts::lerp(0.75, 0.98, skill)) _react = MISSED;
        }
    }
    const glm::vec3 pos = r.global_position();
    if (called >= 0) {
        _react -= delta;
        if (_react <= 0.0 && !_goal) _goal = arena.safe_tile_near(pos);
    }
    const glm::vec3 aim = _goal ? *_goal : home;
    const float d = glm::length(glm::vec2(aim.x - pos.x, aim.z - pos.z));
    const Pace pace{.stop = 0.3f, .slow_within = 1.5f, .fast = 1.0f, .slow = _goal ? 1.0f : 0.5f};
    r.move_input = stick(toward(pos, aim, pace));
    if (_goal && d > 3.0f && r.is_on_floor() && r.can_control && rng.randf() < 0.02) r.want_jump = true;
}
