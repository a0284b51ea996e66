#pragma once

#include <span>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"

class FallingTile;

// What the jelly final tells its bot: the tiles of a floor and the one under a racer.
class FinalArena {
public:
    virtual ~FinalArena() = default;
    // The distance between neighbouring tile centres.
    [[nodiscard]] virtual float tile_step() const = 0;
    // Every tile of the floor `pos` is on, standing or not.
    [[nodiscard]] virtual std::span<const NodeRef<FallingTile>> floor_of(glm::vec3 pos) const = 0;
    // The solid or shaking tile of pos's floor within reach of pos; null for none.
    [[nodiscard]] virtual FallingTile* tile_at(glm::vec3 pos) const = 0;
};
