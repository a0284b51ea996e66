/*
 * Stateless helpers whose guards keep a near-zero length out of the division and a null generator
 * out of the draw.
 */
#include "levels/party/arena_bot/bot_ground.h"

#include "engine/core/random.h"

namespace bot_ground {

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

glm::vec3 unit(glm::vec3 v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : glm::vec3(0.0f);
}

double draw(Random* rng, double a, double b) { return rng ? rng->randf_range(a, b) : (a + b) * 0.5; }

}  // namespace bot_ground
