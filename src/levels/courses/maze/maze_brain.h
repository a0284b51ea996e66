#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "levels/course_bot/bot_brain.h"
#include "levels/courses/maze/hedge_maze_gen.h"

class LevelMaze;

// The course bot of the hedge mazes. It follows its route and hops over every bar it runs at;
// when a bar knocks it (or a bump pushes it) into a cell from which the waypoint it heads for
// lies behind a hedge, it finds its way back cell by cell through the gaps instead of pressing
// into the hedge.
class MazeBrain final : public BotBrain {
public:
    using Cell = HedgeMazeGen::Cell;

    static constexpr float OFF_CENTRE = 0.9f;
    static constexpr float NUDGE = 0.1f;
    // The hop over a bar: taken this far before its hub, running at least this fast toward it.
    static constexpr float HOP_AT = 2.2f;
    static constexpr float HOP_NEAR = 1.8f;
    static constexpr float HOP_FAR = 2.6f;
    static constexpr float HOP_AIM = 0.85f;
    static constexpr float HOP_SPEED = 3.0f;

    MazeBrain(Main& main, const LevelMaze& level, double skill);

    void update(Racer& racer, double delta) override;

    // Where to steer from `pos` while heading for `aim` (the next waypoint after it, `then`,
    // tells on which side of a gap a waypoint between two cells lies): nothing when the aim is
    // in the racer's cell or in an open neighbour of it, or outside the mazes; otherwise a
    // point in the racer's cell or in the next cell on the way round the hedges.
    [[nodiscard]] std::optional<glm::vec3> detour(glm::vec3 pos, glm::vec3 aim, glm::vec3 then) const;

    // The shortest way through open gaps from `from` to `to` in one maze, both ends included,
    // passing no hole; empty when there is none.
    [[nodiscard]] static std::vector<Cell> way(const HedgeMazeGen& maze, Cell from, Cell to);

private:
    void _bar_hop(Racer& racer) const;
    // The maze that `pos` is inside, with the z of its entry edge.
    [[nodiscard]] int _maze_at(glm::vec3 pos) const;
    [[nodiscard]] Cell _cell(int maze, glm::vec3 p) const;
    [[nodiscard]] glm::vec3 _centre(int maze, Cell c) const;

    // Both mazes' tables as built, copied, so the bot holds no pointer into the level.
    std::array<HedgeMazeGen, 2> _mazes{};
    std::array<float, 2> _entry_z{};
};
