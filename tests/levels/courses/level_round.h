#pragma once

// A round of one level in a chosen world, with the level at hand and, where a test asks, the
// events its host sent kept instead of sent. Header-only, since the test binary takes only
// *_test.cpp files.
#include <cstdint>
#include <vector>

#include "engine/core/value.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace world_round {

template <class L>
struct LevelRound {
    LevelRound(LevelRegistry::Factory make, int w, uint32_t seed, Role role = Role::HOST, bool keep_events = false)
        : round(L::ID, std::move(make), w, seed, role) {
        level = dynamic_cast<L*>(round.h.main->level());
        if (!keep_events) return;
        auto ctx = level->context();
        ctx.send_event = [this](const Value& v) { events.push_back(*v.as_array()); };
        level->set_context(ctx);
    }
    Main& main() { return *round.h.main; }
    Racer& racer(size_t i) { return *main().racers()[i]; }

    Round round;
    L* level = nullptr;
    std::vector<Value::Array> events;  // with `keep_events`
};

}  // namespace world_round
