#pragma once

// One picture-puzzle round in a chosen world on the virtual clock, with the events the host sent
// and helpers that hold racers where a test puts them. Header-only, since the test binary takes
// only *_test.cpp files.
#include <cstdint>
#include <vector>

#include "levels/courses/world_round.h"
#include "levels/party/puzzle/level_puzzle.h"
#include "round/racer/racer.h"

namespace puzzle_test {

using world_round::Role;

struct Puzzle {
    explicit Puzzle(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : round(LevelPuzzle::ID, [] { return make_level_puzzle(); }, w, seed, role) {
        level = dynamic_cast<LevelPuzzle*>(round.h.main->level());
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
    // Every racer taken out of its own motion and parked off the boards.
    void park_all() {
        for (size_t i = 0; i < main().racers().size(); ++i) {
            Racer& r = racer(i);
            r.set_physics_processing(false);
            hold(r, {-1.4f + 0.4f * static_cast<float>(i), 0.5f, 9.5f}, true);
        }
    }
    static void hold(Racer& r, glm::vec3 at, bool floor) {
        r.set_global_position(at);
        r.velocity = glm::vec3(0.0f);
        r.set_mirrored_floor(floor);
    }
    // Board t set to the picture but for its first tile, which is one step short.
    void all_but_one(int t) {
        LevelPuzzle& l = *level;
        l.boards[static_cast<size_t>(t)] = l.target;
        l.boards[static_cast<size_t>(t)][0] = (l.target[0] + 2) % 3;
    }

    world_round::Round round;
    LevelPuzzle* level = nullptr;
    std::vector<Value::Array> events;
};

}  // namespace puzzle_test
