#pragma once

#include <glm/glm.hpp>

class Random;

// The ground-plane sums and the draws the arena bots share.
namespace bot_ground {

// `v` on the ground: its height dropped.
[[nodiscard]] glm::vec3 flat(glm::vec3 v);
// `v` cut to length 1; zero stays zero, with no direction to keep.
[[nodiscard]] glm::vec3 unit(glm::vec3 v);
// A draw in [a, b] from `rng`; the middle without a generator.
[[nodiscard]] double draw(Random* rng, double a, double b);

}  // namespace bot_ground
