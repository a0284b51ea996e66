#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "round/brains/brain.h"

class Main;
class PerchArena;
class Racer;

// The callback-driven bot of the party arenas: walks to the arena's target, blends in its flight
// from danger, wobbles by skill, and jumps on the arena's word, to climb, over gaps and when stuck.
class PerchBrain final : public Brain {
public:
    static constexpr std::string_view KIND = "perch";
    static constexpr double JUMP_CD = 0.4;
    static constexpr double DECIDE_PAUSE = 0.5;
    static constexpr double FLEE_NOTICE = 0.8;
    static constexpr double STUCK_TIME = 0.7;

    PerchBrain(Main& main, PerchArena& arena, double skill) : main(main), arena(arena), skill(skill) {}

    Main& main;
    PerchArena& arena;
    double skill = 0.8;
    glm::vec3 target{0.0f};
    double _t = 0.0;
    double _jump_cd = 0.0;
    double _stuck_t = 0.0;
    double _decided = 0.0;
    double _flee_notice = 0.0;
    bool _sees_danger = true;

    void update(Racer& racer, double delta) override;
    void reset_waypoint(Racer& /*racer*/) override { _t = 0.0; }
    [[nodiscard]] std::string_view kind() const override { return KIND; }

    // The perch bot driving `r`, or null for the local player and racers of other brains.
    [[nodiscard]] static PerchBrain* of(const Racer& r);

private:
    // The jump rules after the walk; true when the bot jumped.
    bool _jumps(Racer& racer, float d, double delta);
    [[nodiscard]] bool _gap_ahead(const Racer& racer) const;
    void _jump(Racer& racer);
    [[nodiscard]] double _draw(double a, double b) const;
};
