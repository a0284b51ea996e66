#pragma once

#include <glm/glm.hpp>

class Random;

// The walking every arena bot shares: a home point drawn round the centre every little while to
// idle at, the move toward a point that slows near it, and the jump cooldown. A bot derives from
// this beside its brain and is given its arena's view at construction.
class ArenaWalk {
public:
    // Home points: a bearing, a distance up to `far` and a stay, drawn in that order.
    struct Area {
        double far = 5.0;
        double stay_min = 1.0;
        double stay_max = 2.5;
    };
    // Full strength beyond `slow_within`, `slow` nearer, nothing within `stop`.
    struct Pace {
        float stop = 0.3f;
        float slow_within = 1.5f;
        float fast = 1.0f;
        float slow = 0.5f;
    };

    glm::vec3 home{0.0f};
    double _home_t = 0.0;
    double _jump_cd = 0.0;

    // Counts the stay down and, once it is over, draws the next home point.
    void wander(Random& rng, double delta, const Area& area);
    // The move toward `to` on the ground plane (y is zero).
    [[nodiscard]] static glm::vec3 toward(glm::vec3 from, glm::vec3 to, const Pace& pace);
    // The stick of a ground-plane move.
    [[nodiscard]] static glm::vec2 stick(glm::vec3 move) { return {move.x, -move.z}; }

    void cool_jump(double delta);
    [[nodiscard]] bool jump_ready() const { return _jump_cd <= 0.0; }
    void jumped(double cooldown) { _jump_cd = cooldown; }
};
