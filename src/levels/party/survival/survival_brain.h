#pragma once

#include <glm/glm.hpp>

#include "levels/party/arena_bot/arena_walk.h"
#include "round/brains/brain.h"

class Main;
class Racer;
class SurvivalArena;

// The island bot: wanders between home points inside the safe radius and jumps the low bar,
// staying down when the high bar would catch the jump.
class SurvivalBrain final : public Brain, public ArenaWalk {
public:
    static constexpr double LOW_PAUSE = 0.5;

    SurvivalBrain(Main& main, const SurvivalArena& arena, double skill) : main(main), arena(arena), skill(skill) {}

    Main& main;
    const SurvivalArena& arena;
    double skill;
    double _decided = 0.0;  // the low bar's pause before it is judged again

    void update(Racer& racer, double delta) override;

    // A new home point at a random bearing inside the safe radius.
    void _pick_home();
};
