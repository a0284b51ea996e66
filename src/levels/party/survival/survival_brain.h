#pragma once

#include <glm/glm.hpp>

#include "round/brains/brain.h"

class LevelSurvival;
class Main;
class Racer;

// The island bot: wanders between home points inside the safe radius and jumps the low bar,
// staying down when the high bar would catch the jump.
class SurvivalBrain final : public Brain {
public:
    static constexpr double LOW_PAUSE = 0.5;

    SurvivalBrain(Main& main, double skill) : main(main), skill(skill) {}

    Main& main;
    double skill;
    glm::vec3 home{0.0f};
    double _home_t = 0.0;
    double _decided = 0.0;  // the low bar's pause before it is judged again

    void update(Racer& racer, double delta) override;

    // A new home point at a random bearing inside the safe radius.
    void _pick_home();

private:
    [[nodiscard]] LevelSurvival* _level() const;
};
