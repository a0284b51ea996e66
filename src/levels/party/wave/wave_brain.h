#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/arena_bot/arena_walk.h"
#include "round/brains/brain.h"

class BlockWave;
class Main;
class WaveArena;

// The block waves' bot: wanders round home points; for the coming wave it decides once whether
// it plans for it, then steps into a safe lane before a high block and jumps a low one.
class WaveBrain final : public Brain, public ArenaWalk {
public:
    static constexpr std::string_view KIND = "wave";
    static constexpr double SEEN_AFTER = -0.25;
    static constexpr double NEAR_WAVE = 2.2;
    static constexpr double JUMP_WITHIN = 0.1;
    static constexpr double JUMP_CD = 0.6;

    WaveBrain(Main& p_main, const WaveArena& p_arena, double p_skill) : main(p_main), arena(p_arena), skill(p_skill) {}

    Main& main;
    const WaveArena& arena;
    double skill = 0.8;
    // One decision per wave, kept while the wave exists.
    std::vector<std::pair<NodeRef<BlockWave>, bool>> _plan;

    [[nodiscard]] std::string_view kind() const override { return KIND; }
    void update(Racer& r, double delta) override;

private:
    [[nodiscard]] BlockWave* _coming(const Racer& r, double& time) const;
    [[nodiscard]] bool _plans(BlockWave& wave);
};
