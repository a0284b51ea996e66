#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "round/controller/round_seams.h"
#include "round/round_harness.h"
#include "round/services/sound_sink.h"

// A whole round of one course level in a chosen world, on the virtual clock, with its sounds and
// toasts written down. Header-only, since the test binary takes only *_test.cpp files.
namespace world_round {

// The harness plan with the world of the test.
class WorldPlan final : public RoundPlan {
public:
    WorldPlan(round_test::FakePlan& base, int w) : _b(base), _w(w) {}
    bool autotest() const override { return _b.autotest(); }
    std::span<const RosterEntry> roster() const override { return _b.roster(); }
    std::span<const int> alive() const override { return _b.alive(); }
    void new_roster() override { _b.new_roster(); }
    std::string_view level_id() const override { return _b.level_id(); }
    int world() const override { return _w; }
    uint32_t level_seed() const override { return _b.level_seed(); }
    int qualify_count() const override { return _b.qualify_count(); }
    std::string display_name(const RosterEntry& e) const override { return _b.display_name(e); }
    double skill_bonus() const override { return _b.skill_bonus(); }
    bool is_cup() const override { return _b.is_cup(); }
    bool party() const override { return _b.party(); }
    int64_t round_no() const override { return _b.round_no(); }
    std::string round_label() const override { return _b.round_label(); }
    void to_menu() override { _b.to_menu(); }

private:
    round_test::FakePlan& _b;
    int _w;
};

struct Played {
    std::string name;
    float db = 0.0f;
    float pitch = 1.0f;
};

class Sounds final : public SoundSink {
public:
    void play(std::string_view name, float db, float pitch) override { played.push_back({std::string(name), db, pitch}); }
    void voice(int, std::string_view, float, float, bool) override {}
    [[nodiscard]] int count(std::string_view name) const {
        int n = 0;
        for (const Played& p : played) n += p.name == name ? 1 : 0;
        return n;
    }
    std::vector<Played> played;
};

class Texts final : public RoundHud {
public:
    void setup(Main&) override {}
    void update(Main&, double) override {}
    void toast(std::string_view text) override { toasts.emplace_back(text); }
    void center_text(std::string_view, double) override {}
    std::vector<std::string> toasts;
};

enum class Role { OFFLINE, HOST, CLIENT };

// What a round is played with: its world and seed, this peer's role (on a client, seat
// `own_seat` is its racer), the show's qualifying places and how many racers stand.
struct Field {
    int world = 0;
    uint32_t seed = 5;
    Role role = Role::HOST;
    int own_seat = 3;
    int q = 0;
    int racers = 8;
};

// `make` builds the level under test; the round starts at once.
struct Round {
    Round(std::string_view id, LevelRegistry::Factory make, int w, uint32_t seed, Role role = Role::HOST, int own_seat = 3)
        : Round(id, std::move(make), Field{.world = w, .seed = seed, .role = role, .own_seat = own_seat}) {}
    Round(std::string_view id, LevelRegistry::Factory make, const Field& f) : plan(h.plan, f.world) {
        h.levels.add(std::string(id), std::move(make));
        h.plan.level = std::string(id);
        h.plan.seed = f.seed;
        h.plan.q = f.q;
        h.plan.alive_list.resize(static_cast<size_t>(f.racers));
        h.clock = VirtualClock(f.seed);
        if (f.role == Role::HOST) h.session.play_host();
        if (f.role == Role::CLIENT) {
            h.session.play_client(10 + f.own_seat);
            h.plan.seats[static_cast<size_t>(f.own_seat)].peer = 10 + f.own_seat;
        }
        RoundServices s = h.services();
        s.plan = &plan;
        s.sound = &sounds;
        s.hud = &texts;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }

    Main& main() { return *h.main; }
    // Physics steps with a frame after each, as the game loop runs them.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) h.frame_step();
    }
    bool run_until(const std::function<bool()>& done, int max_steps) { return h.frames_until(done, max_steps); }

    // Before the harness, so the round goes first.
    Sounds sounds;
    Texts texts;
    WorldPlan plan;
    round_test::RoundHarness h;
};

}  // namespace world_round
