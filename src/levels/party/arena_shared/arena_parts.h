#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/value.h"

class LevelBase;
class Main;
class Racer;

// What the arena levels share: the sea round an island, the spawn circle, the difficulty ramp,
// the racers still in, and checked numbers out of level arrays and events.
class ArenaParts {
public:
    static constexpr glm::vec4 C_SEA{0.16f, 0.5f, 0.82f, 1.0f};
    static constexpr float SEA_SIZE = 110.0f;
    static constexpr float SEA_TOP = -6.0f;
    static constexpr float KILL_Y = -8.0f;
    // Level numbers far outside any arena are taken as hostile.
    static constexpr double MAX_COORD = 200.0;
    static constexpr double MAX_CLOCK = 3600.0;

    // The non-solid, unshaded sea box; a racer who leaves the arena sinks through it.
    static void sea(LevelBase& level);
    // Eight points at bearing 2π·i/8 + phase, `radius` from the centre, at height y; plus the
    // checkpoint nothing reads.
    static void spawn_circle(LevelBase& level, float radius, float y, float phase);
    // k = clamp(t / round_time, 0, 1).
    [[nodiscard]] static double ramp(double t, double round_time);
    [[nodiscard]] static double lerp(double a, double b, double k) { return a + (b - a) * k; }
    [[nodiscard]] static std::vector<Racer*> still_in(const Main& main);

    // The numbers of a level array (an array of numbers or a float list); empty when any is
    // missing, not a number or not finite.
    [[nodiscard]] static std::vector<double> numbers(const Value& v);
    // Elements from..from+count of an event as finite numbers, or nothing.
    [[nodiscard]] static std::optional<std::vector<double>> event_numbers(const Value::Array& args, size_t from,
                                                                           size_t count);
    // The tag of a level event, or null.
    [[nodiscard]] static const std::string* tag(const Value::Array& args);
};
