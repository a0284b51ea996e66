#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/value.h"
#include "round/level/level_events.h"

class LevelBase;
class Main;
class Racer;

// What the arena levels share: the sea round an island, the spawn circle, the round clock and
// the timers of their steps, the difficulty ramp, the racers still in, and the rules of the
// numbers their level arrays and events carry.
class ArenaParts {
public:
    static constexpr glm::vec4 C_SEA{0.16f, 0.5f, 0.82f, 1.0f};
    static constexpr float SEA_SIZE = 110.0f;
    static constexpr float SEA_TOP = -6.0f;
    static constexpr float KILL_Y = -8.0f;
    // Level numbers far outside any arena are taken as hostile.
    static constexpr double MAX_COORD = 200.0;
    static constexpr double MAX_CLOCK = 3600.0;
    static constexpr EventArg COORD{.min = -MAX_COORD, .max = MAX_COORD};
    static constexpr EventArg CLOCK{.min = 0.0, .max = MAX_CLOCK};
    static constexpr EventArg ANY{};

    // The non-solid, unshaded sea box; a racer who leaves the arena sinks through it.
    static void sea(LevelBase& level);
    // Eight points at bearing 2π·i/8 + phase, `radius` from the centre, at height y; plus the
    // checkpoint nothing reads.
    static void spawn_circle(LevelBase& level, float radius, float y, float phase);
    // The step's guard: true while the round runs, when the level clock `t` goes on by `delta`.
    static bool run_clock(const LevelBase& level, double& t, double delta);
    [[nodiscard]] static bool running(const LevelBase& level);
    // Counts `left` down by `delta`; true when it has run out.
    static bool due(double& left, double delta);
    // k = clamp(t / round_time, 0, 1).
    [[nodiscard]] static double ramp(double t, double round_time);
    [[nodiscard]] static double lerp(double a, double b, double k) { return a + (b - a) * k; }
    [[nodiscard]] static std::vector<Racer*> still_in(const Main& main);
};
