#pragma once

// One round of a team game in a chosen world on the virtual clock, with the events the host
// sent and a way to hold racers where a test puts them; each game's fixture adds its own
// parking. Header-only, since the test binary takes only *_test.cpp files.
#include <cstdint>
#include <vector>

#include "levels/courses/level_round.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace team_test {

using world_round::Role;

template <class L>
struct TeamRound : world_round::LevelRound<L> {
    using Base = world_round::LevelRound<L>;
    TeamRound(LevelRegistry::Factory make, int w, uint32_t seed, Role role)
        : Base(std::move(make), w, seed, role, true) {}
    using Base::main;
    void step(int n = 1) { this->round.step(n); }
    bool to_running() {
        for (int i = 0; i < 60 * 5 && !main().running(); ++i) step();
        return main().running();
    }
    static void hold(Racer& r, glm::vec3 at, bool floor) {
        r.set_global_position(at);
        r.velocity = glm::vec3(0.0f);
        r.set_mirrored_floor(floor);
    }
};

}  // namespace team_test
