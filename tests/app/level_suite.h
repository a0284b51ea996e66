#pragma once

// The suite over every registered level: the registry the app fills, the cases it gives (a world
// level in each of its worlds), and one round of a case on the virtual clock as a host, a client
// or a room server. Header-only, since the test binary takes only *_test.cpp files.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "app/level_catalogue.h"
#include "engine/core/os.h"
#include "levels/courses/world_round.h"
#include "levels/race_extras/race_extras.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/level/level_registry.h"
#include "round/racer_test_fixture.h"
#include "round/round_harness.h"
#include "round/show/level_table.h"
#include "round/switches/test_switches.h"

namespace level_suite {

// The app's levels and any a test file adds; complete before the suite lists its cases.
inline LevelRegistry& registry() {
    static LevelRegistry levels = [] {
        LevelRegistry made;
        register_levels(made);
        return made;
    }();
    return levels;
}

// Registers a level of a test file with the suite, as a static object of that file.
struct ExtraLevel {
    ExtraLevel(std::string_view id, LevelRegistry::Factory make) { registry().add(id, std::move(make)); }
};

struct Case {
    std::string id;
    int world = 0;
    uint32_t seed = 1;
};

inline std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.id << " world " << c.world << " seed " << c.seed;
}

// Every registered level, a world level once per world.
inline std::vector<Case> levels() {
    std::vector<Case> out;
    for (const std::string& id : registry().ids()) {
        const int worlds = is_variant_level(id) ? VARIANTS : 1;
        for (int w = 0; w < worlds; ++w) out.push_back({id, w, 1});
    }
    return out;
}

// The whole-round seeds: two for a level of one world, one in each world of a world level.
inline std::vector<Case> rounds() {
    std::vector<Case> out;
    for (const Case& c : levels()) {
        if (is_variant_level(c.id)) {
            out.push_back({c.id, c.world, 100u + static_cast<uint32_t>(c.world)});
        } else {
            for (uint32_t seed : {1u, 2u}) out.push_back({c.id, c.world, seed});
        }
    }
    return out;
}

inline std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.id;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    if (is_variant_level(info.param.id)) name += "_w" + std::to_string(info.param.world);
    if (info.param.seed != 1) name += "_s" + std::to_string(info.param.seed);
    return name;
}

enum class Role { HOST, CLIENT, ROOM };

// A tiny picture for every screenshot, so the plan runs with no screen.
inline Image tiny_shot() {
    Image img;
    img.width = 2;
    img.height = 2;
    img.rgba.assign(16, 180);
    return img;
}

// One round of a case: eight bots, the race extras, the show's qualifying places of a course, and
// the screenshot plan of an unattended run with "--shots".
struct Round {
    Round(const Case& c, Role role)
        : plan(h.plan, c.world),
          os({"--shots"}, {}),
          folder(std::filesystem::temp_directory_path() /
                 ("zibo_suite_" + std::to_string(::getpid()) + "_" + c.id + "_" + std::to_string(c.world) + "_" +
                  std::to_string(static_cast<int>(role)))) {
        h.levels.add(c.id, [id = c.id] { return registry().make(id); });
        h.plan.level = c.id;
        h.plan.seed = c.seed;
        const LevelRow* row = find_level(c.id);
        h.plan.q = !row || row->pool == LevelPool::COURSE ? 5 : 0;
        h.clock = VirtualClock(c.seed);
        if (role == Role::CLIENT) {
            h.session.play_client();
        } else {
            h.session.play_host();
        }
        h.session.dedicated = role == Role::ROOM;
        TestSwitchesDeps d;
        d.driver = "null";
        d.capture = [] { return tiny_shot(); };
        d.shot_folder = folder.string();
        switches = std::make_unique<TestSwitches>(std::move(d));
        RoundServices s = h.services();
        s.plan = &plan;
        s.extras = &extras;
        s.sound = &sound;
        s.os = &os;
        s.test_switches = switches.get();
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }
    ~Round() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    Main& main() { return *h.main; }
    LevelBase& level() { return *h.main->level(); }
    // One physics step and one frame, as the game loop runs them.
    void step() { h.frame_step(); }
    bool run_until(const std::function<bool()>& done, int max_steps) { return h.frames_until(done, max_steps); }
    bool to_running() { return run_until([this] { return h.main->running(); }, 60 * 10); }
    // The level events the host sent so far, taken from the record.
    std::vector<Value::Array> take_events() {
        std::vector<Value::Array> out;
        for (const Value& v : h.session.events) {
            if (const Value::Array* a = v.as_array()) out.push_back(*a);
        }
        h.session.events.clear();
        return out;
    }

    world_round::WorldPlan plan;  // the harness plan in the case's world
    Os os;
    std::filesystem::path folder;
    CourseExtras extras;
    racer_test::RecordingSink sound;
    std::unique_ptr<TestSwitches> switches;
    round_test::RoundHarness h;  // last of the services: the round goes first
};

}  // namespace level_suite
