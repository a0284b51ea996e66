#pragma once

// One slime-tag round on the virtual clock in a chosen world with a chosen field: its sounds,
// toasts and the level events the host sent. Header-only, since the test binary takes only
// *_test.cpp files.
#include <cstdint>
#include <memory>
#include <vector>

#include "levels/courses/world_round.h"
#include "levels/party/tag/level_tag.h"
#include "round/racer/racer.h"

namespace tag_test {

using world_round::Role;

struct Field {
    int world = 0;
    uint32_t seed = 5;
    int racers = 8;
    int q = 0;
    Role role = Role::HOST;
};

struct TagRound : world_round::Round {
    explicit TagRound(const Field& f)
        : Round(LevelTag::ID, [] { return make_level_tag(); },
                {.world = f.world, .seed = f.seed, .role = f.role, .own_seat = 3, .q = f.q, .racers = f.racers}) {
        LevelContext ctx = level().context();
        ctx.send_event = [this](const Value& v) { events.push_back(*v.as_array()); };
        level().set_context(ctx);
    }

    LevelTag& level() { return *static_cast<LevelTag*>(h.main->level()); }
    Racer& racer(size_t i) { return *h.main->racers()[i]; }
    // Steps until the round clock reaches `t`.
    void run_to(double t) {
        run_until([&] { return main().race_time() >= t - 1e-9; }, static_cast<int>((t + 4.0) * 60.0) + 60);
    }
    // Every racer stands where the test puts it: their own steps are off.
    void freeze() {
        for (Racer* r : h.main->racers()) r->set_physics_processing(false);
    }
    int slime_events() const {
        int n = 0;
        for (const Value::Array& e : events) n += !e.empty() && e[0].as_text() && *e[0].as_text() == "slime";
        return n;
    }

    std::vector<Value::Array> events;
};

}  // namespace tag_test
