#pragma once

#include <cstdint>
#include <string_view>

class LevelBase;
class Random;
struct LevelContext;

// What a level built in one of ten worlds shares: the world the round chose, the world's own
// generator, and the row applied with the world's environment and the world's name before the
// goal.
class LevelWorld {
public:
    LevelWorld() = delete;

    // The round's pick (asked once) or the context's world.
    [[nodiscard]] static int choose(const LevelContext& ctx);
    // Seeds `rng` with `base + step * world`, the same layout on every peer.
    static void seed(Random& rng, int v, uint64_t base, uint64_t step);
    // The level's row, then the world's sky, light, dust and walls; the goal starts with the
    // world's name.
    static void apply(LevelBase& level, std::string_view id, int v);
};
