#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "bubble/hex_grid.h"

class Board;

// The whole path of a shot, worked out at launch.
struct ShotTrace {
    std::vector<glm::vec3> points;  // the cannon, each bounce, the end point
    std::optional<Cell> cell;       // where it settles; none for a crystal at the ceiling
    std::vector<Cell> hits;         // a piercing shot's balls passed through, in order of touch
};

// The path search of shots: small steps from the cannon, mirrored at the walls, stopped by the
// ceiling or the first ball within touching distance; pure, it changes nothing.
class ShotTracer {
public:
    static ShotTrace trace(const Board& board, float aim, bool pierce = false);
    // The cell where a shot stopped at `p` settles; `hit` is the ball it touched (none at the
    // ceiling). Always an empty valid cell.
    static Cell snap(const Board& board, glm::vec3 p, std::optional<Cell> hit);

private:
    static std::optional<Cell> _nearest_free(const Board& board, glm::vec3 p);
};
