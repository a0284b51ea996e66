#pragma once

#include <optional>

#include <span>

#include <glm/glm.hpp>

class Main;
class Racer;

// The per-step checks of the racers that are not out: keeping them apart, the fall line,
// checkpoints and the finish.
class RacerChecks {
public:
    static constexpr float SEPARATE_DIST = 0.85f;
    static constexpr float SEPARATE_HEIGHT = 1.2f;
    static constexpr float SEPARATE_GAIN = 10.0f;
    static constexpr double RESPAWN_VOICE = 0.4;
    // How far above a respawn point the floor ray starts.
    static constexpr float FLOOR_PROBE_UP = 2.0f;
    // A spread point counts only over floor this close to the floor under the spawn itself, so
    // wall tops and lower ledges are not taken for the walkway.
    static constexpr float FLOOR_STEP = 0.35f;

    explicit RacerChecks(Main& main) : _main(main) {}

    static void separate(std::span<Racer* const> racers);
    void check(Racer& r);
    // A respawn point near the checkpoint's spawn: the random spread, narrowed to the floor
    // that is there so a respawn never drops the racer back into the void.
    [[nodiscard]] glm::vec3 respawn_point(glm::vec3 spawn, glm::vec2 offset) const;

private:
    void _respawn(Racer& r);
    void _checkpoint(Racer& r);
    void _finish(Racer& r);
    [[nodiscard]] std::optional<float> _floor_under(glm::vec3 p) const;

    Main& _main;
};
