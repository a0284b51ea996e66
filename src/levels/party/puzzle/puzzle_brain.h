#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "round/brains/brain.h"

class Main;
class PuzzleArena;
class Racer;

// The picture puzzle's bot: picks a tile of its own board that does not match yet, steps on and
// off it until it does, and now and then runs over to the rival's board to spoil a matching tile.
class PuzzleBrain final : public Brain {
public:
    static constexpr std::string_view KIND = "puzzle";
    static constexpr float ARRIVE = 0.15f;
    static constexpr float EXIT_REACH = 0.9f;
    static constexpr float CROWD_COST = 8.0f;

    PuzzleBrain(Main& main, PuzzleArena& arena, double skill) : main(main), arena(arena), skill(skill) {}

    Main& main;
    PuzzleArena& arena;
    double skill = 0.8;
    int tile = -1;
    int board = 0;
    int phase = 0;
    glm::vec3 exit_dir{1.0f, 0.0f, 0.0f};
    double prank_t = 0.0;

    void update(Racer& racer, double delta) override;
    void reset_waypoint(Racer& /*racer*/) override { tile = -1; }
    [[nodiscard]] std::string_view kind() const override { return KIND; }

    [[nodiscard]] static PuzzleBrain* of(const Racer& r);

private:
    void _choose(Racer& racer);
    [[nodiscard]] int _aiming(const Racer& self, int t, int i) const;
    [[nodiscard]] bool _on_target(const Racer& racer) const;
    void _steer(Racer& racer, glm::vec3 goal) const;
    [[nodiscard]] double _draw() const;
};
