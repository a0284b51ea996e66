#pragma once

// One bubble-battle round in a chosen world on the virtual clock, with the events the host sent
// and helpers that hold racers where a test puts them. Header-only, since the test binary takes
// only *_test.cpp files.
#include <cstdint>
#include <vector>

#include "levels/courses/world_round.h"
#include "levels/party/bule/level_bule.h"
#include "round/racer/racer.h"

namespace bule_test {

using world_round::Role;

struct Bule {
    explicit Bule(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : round(LevelBule::ID, [] { return make_level_bule(); }, w, seed, role) {
        level = dynamic_cast<LevelBule*>(round.h.main->level());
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
            hold(r, {-1.4f + 0.4f * static_cast<float>(i), 0.5f, 4.2f}, true);
        }
    }
    static void hold(Racer& r, glm::vec3 at, bool floor) {
        r.set_global_position(at);
        r.velocity = glm::vec3(0.0f);
        r.set_mirrored_floor(floor);
    }
    world_round::Round round;
    LevelBule* level = nullptr;
    std::vector<Value::Array> events;
};

}  // namespace bule_test
