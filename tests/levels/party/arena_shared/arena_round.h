#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "round/racer/racer.h"
#include "round/racer_test_fixture.h"
#include "round/round_harness.h"
#include "round/services/score_listeners.h"
#include "round/services/session.h"

// Arena rounds for the level tests: a network host whose level events are kept, a client that
// builds the same level, and bots alone on the virtual clock. Header-only for the test binary.
namespace arena_test {

// A session that is a host or a client and keeps every level event the host sent.
class EventLog final : public Session {
public:
    explicit EventLog(bool p_host) : host(p_host) {}
    bool active() const override { return true; }
    bool is_host() const override { return host; }
    bool is_client() const override { return !host; }
    int my_id() const override { return host ? 1 : 2; }
    bool is_dedicated() const override { return dedicated; }
    std::vector<int> seated_players() const override { return {}; }
    const PeerProfile* peer_profile(int) const override { return nullptr; }
    void set_accepting(bool) override {}
    void send_round(const Value&) override {}
    void send_event(const Value& args) override {
        if (const Value::Array* a = args.as_array()) events.push_back(*a);
    }
    void send_results(const Value&) override {}
    void back_to_lobby() override {}
    void close() override {}
    void post_score(std::string_view, double) override { _listeners.emit(ScoreReply{}); }
    int connect_score_posted(ScoreListener listener) override { return _listeners.connect(std::move(listener)); }
    void disconnect_score_posted(int handle) override { _listeners.disconnect(handle); }

    bool host;
    bool dedicated = false;  // a room server: levels build no decor
    std::vector<Value::Array> events;

private:
    ScoreListeners _listeners;
};

// One round of a registered level. `role`: offline, host or client.
struct ArenaRound {
    enum class Role { OFFLINE, HOST, CLIENT };

    ArenaRound(std::string_view id, LevelRegistry::Factory make, uint32_t seed, Role role = Role::HOST,
               bool dedicated = false)
        : log(role != Role::CLIENT) {
        log.dedicated = dedicated;
        h.levels.add(id, std::move(make));
        h.plan.level = std::string(id);
        h.plan.seed = seed;
        h.clock = VirtualClock(seed);
        if (role != Role::OFFLINE) h.net = &log;
        RoundServices s = h.services();
        s.sound = &sound;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }

    Main& main() { return *h.main; }
    LevelBase& level() { return *h.main->level(); }
    template <typename L>
    L& as() {
        return *static_cast<L*>(h.main->level());
    }
    // One physics step and one frame, as the game loop runs them: the falling objects land and
    // the freed nodes go in the frame.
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
    bool run_to_end(int max_steps) {
        return run_until([this] { return h.main->state() == Main::State::RESULTS; }, max_steps);
    }
    void run_to_running() {
        run_until([this] { return h.main->running(); }, 60 * 5);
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
    round_test::RoundHarness h;
};

// A room server builds the level without decor; its shared generator and its synchronised nodes
// must still match a peer that draws everything. Gtest checks, for the level tests.
inline void expect_bare_build_in_step(std::string_view id, const LevelRegistry::Factory& make, uint32_t seed) {
    ArenaRound full(id, make, seed);
    ArenaRound bare(id, make, seed, ArenaRound::Role::HOST, true);
    ASSERT_GT(full.level().child_count(), bare.level().child_count());
    EXPECT_EQ(full.level().net_state(), bare.level().net_state());
    ASSERT_EQ(full.level().net_node_count(), bare.level().net_node_count());
    for (size_t i = 0; i < full.level().net_node_count(); ++i) {
        const auto* a = dynamic_cast<const Node3D*>(full.level().net_node(i));
        const auto* b = dynamic_cast<const Node3D*>(bare.level().net_node(i));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->global_position(), b->global_position());
    }
    EXPECT_EQ(full.h.tree.rng().randf(), bare.h.tree.rng().randf());
}

}  // namespace arena_test
