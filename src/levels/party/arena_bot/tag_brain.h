#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "round/brains/brain.h"

class ChaseArena;
class Main;
class Racer;

// The bot of the chase games. A chaser hunts the nearest free racer, leading its aim by the
// prey's velocity and diving at it from close by; a fugitive runs from every chaser within 14 m,
// jumps when one comes very close, and otherwise wanders. Either way it bends round the
// obstacles ahead and back from the rim.
class TagBrain final : public Brain {
public:
    static constexpr std::string_view KIND = "tag";
    static constexpr float FLEE_RANGE = 14.0f;
    static constexpr float JUMP_NEAR = 1.9f;
    static constexpr double JUMP_CD = 0.9;
    static constexpr double DIVE_CD = 1.2;
    static constexpr float DIVE_FROM = 0.8f;
    static constexpr float DIVE_TO = 2.4f;
    static constexpr float OBSTACLE_MARGIN = 1.6f;
    static constexpr float OBSTACLE_AHEAD = 0.3f;
    static constexpr float OBSTACLE_BEND = 1.4f;
    static constexpr float RIM_IN = 2.0f;
    static constexpr float RIM_PULL = 0.8f;

    TagBrain(Main& main, const ChaseArena& arena, double skill) : main(main), arena(arena), skill(skill) {}

    Main& main;
    const ChaseArena& arena;
    double skill = 0.8;
    NodeRef<Racer> _target;
    double _retarget = 0.0;
    glm::vec3 _wander{0.0f};
    double _wander_t = 0.0;
    // Runs down without a floor: the rules test whether it is at most 0.
    double _jump_cd = 0.0;

    void update(Racer& racer, double delta) override;
    [[nodiscard]] std::string_view kind() const override { return KIND; }

    // The wished direction of a chaser, and of a fugitive.
    [[nodiscard]] glm::vec3 _hunt(Racer& racer, glm::vec3 me, double delta);
    [[nodiscard]] glm::vec3 _flee(Racer& racer, glm::vec3 me, double delta);
    // Bends `dir` round the obstacles ahead, then back from the rim.
    [[nodiscard]] glm::vec3 _steer(glm::vec3 dir, glm::vec3 me) const;

private:
    void _choose_prey(const Racer& racer, glm::vec3 me);
    [[nodiscard]] glm::vec3 _wander_way(glm::vec3 me, double delta);
    [[nodiscard]] bool _may_leap(const Racer& racer) const;
    [[nodiscard]] double _draw(double a, double b) const;
    [[nodiscard]] bool _chance(double p) const { return _draw(0.0, 1.0) < p; }
};
