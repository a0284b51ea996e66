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

struct TagRound {
    explicit TagRound(const Field& f) : plan(h.plan, f.world) {
        h.levels.add(std::string(LevelTag::ID), [] { return make_level_tag(); });
        h.plan.level = std::string(LevelTag::ID);
        h.plan.seed = f.seed;
        h.plan.q = f.q;
        h.plan.alive_list.resize(static_cast<size_t>(f.racers));
        h.clock = VirtualClock(f.seed);
        if (f.role == Role::HOST) h.session.play_host();
        if (f.role == Role::CLIENT) {
            h.session.play_client(13);
            h.plan.seats[3].peer = 13;
        }
        RoundServices s = h.services();
        s.plan = &plan;
        s.sound = &sounds;
        s.hud = &texts;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
        LevelContext ctx = level().context();
        ctx.send_event = [this](const Value& v) { events.push_back(*v.as_array()); };
        level().set_context(ctx);
    }

    Main& main() { return *h.main; }
    LevelTag& level() { return *static_cast<LevelTag*>(h.main->level()); }
    Racer& racer(size_t i) { return *h.main->racers()[i]; }
    void step() {
        h.step();
        h.tree.frame_update(round_test::RoundHarness::STEP);
        h.tree.end_frame();
    }
    bool run_until(const std::function<bool()>& done, int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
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

    world_round::Sounds sounds;
    world_round::Texts texts;
    world_round::WorldPlan plan;
    round_test::RoundHarness h;
    std::vector<Value::Array> events;
};

}  // namespace tag_test
