#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "levels/party/arena_bot/chase_arena.h"
#include "round/level/level_base.h"
#include "round/level/level_hooks.h"

class EventValues;
class Props;

// "tag": slime tag on a round mud island with giant mushrooms, in one of ten worlds. One or two
// racers start slimed; after three seconds a slimed racer that touches a clean one slimes it,
// and a racer that falls off is put back slimed. Only the clean count as still in; at the end
// every slimed racer goes out, the last slimed ranking best among them.
class LevelTag : public LevelBase, public ChaseArena, public SurvivalHooks, public BoardHooks, public ResultHooks {
public:
    static constexpr std::string_view ID = "tag";
    static constexpr uint64_t SEED_BASE = 7103;
    static constexpr uint64_t SEED_STEP = 7919;
    static constexpr float TOUCH = 0.9f;
    static constexpr double HEAD_START = 3.0;
    static constexpr double FRESH = 1.5;
    static constexpr glm::vec4 SLIME{0.45f, 0.95f, 0.25f, 1.0f};
    static constexpr float R_WORLD0 = 19.0f;
    static constexpr int MUSHROOMS_WORLD0 = 10;
    static constexpr int MUSHROOM_TRIES = 300;
    static constexpr float MUSHROOM_GAP = 5.0f;
    static constexpr float CENTRE_STEM = 1.4f;
    static constexpr float STEM = 0.9f;
    static constexpr float STEM_H = 2.6f;
    static constexpr float ISLAND_H = 1.2f;
    static constexpr float SPAWN_IN = 6.5f;
    static constexpr float PUT_BACK_R = 6.0f;
    static constexpr float FALL_Y = -2.0f;
    // A point at least this much beyond a stem's radius stands clear of it: a racer's radius and
    // a little.
    static constexpr float STEM_CLEAR = 0.5f;
    static constexpr double STARTING = -1.0;  // the slime time of a starting slimer
    static constexpr double CLEAN = -2.0;     // the level array's number for a clean racer

    LevelTag() : LevelBase("level_tag") {}

    int v = 0;
    Random rng;
    float R = R_WORLD0;
    std::vector<glm::vec2> MUSHROOMS;
    std::vector<Obstacle> obstacles;
    // By index in the round's racers: the race time each was slimed at, and the order.
    std::map<int, double> slimed;
    std::vector<int> _order;
    // Where each starting slimer waits out the head start (x, z).
    std::map<int, glm::vec2> _held;
    glm::vec4 C_MUD{1.0f};
    glm::vec4 C_MOSS{1.0f};
    glm::vec4 C_STEM{1.0f};
    std::array<glm::vec4, 3> C_CAP{};

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;

    SurvivalHooks* survival_hooks() override { return this; }
    BoardHooks* board_hooks() override { return this; }
    ResultHooks* result_hooks() override { return this; }
    [[nodiscard]] int alive_count() const override;
    void before_results() override;
    [[nodiscard]] std::vector<Racer*> live_sort(const std::vector<Racer*>& rank) override;
    [[nodiscard]] std::optional<std::string> live_status(const Racer& r) const override;
    [[nodiscard]] std::optional<std::string> result_text(const Racer& r) const override;

    // The chase bot's view.
    [[nodiscard]] bool is_it(const Racer& r) const override;
    [[nodiscard]] std::span<const Obstacle> chase_obstacles() const override { return obstacles; }
    [[nodiscard]] float chase_r() const override { return R; }

    // The host slimes `r` now: marked, heard, told and sent.
    void slime(Racer& r);
    // Every peer: marks `r` slimed at time `t`, unless it already is.
    void mark(Racer& r, double t);
    // `p` moved out of any stem it would stand in, straight away from the stem's axis.
    [[nodiscard]] glm::vec3 clear_of_stems(glm::vec3 p) const;
    // The index of `r` in the round's racers, or -1; the racer at an index, or null.
    [[nodiscard]] int index_of(const Racer& r) const;
    [[nodiscard]] Racer* racer_at(int i) const;
    // The slime time of `r`, or nothing while it is clean.
    [[nodiscard]] std::optional<double> slime_time(const Racer& r) const;

private:
    void _world();
    void _mushrooms();
    void _island();
    void _spawns();
    void _first_slimers();
    void _racer_rules();
    void _hold(Racer& r);
    void _touches();
    void _on_slime(const EventValues& e);
    void _blob(Racer& r) const;
    [[nodiscard]] double _now() const;
    [[nodiscard]] bool _is_local(const Racer& r) const;

    // Scenery, in level_tag_scenery.cpp.
    void _scenery();
    void _ground(Props& p) const;
    void _island_decor(Props& p);
    void _shore(Props& p, Props& glow);
};

// Slime tag for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_tag();
