#pragma once

// One treasure-hunt round (see TeamRound) with racers parked clear of the chests.
#include <cmath>

#include "levels/party/team_shared/team_round.h"
#include "levels/party/treasure/level_treasure.h"

namespace treasure_test {

using world_round::Role;

struct Treasure : team_test::TeamRound<LevelTreasure> {
    explicit Treasure(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : TeamRound([] { return make_level_treasure(); }, w, seed, role) {}
    // Every racer out of its own motion, in a row near the island's far edge, clear of chests.
    void park_all() {
        for (size_t i = 0; i < main().racers().size(); ++i) {
            Racer& r = racer(i);
            r.set_physics_processing(false);
            hold(r, {-7.0f + 2.0f * static_cast<float>(i), 0.5f, level->HZ - 0.5f});
        }
        for (LevelTreasure::Chest& c : level->chests) {
            if (Node3D* n = c.node.get(); n && std::abs(n->global_position().z) > level->HZ - 2.0f) {
                n->set_global_position({n->global_position().x, 0.0f, 0.0f});
            }
        }
    }
    // Held on the floor, and a stun a knock left is gone too.
    static void hold(Racer& r, glm::vec3 at) {
        TeamRound::hold(r, at, true);
        r.stun = 0.0f;
    }
    glm::vec3 chest(size_t i) const { return level->chest_pos(i); }
};

}  // namespace treasure_test
