#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/core/random.h"
#include "round/brains/brain.h"
#include "round/controller/net_synced.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

// Test doubles for whole rounds: a small course, a side-camera level, scripted brains and a
// synchronised hazard.
// Header-only, since the test binary takes only *_test.cpp files.
namespace round_test {

// Drives a racer by a script of (racer, delta) -> stick; counts waypoint resets.
class ScriptedBrain final : public Brain {
public:
    using Script = std::function<glm::vec2(Racer&, double)>;
    explicit ScriptedBrain(Script script) : _script(std::move(script)) {}
    void update(Racer& racer, double delta) override { racer.move_input = _script ? _script(racer, delta) : glm::vec2(0.0f); }
    void reset_waypoint(Racer& /*racer*/) override { ++resets; }
    int resets = 0;

private:
    Script _script;
};

inline ScriptedBrain::Script run_forward(float stick = 1.0f) {
    return [stick](Racer&, double) { return glm::vec2(0.0f, stick); };
}
inline ScriptedBrain::Script stand_still() {
    return [](Racer&, double) { return glm::vec2(0.0f); };
}

// A hazard whose one number is drawn from the global generator while the level builds.
class TestHazard final : public Node3D, public NetSynced {
public:
    explicit TestHazard(float v, std::string name = "hazard") : Node3D(std::move(name)), value(v) {}
    float net_get() const override { return value; }
    void net_set(float v) override { value = v; }
    void net_client() override { mirrored = true; }
    float value;
    bool mirrored = false;
};

// How a TestLevel lays itself out and plays.
struct TestSetup {
    LevelMode mode = LevelMode::RACE;
    int lives = 0;
    double round_time = 0.0;
    int spawn_count = 8;
    float width = 12.0f;
    // Brain scripts for the bot seats in the order the level is asked; the last one repeats.
    std::vector<ScriptedBrain::Script> scripts{run_forward()};
    std::optional<glm::vec3> revive_at;
    bool counts_alive = true;  // with `revive_at`: the level counts who is still in
    int hazards = 2;
};

// Flat start, a floor to z = -90, a ramp to 3 m and a raised finish at z = -100.
class TestLevel final : public LevelBase, public SurvivalHooks {
public:
    static constexpr float FINISH = -100.0f;

    TestLevel(TestSetup setup, std::vector<std::string>* log) : _setup(std::move(setup)), _log(log) {}

    void build() override {
        _note("build");
        mode = _setup.mode;
        lives = _setup.lives;
        round_time = _setup.round_time;
        setup_env();
        platform(10.0f, -90.0f, _setup.width, 0.0f, {0.6f, 0.8f, 0.5f, 1.0f});
        ramp(-90.0f, 6.0f, _setup.width, 0.0f, 3.0f, {0.6f, 0.6f, 0.8f, 1.0f});
        platform(-96.0f, -120.0f, _setup.width, 3.0f, {0.8f, 0.6f, 0.5f, 1.0f});
        const float gap = std::min(1.0f, (_setup.width - 1.0f) / std::max(_setup.spawn_count, 1));
        for (int i = 0; i < _setup.spawn_count; ++i)
            spawn_points.push_back({(i - (_setup.spawn_count - 1) * 0.5f) * gap, 0.5f, 5.0f});
        cp(10.0f, {0.0f, 1.0f, 5.0f});
        cp(-40.0f, {0.0f, 1.0f, -42.0f});
        cp(-80.0f, {0.0f, 1.0f, -82.0f});
        Random& rng = *context().rng;
        Node3D* group = nullptr;
        for (int i = 0; i < _setup.hazards; ++i) {
            auto* h = make_child<TestHazard>(static_cast<float>(rng.randf()));
            if (i == 0) group = h;
        }
        if (group) group->make_child<TestHazard>(static_cast<float>(rng.randf()), "nested");
    }

    std::optional<float> finish_z() const override {
        return mode == LevelMode::RACE ? std::optional<float>(FINISH) : std::nullopt;
    }

    std::unique_ptr<Brain> make_brain(Main& /*main*/, double skill) override {
        _note("make_brain");
        skills.push_back(skill);
        const auto& s = _setup.scripts;
        auto script = s.empty() ? stand_still() : s[std::min(brains_made, s.size() - 1)];
        ++brains_made;
        return std::make_unique<ScriptedBrain>(script);
    }

    void on_respawn(Racer& /*r*/) override { ++respawns; }
    SurvivalHooks* survival_hooks() override { return _setup.revive_at ? this : nullptr; }
    int alive_count() const override {
        int n = 0;
        for (Racer* r : main()->racers()) n += r->out ? 0 : 1;
        return n;
    }
    bool offers_alive_count() const override { return _setup.counts_alive; }
    std::optional<glm::vec3> revive_point(const Racer& /*r*/) override { return _setup.revive_at; }

    size_t brains_made = 0;
    std::vector<double> skills;
    int respawns = 0;

private:
    void _note(const char* what) {
        if (_log) _log->push_back(what);
    }

    TestSetup _setup;
    std::vector<std::string>* _log;
};

// A level whose camera looks from the side (+x), so a camera-relative stick turns.
class SideCamLevel final : public LevelBase, public CameraHooks {
public:
    void build() override {
        platform(10.0f, -20.0f, 12.0f, 0.0f, {0.6f, 0.8f, 0.5f, 1.0f});
        for (int i = 0; i < 8; ++i) spawn_points.push_back({i - 3.5f, 0.5f, 0.0f});
        cp(10.0f, {0.0f, 1.0f, 0.0f});
    }
    CameraHooks* camera_hooks() override { return this; }
    glm::vec3 cam_offset_for(glm::vec3 /*target*/) const override { return {8.0f, 3.0f, 0.0f}; }
};

}  // namespace round_test
