#pragma once

#include <span>

#include "engine/core/node_ref.h"

class BlockWave;

// What the block waves tell their bot: the waves crossing the arena.
class WaveArena {
public:
    virtual ~WaveArena() = default;
    [[nodiscard]] virtual std::span<const NodeRef<BlockWave>> crossing_waves() const = 0;
};
