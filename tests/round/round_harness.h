#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "round/controller/round_controller.h"
#include "round/fake_session.h"
#include "round/level/level_registry.h"
#include "round/show/roster_entry.h"
#include "round/show/round_plan.h"
#include "round/test_level.h"

namespace round_test {

// A plan of eight seats without a show.
class FakePlan final : public RoundPlan {
public:
    FakePlan() {
        for (int i = 0; i < 8; ++i) {
            RosterEntry e;
            e.name = "BOT" + std::to_string(i);
            e.color = i;
            e.skill = 0.5;
            seats.push_back(e);
            alive_list.push_back(i);
        }
    }
    bool autotest() const override { return autotest_on; }
    std::span<const RosterEntry> roster() const override { return seats; }
    std::span<const int> alive() const override { return alive_list; }
    void new_roster() override { ++new_rosters; }
    std::string_view level_id() const override { return level; }
    int world() const override { return 0; }
    uint32_t level_seed() const override { return seed; }
    int qualify_count() const override { return q; }
    std::string display_name(const RosterEntry& e) const override { return e.name; }
    double skill_bonus() const override { return bonus; }
    bool is_cup() const override { return cup; }
    bool party() const override { return party_on; }
    int64_t round_no() const override { return 1; }
    std::string round_label() const override { return {}; }
    void to_menu() override { ++menus; }

    std::vector<RosterEntry> seats;
    std::vector<int> alive_list;
    std::string level = "test";
    uint32_t seed = 1234;
    int q = 0;
    double bonus = 0.0;
    bool autotest_on = true;
    bool cup = false;
    bool party_on = false;
    int new_rosters = 0;
    int menus = 0;
};

// One round on a virtual clock: a tree, a collision world, the plan and the test level.
struct RoundHarness {
    static constexpr double STEP = 1.0 / 60.0;

    explicit RoundHarness(TestSetup setup = {}) : setup(std::move(setup)) {
        levels.add("test", [this] { return std::make_unique<TestLevel>(this->setup, &log); });
    }

    RoundServices services() {
        RoundServices s;
        s.tree = &tree;
        s.physics = &world;
        s.rng = &tree.rng();
        s.clock = &clock;
        s.plan = &plan;
        s.levels = &levels;
        s.net = net ? net : &session;
        if (extras) s.extras = extras;
        if (sound) s.sound = sound;
        if (net_link) s.net_link = net_link;
        return s;
    }

    Main& start() {
        auto made = std::make_unique<Main>(services());
        main = made.get();
        tree.root().add_child(std::move(made));
        return *main;
    }

    TestLevel& level() { return *static_cast<TestLevel*>(main->level()); }

    void step() {
        clock.advance(STEP);
        tree.physics_step(STEP);
        world.end_step();
    }

    // One physics step and one frame, as the game loop runs them: the falling objects land and
    // the freed nodes go in the frame.
    void frame_step() {
        step();
        tree.frame_update(STEP);
        tree.end_frame();
    }

    // Frame steps until `done` holds or `max_steps` ran; true when it held.
    bool frames_until(const std::function<bool()>& done, int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            if (done()) return true;
            frame_step();
        }
        return done();
    }

    // Steps until `done` holds or `max_steps` ran; true when it held.
    bool run_until(const std::function<bool()>& done, int max_steps) {
        for (int i = 0; i < max_steps; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    bool run_to_end(int max_steps = 60 * 400) {
        return run_until([this] { return main->state() == Main::State::RESULTS; }, max_steps);
    }

    TestSetup setup;
    std::vector<std::string> log;
    PhysicsWorld world;
    VirtualClock clock;
    FakePlan plan;
    LevelRegistry levels;
    FakeSession session;  // offline until a test gives it a role
    Session* net = nullptr;  // the caller's, outliving the round; null: `session`
    RaceExtras* extras = nullptr;  // the caller's, outliving the round
    SoundSink* sound = nullptr;       // likewise
    RoundNetLink* net_link = nullptr;  // likewise
    SceneTree tree;  // last: the round goes before the services it uses
    Main* main = nullptr;
};

}  // namespace round_test
