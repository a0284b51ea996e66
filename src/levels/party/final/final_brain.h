#pragma once

#include "engine/core/node_ref.h"
#include "levels/party/arena_bot/arena_walk.h"
#include "round/brains/brain.h"

class FallingTile;
class FinalArena;
class Main;
class Racer;

// The final bot: hops from tile to neighbouring tile before its own falls, prefers the middle and
// free tiles, and jumps the gaps it runs at.
class FinalBrain final : public Brain, public ArenaWalk {
public:
    static constexpr double JUMP_CD = 0.4;

    FinalBrain(Main& main, const FinalArena& arena, double skill);

    Main& main;
    const FinalArena& arena;
    double skill;
    NodeRef<FallingTile> target;
    double _leave_at;

    void update(Racer& racer, double delta) override;

    // Chooses the tile to head for among the solid tiles of the racer's floor.
    void _pick(const Racer& racer, const FallingTile* current);

private:
    [[nodiscard]] bool _holds(const FallingTile& t) const;
    void _gap_jump(Racer& racer);
};
