#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

class Racer;

// What the picture puzzle tells its bot: the boards, the picture, the tiles and the teams.
class PuzzleArena {
public:
    virtual ~PuzzleArena() = default;
    [[nodiscard]] virtual int board_size() const = 0;
    [[nodiscard]] virtual float tile_pitch() const = 0;
    [[nodiscard]] virtual int picture(int i) const = 0;
    [[nodiscard]] virtual int board(int t, int i) const = 0;
    // -1 until a team completes its picture.
    [[nodiscard]] virtual int won_by() const = 0;
    [[nodiscard]] virtual glm::vec3 tile_centre(int t, int i) const = 0;
    // [board, tile] under the position, or none.
    [[nodiscard]] virtual std::optional<std::array<int, 2>> tile_under(glm::vec3 p) const = 0;
    [[nodiscard]] virtual int team_of_racer(const Racer& r) const = 0;
};
