#pragma once

// One arena round on the virtual clock: the level under its id in a world (0 unless asked), eight
// bots, a sound log, the show's qualifying places, and the network role the test asks for; a host
// keeps every level event it sent, a client builds the same level. Header-only, since the test
// binary takes only *_test.cpp files.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "levels/courses/world_round.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/racer_test_fixture.h"
#include "round/round_harness.h"
#include "round/services/session.h"

namespace arena_test {

enum class Role { OFFLINE, HOST, CLIENT };

// A session that is a host or a client and keeps every level event the host sent.
class EventLog final : public Session {
public:
    explicit EventLog(bool p_host) : host(p_host) {}
    bool active() const override { return true; }
    bool is_host() const override { return host; }
    bool is_client() const override { return !host; }
    int my_id() const override { return host ? 1 : 2; }
    bool is_dedicated() const override { return dedicated; }
    void send_event(const Value& args) override {
        if (const Value::Array* a = args.as_array()) events.push_back(*a);
    }

    bool host;
    bool dedicated = false;  // a room server: levels build no decor
    std::vector<Value::Array> events;
};

// The world an arena round is in and the show's qualifying places.
struct ArenaShow {
    int world = 0;
    int q = 0;
};

struct ArenaRound {
    using Role = arena_test::Role;
    using Factory = LevelRegistry::Factory;

    using Show = ArenaShow;

    ArenaRound(std::string_view id, Factory make, uint32_t seed, Role role = Role::HOST, bool dedicated = false,
               Show show = {})
        : log(role != Role::CLIENT), plan(h.plan, show.world) {
        log.dedicated = dedicated;
        h.levels.add(id, std::move(make));
        h.plan.level = std::string(id);
        h.plan.seed = seed;
        h.plan.q = show.q;
        // The reseeds "from the clock" after the build come from the same seed.
        h.clock = VirtualClock(seed);
        if (role != Role::OFFLINE) h.net = &log;
        RoundServices s = h.services();
        s.plan = &plan;
        s.sound = &sound;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }

    Main& main() { return *h.main; }
    template <class L = LevelBase>
    L& level() {
        return *static_cast<L*>(h.main->level());
    }
    template <class L>
    L& as() { return level<L>(); }
    // One physics step and one frame, as the game loop runs them.
    void step() { h.frame_step(); }
    bool run_until(const std::function<bool()>& done, int max_steps) { return h.frames_until(done, max_steps); }
    bool run_to_end(int max_steps) {
        return run_until([this] { return h.main->state() == Main::State::RESULTS; }, max_steps);
    }
    void run_to_running() { run_until([this] { return h.main->running(); }, 60 * 5); }
    // Physics steps only, until the round runs.
    bool to_running(int max_steps = 60 * 10) {
        return h.run_until([this] { return h.main->state() == Main::State::RUNNING; }, max_steps);
    }
    // Steps the round for `seconds`.
    void run_for(double seconds) {
        const int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) step();
    }

    // The sounds played through the round's sink, by name.
    int plays(std::string_view name) const {
        int n = 0;
        for (const auto& p : sound.plays) n += p.name == name ? 1 : 0;
        return n;
    }

    EventLog log;
    racer_test::RecordingSink sound;
    world_round::WorldPlan plan;  // the harness plan in the round's world
    round_test::RoundHarness h;   // last: the round goes before the services it uses
};

// Eight bots play a round to the results on each seed, with its frames; `check` then looks at
// what is the level's own. The end rule itself is checked for every level by the level suite.
inline void after_bot_rounds(std::string_view id, const LevelRegistry::Factory& make,
                             std::initializer_list<uint32_t> seeds, int max_steps,
                             const std::function<void(ArenaRound&)>& check) {
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        ArenaRound a(id, make, seed);
        ASSERT_TRUE(a.run_to_end(max_steps));
        check(a);
    }
}

// How many of the level events sent so far have the tag.
inline int events_tagged(const ArenaRound& a, std::string_view tag) {
    int n = 0;
    for (const Value::Array& e : a.log.events) n += !e.empty() && e[0].as_text() && *e[0].as_text() == tag ? 1 : 0;
    return n;
}

}  // namespace arena_test
