#pragma once

// One arena round in a chosen world on the virtual clock, with the show's qualifying places:
// eight bots, a sound log and the events a host sent. Header-only, since the test binary takes
// only *_test.cpp files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "levels/courses/world_round.h"
#include "round/racer_test_fixture.h"
#include "round/round_harness.h"

namespace arena_test {

struct WorldArena {
    WorldArena(std::string_view id, LevelRegistry::Factory make, int w, uint32_t seed, int q = 3)
        : plan(h.plan, w) {
        h.levels.add(std::string(id), std::move(make));
        h.plan.level = std::string(id);
        h.plan.seed = seed;
        h.plan.q = q;
        h.clock = VirtualClock(seed);
        h.session.play_host();
        RoundServices s = h.services();
        s.plan = &plan;
        s.sound = &sound;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }

    Main& main() { return *h.main; }
    template <class L>
    L& level() {
        return *static_cast<L*>(h.main->level());
    }
    // One physics step and one frame, as the game loop runs them.
    void step() {
        h.step();
        h.tree.frame_update(round_test::RoundHarness::STEP);
        h.tree.end_frame();
    }
    bool run_to_end(int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            if (h.main->state() == Main::State::RESULTS) return true;
            step();
        }
        return h.main->state() == Main::State::RESULTS;
    }

    // Before the harness, so the round goes first.
    racer_test::RecordingSink sound;
    world_round::WorldPlan plan;
    round_test::RoundHarness h;
};

}  // namespace arena_test
