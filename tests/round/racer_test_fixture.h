/*
 * Runs racers in a small physics scene at a fixed step on a virtual clock, so results do not hang
 * on real time. Bodies and racers are added under the tree's root, and each racer is handed the
 * stage's world, random source, clock and sound sink. A test usually adds a racer, settles it,
 * then steps the stage and reads the racer or the recorded sounds.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace racer_test {

inline constexpr double DT = 1.0 / 60.0;

// Remembers every cue and voice line.
class RecordingSink final : public SoundSink {
public:
    struct Play {
        std::string name;
        float db;
        float pitch;
    };
    struct Voice {
        int set;
        std::string event;
        float db;
        float pitch;
        bool important;
    };
    // The name is copied into a string because a string_view may not outlive the call.
    void play(std::string_view name, float volume_db, float pitch) override {
        plays.push_back({std::string(name), volume_db, pitch});
    }
    void voice(int set, std::string_view event, float volume_db, float pitch, bool important) override {
        voices.push_back({set, std::string(event), volume_db, pitch, important});
    }
    int count(std::string_view name) const {
        int n = 0;
        for (const Play& p : plays) n += p.name == name ? 1 : 0;
        return n;
    }
    void clear() {
        plays.clear();
        voices.clear();
    }
    std::vector<Play> plays;
    std::vector<Voice> voices;
};

// A small stage: the physics world, the tree and a 100 m floor whose top is at y = 0.
class Stage {
public:
    Stage() { add_box({0.0f, -0.5f, 0.0f}, {50.0f, 0.5f, 50.0f}); }

    StaticBody* add_box(glm::vec3 center, glm::vec3 half) {
        auto* box = tree.root().make_child<StaticBody>(world, "box");
        box->set_position(center);
        box->add_box(half);
        box->update_transform();
        return box;
    }

    Racer* add_racer(glm::vec3 pos, bool player = false) {
        auto racer = std::make_unique<Racer>(world, rng, clock, sound);
        racer->is_player = player;
        racer->set_position(pos);
        Racer* r = tree.root().add(std::move(racer));
        r->update_transform();
        return r;
    }

    // The clock advances last, so nodes see the time at which the step began.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.sync();
            tree.physics_step(DT);
            world.end_step();
            tree.end_frame();
            clock.advance(DT);
        }
    }
    // Lets a racer settle on the floor and gives it control.
    void settle(Racer& r) {
        // Ten steps are 10/60 s, about 0.17 s, all run before control is switched on.
        step(10);
        r.can_control = true;
    }

    // Members are destroyed in reverse order, so what racers were constructed with is still alive
    // while the tree drops its nodes.
    VirtualClock clock;
    Random rng{12345};
    RecordingSink sound;
    PhysicsWorld world;
    SceneTree tree;  // last: its nodes go before the world they are registered in
};

// Falling or jumping does not count: a velocity of (3, 5, 4) gives 5.
inline float flat_speed(const Racer& r) { return glm::length(glm::vec2(r.velocity.x, r.velocity.z)); }

}  // namespace racer_test
