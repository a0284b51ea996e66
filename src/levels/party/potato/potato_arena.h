#pragma once

#include <span>

#include <glm/glm.hpp>

class Racer;

// A solid round obstacle on the arena floor: only x and z of its foot count.
struct ChaseObstacle {
    glm::vec3 pos{0.0f};
    float radius = 0.0f;
};

// What the hot cannonball tells its chase bot: who chases, what stands in the way and how large
// the round arena round the origin is. The bot knows nothing else of the game.
class PotatoArena {
public:
    virtual ~PotatoArena() = default;
    [[nodiscard]] virtual bool is_it(const Racer& r) const = 0;
    [[nodiscard]] virtual std::span<const ChaseObstacle> obstacles() const = 0;
    [[nodiscard]] virtual float arena_radius() const = 0;
};
