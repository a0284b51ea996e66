#pragma once

// One treasure-hunt round in a chosen world on the virtual clock, with the events the host sent
// and helpers that hold racers where a test puts them. Header-only, since the test binary takes
// only *_test.cpp files.
#include <cstdint>
#include <vector>

#include "levels/courses/world_round.h"
#include "levels/party/treasure/level_treasure.h"
#include "round/racer/racer.h"

namespace treasure_test {

using world_round::Role;

struct Treasure {
    explicit Treasure(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : round(LevelTreasure::ID, [] { return make_level_treasure(); }, w, seed, role) {
        level = dynamic_cast<LevelTreasure*>(round.h.main->level());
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
    static void hold(Racer& r, glm::vec3 at) {
        r.set_global_position(at);
        r.velocity = glm::vec3(0.0f);
        r.stun = 0.0f;
        r.set_mirrored_floor(true);
    }
    glm::vec3 chest(size_t i) const { return level->chest_pos(i); }

    world_round::Round round;
    LevelTreasure* level = nullptr;
    std::vector<Value::Array> events;
};

}  // namespace treasure_test
