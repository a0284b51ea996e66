#pragma once

// One round of a team game in a chosen world on the virtual clock, with the events the host
// sent and a way to hold racers where a test puts them; each game's fixture adds its own
// parking. Header-only, since the test binary takes only *_test.cpp files.
#include <cstdint>
#include <vector>

#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace team_test {

using world_round::Role;

template <class L>
struct TeamRound {
    TeamRound(LevelRegistry::Factory make, int w, uint32_t seed, Role role)
        : round(L::ID, std::move(make), w, seed, role) {
        level = dynamic_cast<L*>(round.h.main->level());
        auto ctx = level->context();
        ctx.send_event = [this](const Value& v) { events.push_back(*v.as_array()); };
        level->set_context(ctx);
    }
    Main& main() { return *round.h.main; }
    Racer& racer(size_t i) { return *main().racers()[i]; }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            round.h.step();
            round.h.tree.frame_update(round_test::RoundHarness::STEP);
            round.h.tree.end_frame();
        }
    }
    bool to_running() {
        for (int i = 0; i < 60 * 5 && !main().running(); ++i) step();
        return main().running();
    }
    static void hold(Racer& r, glm::vec3 at, bool floor) {
        r.set_global_position(at);
        r.velocity = glm::vec3(0.0f);
        r.set_mirrored_floor(floor);
    }

    world_round::Round round;
    L* level = nullptr;
    std::vector<Value::Array> events;
};

}  // namespace team_test
