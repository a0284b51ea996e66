#pragma once

// One bubble-battle round (see TeamRound) with racers parked off the stacks.
#include "levels/party/bule/level_bule.h"
#include "levels/party/team_shared/team_round.h"

namespace bule_test {

using world_round::Role;

struct Bule : team_test::TeamRound<LevelBule> {
    explicit Bule(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : TeamRound([] { return make_level_bule(); }, w, seed, role) {}
    // Every racer taken out of its own motion and parked off the boards.
    void park_all() {
        for (size_t i = 0; i < main().racers().size(); ++i) {
            Racer& r = racer(i);
            r.set_physics_processing(false);
            hold(r, {-1.4f + 0.4f * static_cast<float>(i), 0.5f, 4.2f}, true);
        }
    }
};

}  // namespace bule_test
