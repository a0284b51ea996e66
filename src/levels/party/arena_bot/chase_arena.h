#pragma once

#include <span>

#include <glm/glm.hpp>

class Racer;

// What a chase game tells the chase bot: who chases, what round obstacles stand on the floor and
// how far the round arena reaches from the world's origin. An arena that makes chase bots
// derives from this beside its level base.
class ChaseArena {
public:
    // A solid round obstacle: its foot (x and z are used) and its radius, m.
    struct Obstacle {
        glm::vec3 pos{0.0f};
        float radius = 0.0f;
    };

    virtual ~ChaseArena() = default;
    // True for a racer that chases now; several may, or none.
    [[nodiscard]] virtual bool is_it(const Racer& r) const = 0;
    [[nodiscard]] virtual std::span<const Obstacle> chase_obstacles() const = 0;
    // The arena's radius, m.
    [[nodiscard]] virtual float chase_r() const = 0;
};
