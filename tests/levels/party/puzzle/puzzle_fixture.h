#pragma once

// One picture-puzzle round (see TeamRound) with racers parked off the boards.
#include "levels/party/puzzle/level_puzzle.h"
#include "levels/party/team_shared/team_round.h"

namespace puzzle_test {

using world_round::Role;

struct Puzzle : team_test::TeamRound<LevelPuzzle> {
    explicit Puzzle(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : TeamRound([] { return make_level_puzzle(); }, w, seed, role) {}
    // Every racer taken out of its own motion and parked off the boards.
    void park_all() {
        for (size_t i = 0; i < main().racers().size(); ++i) {
            Racer& r = racer(i);
            r.set_physics_processing(false);
            hold(r, {-1.4f + 0.4f * static_cast<float>(i), 0.5f, 9.5f}, true);
        }
    }
    // Board t set to the picture but for its first tile, which is one step short.
    void all_but_one(int t) {
        LevelPuzzle& l = *level;
        l.boards[static_cast<size_t>(t)] = l.target;
        l.boards[static_cast<size_t>(t)][0] = (l.target[0] + 2) % 3;
    }
};

}  // namespace puzzle_test
