#pragma once

#include "engine/core/node_ref.h"
#include "round/brains/brain.h"

class FallingTile;
class LevelFinal;
class Main;
class Racer;

// The final bot: hops from tile to neighbouring tile before its own falls, prefers the middle and
// free tiles, and jumps the gaps it runs at.
class FinalBrain final : public Brain {
public:
    static constexpr double JUMP_CD = 0.4;

    FinalBrain(Main& main, double skill);

    Main& main;
    double skill;
    NodeRef<FallingTile> target;
    double _leave_at;
    double _jump_cd = 0.0;

    void update(Racer& racer, double delta) override;

    // Chooses the tile to head for among the solid tiles of the racer's floor.
    void _pick(const Racer& racer, const FallingTile* current);

private:
    [[nodiscard]] LevelFinal* _level() const;
    [[nodiscard]] bool _holds(const FallingTile& t) const;
    void _gap_jump(Racer& racer);
};
