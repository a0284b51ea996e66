#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "round/brains/brain.h"

class Main;
class PotatoArena;
class Racer;

// The chase bot of the hot cannonball: the holder hunts the nearest free racer, leading its aim
// and diving from close range; the others run from every chaser within reach, hop when one comes
// very close, and otherwise wander. Either way the way bends round barrels and back from the rim.
class PotatoBrain final : public Brain {
public:
    static constexpr std::string_view KIND = "potato";
    static constexpr float FLEE_REACH = 14.0f;
    static constexpr float JUMP_NEAR = 1.9f;
    static constexpr double JUMP_CD = 0.9;
    static constexpr float DIVE_MIN = 0.8f;
    static constexpr float DIVE_MAX = 2.4f;
    static constexpr double DIVE_CD = 1.2;
    static constexpr float OBSTACLE_MARGIN = 1.6f;
    static constexpr float RIM_MARGIN = 2.0f;

    PotatoBrain(Main& p_main, const PotatoArena& p_arena, double p_skill)
        : main(p_main), arena(p_arena), skill(p_skill) {}

    Main& main;
    const PotatoArena& arena;
    double skill = 0.8;
    int _target = -1;  // index in the round's racers
    double _retarget = 0.0;
    glm::vec3 _wander{0.0f};
    double _wander_t = 0.0;
    double _jump_cd = 0.0;  // not held at zero

    void update(Racer& r, double delta) override;
    [[nodiscard]] std::string_view kind() const override { return KIND; }

    // The direction of the hunt (toward the prey, or zero with none); may request a dive.
    [[nodiscard]] glm::vec3 hunt(Racer& r, glm::vec3 me, double delta);
    // The direction of the flight (or the wander); may request a jump.
    [[nodiscard]] glm::vec3 flee(Racer& r, glm::vec3 me, double delta);
    // `dir` bent round the obstacles ahead and back from the rim.
    [[nodiscard]] glm::vec3 steer(glm::vec3 dir, glm::vec3 me) const;

private:
    [[nodiscard]] Racer* _prey() const;
    void _choose_prey(const Racer& r, glm::vec3 me);
    [[nodiscard]] glm::vec3 _wander_dir(glm::vec3 me, double delta);
    [[nodiscard]] double _uniform(double a, double b) const;
};
