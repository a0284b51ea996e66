#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/render/material.h"
#include "levels/party/arena_bot/perch_arena.h"
#include "levels/party/arena_shared/phase_cycle.h"
#include "round/level/level_base.h"

class Bomb;
class EventValues;
class FallingTile;
class Props;

// "casino": a roulette wheel turning ever faster over a casino floor. Red or black is called;
// when the call runs out the tiles of the other colour fall, and come back. From 14 s on, giant
// chips drop and flatten whoever they land on. Played by perch bots.
class LevelCasino final : public LevelBase, public PerchArena, public PhaseCycle {
public:
    static constexpr std::string_view ID = "casino";
    static constexpr float R_IN = 1.9f;
    struct Ring {
        float r;
        int n;
        float depth;
    };
    static constexpr std::array<Ring, 2> RINGS = {{{3.4f, 10, 3.0f}, {6.25f, 16, 2.6f}}};
    static constexpr int TILE_COUNT = 26;
    static constexpr std::array<glm::vec4, 2> COLS = {{{0.85f, 0.12f, 0.15f, 1.0f}, {0.1f, 0.1f, 0.12f, 1.0f}}};
    static constexpr std::array<std::string_view, 2> NAMES = {"ROSU", "NEGRU"};
    static constexpr double SPIN_FROM = 0.22;
    static constexpr double SPIN_TO = 0.55;
    static constexpr double BACK_AFTER = 4.3;
    static constexpr double FIRST_CALL = 3.0;
    static constexpr double WAIT = 1.4;
    static constexpr double FIRST_CHIP = 6.0;
    static constexpr double CHIPS_FROM = 8.0;
    static constexpr float CHIP_DELAY = 1.3f;
    static constexpr float SHAKE = 0.5f;
    static constexpr float SPAWN_R = 5.0f;
    // Racers on the wheel travel with it: on the floor, in this height band, nearer the axis.
    static constexpr float CARRY_LOW = -0.5f;
    static constexpr float CARRY_HIGH = 1.5f;
    static constexpr float CARRY_R = 7.6f;
    static constexpr glm::vec4 C_GOLD{1.0f, 0.85f, 0.3f, 1.0f};
    static constexpr glm::vec4 C_WARN{1.0f, 0.9f, 0.4f, 1.0f};
    static constexpr std::array<glm::vec4, 2> SIGN_CALLED = {{{1.0f, 0.25f, 0.25f, 1.0f}, {0.08f, 0.08f, 0.1f, 1.0f}}};
    static constexpr std::array<glm::vec4, 3> CHIP_COLS = {
        {{0.2f, 0.4f, 0.95f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, {0.15f, 0.7f, 0.3f, 1.0f}}};

    struct Tile {
        NodeRef<FallingTile> t;
        int col = 0;
    };

    LevelCasino()
        : LevelBase("level_casino"),
          PhaseCycle({.first_call = FIRST_CALL, .wait = WAIT, .call_from = 4.5, .call_to = 2.6,
                      .back_after = BACK_AFTER}) {}

    NodeRef<Node3D> wheel;
    std::vector<Tile> tiles;
    std::vector<NodeRef<Bomb>> chips;
    int target = -1;
    double _t = 0.0;
    double _chip_t = FIRST_CHIP;
    double angle = 0.0;
    MaterialPtr sign_mat;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void net_client() override;
    void physics_process(double delta) override;
    // Clients only: the wheel turns and the call counts down between snapshots.
    void process(double delta) override;

    // The wheel speed in rad/s for the level clock.
    [[nodiscard]] double spin_speed() const;
    // A chip over (x, z); `host` false for a client's harmless copy.
    Bomb* make_chip(float x, float z, bool host);

    // The perch bot's hooks.
    [[nodiscard]] glm::vec3 bot_target(Racer& r, PerchBrain& brain) override;
    [[nodiscard]] bool offers_flee() const override { return true; }
    [[nodiscard]] glm::vec3 bot_flee(Racer& r) override;

    // `p` turned about the vertical axis by `a` radians, the way the wheel turns.
    [[nodiscard]] static glm::vec3 turned(glm::vec3 p, double a);

private:
    void _floor_and_rim();
    void _centre();
    void _rings();
    void _sign();
    void _carry();
    void _chips(double k, double delta);
    void on_call() override;
    void on_drop(double k) override;
    void on_back() override;
    void _on_call(const EventValues& e);
    void _on_back(const EventValues& e);
    void _on_chip(const EventValues& e);
    void _call(int c);
    void _drop();
    void _back();
    void _set_angle(double a);
    void _sign_color(glm::vec4 c);
    void _play(std::string_view name, float db, float pitch) const;
    void _prune_chips();

    // Scenery.
    void _scenery();
    void _carpet(Props& p) const;
    void _rim_lights(Props& p, Props& g) const;
    void _hall(Props& p) const;
    void _chandeliers(Props& p, Props& g) const;
    void _games(Props& p, Props& g) const;
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_casino();
