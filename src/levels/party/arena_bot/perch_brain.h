#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "round/brains/brain.h"

class Main;
class PerchHooks;

// The generic arena bot: walks to the level's targets, runs from what the level says threatens,
// wobbles by its skill, and jumps to climb, over gaps, when stuck or when the level says so.
class PerchBrain final : public Brain {
public:
    static constexpr std::string_view KIND = "perch";
    static constexpr float STOP_DIST = 0.5f;
    static constexpr float SLOW_DIST = 1.8f;
    static constexpr float SLOW_STRENGTH = 0.55f;
    static constexpr float FLEE_MIN = 0.01f;
    static constexpr double NOTICE_EVERY = 0.8;
    static constexpr double JUMP_CD = 0.4;
    static constexpr double DECIDE_PAUSE = 0.5;
    static constexpr float CLIMB_RISE = 0.35f;
    static constexpr float GAP_SPEED = 2.0f;
    static constexpr float GAP_AHEAD = 1.2f;
    static constexpr float GAP_UP = 0.6f;
    static constexpr float GAP_DOWN = 2.5f;
    static constexpr float STUCK_SPEED = 0.8f;
    static constexpr float STUCK_DIST = 1.2f;
    static constexpr double STUCK_TIME = 0.7;

    PerchBrain(Main& p_main, double p_skill) : main(p_main), skill(p_skill) {}

    Main& main;
    double skill = 0.8;
    glm::vec3 target{0.0f};
    double _t = 0.0;
    double _jump_cd = 0.0;
    double _stuck_t = 0.0;
    double _decided = 0.0;
    double _flee_notice = 0.0;
    bool _sees_danger = true;

    [[nodiscard]] std::string_view kind() const override { return KIND; }
    void update(Racer& r, double delta) override;
    void reset_waypoint(Racer& /*r*/) override { _t = 0.0; }

private:
    [[nodiscard]] PerchHooks* _hooks() const;
    [[nodiscard]] glm::vec3 _walk(const Racer& r, float& d) const;
    [[nodiscard]] glm::vec3 _flee(Racer& r, PerchHooks& hooks, glm::vec3 move, double delta);
    void _jumps(Racer& r, PerchHooks& hooks, float d, double delta);
    [[nodiscard]] bool _gap_ahead(const Racer& r, float speed) const;
    void _jump(Racer& r);
    [[nodiscard]] double _uniform(double a, double b) const;
    [[nodiscard]] bool _chance(double p) const;
};
