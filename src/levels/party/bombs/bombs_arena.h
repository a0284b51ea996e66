#pragma once

#include <span>

#include "engine/core/node_ref.h"

class Bomb;

// What the bomb rain tells its bot: the island's size and the bombs on their way down.
class BombsArena {
public:
    virtual ~BombsArena() = default;
    [[nodiscard]] virtual float island_radius() const = 0;
    [[nodiscard]] virtual std::span<const NodeRef<Bomb>> falling_bombs() const = 0;
};
