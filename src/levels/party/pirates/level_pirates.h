#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/arena_bot/perch_arena.h"
#include "round/level/level_base.h"

class Bomb;
class EventValues;
class Props;
class Sweeper;

// "pirates": the flat deck of a pirate ship at sea. Two booms sweep the deck at knee height, an
// enemy ship shells red circles, barrels drop from 15 s, and the deck's roll carries everyone
// toward one edge and then the other. Whoever falls into the sea loses a life.
class LevelPirates : public LevelBase, public PerchArena {
public:
    static constexpr std::string_view ID = "pirates";
    static constexpr float HALF_W = 5.0f;
    static constexpr float HALF_L = 11.0f;
    static constexpr double BARREL_AT = 15.0;
    static constexpr double ROLL_PERIOD = 9.0;
    static constexpr double ROUND_TIME = 60.0;
    static constexpr double FIRST_SHOT = 3.0;
    static constexpr float BARREL_DELAY = 1.3f;
    // Beyond any round or any aim point; larger numbers from the network are garbage.
    static constexpr double NET_T_MAX = 3600.0;
    static constexpr float NET_REACH = 60.0f;
    static constexpr float NET_DELAY_MAX = 5.0f;

    LevelPirates() : LevelBase("level_pirates") {}

    // Index 0 at z = -5, index 1 at z = +5.
    std::vector<NodeRef<Sweeper>> booms;
    // The decorative enemy ship; its first child is the gun.
    NodeRef<Node3D> enemy;
    // Cannonballs and barrels still falling or just landed, in firing order.
    std::vector<NodeRef<Bomb>> bombs;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void process(double delta) override;

    // The deck's current sideways push, m/s; positive toward +x (starboard).
    [[nodiscard]] float roll_push() const;
    // Round progress 0 to 1.
    [[nodiscard]] float ramp() const;
    [[nodiscard]] double clock() const { return _t; }
    [[nodiscard]] double shot_timer() const { return _shot_t; }
    [[nodiscard]] float gun_kick() const { return _gun_kick; }

    // The perch bot's hooks.
    [[nodiscard]] glm::vec3 bot_target(Racer& r, PerchBrain& brain) override;
    [[nodiscard]] bool offers_flee() const override { return true; }
    [[nodiscard]] glm::vec3 bot_flee(Racer& r) override;
    [[nodiscard]] bool offers_jump() const override { return true; }
    [[nodiscard]] bool bot_jump(Racer& r) override;

    // Host and offline place what falls with these; clients on the level's events.
    void fire(float x, float z, float delay);
    void drop_barrel(float x, float z);

private:
    void _deck();
    void _booms();
    void _spawns();
    void _roll();
    void _cannon(double delta);
    void _barrels(double delta);
    [[nodiscard]] Bomb* _place(float x, float z, float delay);
    void _on_shot(const EventValues& e);
    void _on_barrel(const EventValues& e);
    [[nodiscard]] float _rand(float a, float b) const;
    [[nodiscard]] bool _is_client() const;

    // Scenery, in level_pirates_scenery.cpp.
    void _scenery();
    void _planks(Props& p) const;
    void _hull(Props& p, Props& glow) const;
    void _rigging(Props& p) const;
    void _sea_decor(Props& p, Props& glow);
    void _enemy_ship();
    void _gulls();

    double _t = 0.0;
    double _shot_t = FIRST_SHOT;
    double _barrel_t = 0.0;
    float _gun_kick = 0.0f;
    float _gun_rest = 0.0f;
};

// The pirate ship for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_pirates();
