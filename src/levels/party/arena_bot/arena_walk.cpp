/*
 * Picks idle points on a timer and turns a pair of points into a ground move; the caller passes
 * home to toward itself.
 */
#include "levels/party/arena_bot/arena_walk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace {

constexpr float TAU = 6.2831853f;
// Nearer than this a point has no direction.
constexpr float NO_DIRECTION = 1e-5f;

}  // namespace

void ArenaWalk::wander(Random& rng, double delta, const Area& area) {
    _home_t -= delta;
    if (_home_t > 0.0) return;
    const float b = static_cast<float>(rng.randf_range(0.0, TAU));
    // The distance is drawn evenly, not the area, so homes gather near the centre: half fall
    // within far / 2.
    const float d = static_cast<float>(rng.randf_range(0.0, area.far));
    home = {std::sin(b) * d, 0.0f, std::cos(b) * d};
    _home_t = rng.randf_range(area.stay_min, area.stay_max);
}

glm::vec3 ArenaWalk::toward(glm::vec3 from, glm::vec3 to, const Pace& pace) {
    const glm::vec3 flat(to.x - from.x, 0.0f, to.z - from.z);
    const float d = glm::length(flat);
    // The second test matters when stop is 0, where equal points would divide by zero.
    if (d <= pace.stop || d < NO_DIRECTION) return glm::vec3(0.0f);
    return flat / d * (d > pace.slow_within ? pace.fast : pace.slow);
}

void ArenaWalk::cool_jump(double delta) { _jump_cd = std::max(0.0, _jump_cd - delta); }
