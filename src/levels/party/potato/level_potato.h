#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "levels/party/arena_bot/chase_arena.h"
#include "round/level/level_base.h"
#include "round/level/level_hooks.h"

class EventValues;
class Props;
class Racer;

// "potato": a round sand island fenced by a low rail and dotted with barrels. One racer at a time
// carries a lit cannonball; a touch hands it on, the fuse burns on, and when it runs out the ball
// blows up on its holder, who loses a life. The holder is the chase bot's hunter.
class LevelPotato final : public LevelBase, public ChaseArena, public BoardHooks {
public:
    static constexpr std::string_view ID = "potato";
    static constexpr uint64_t SEED_BASE = 7207;
    static constexpr uint64_t SEED_STEP = 7919;
    static constexpr float TOUCH = 1.0f;
    static constexpr float TOUCH_UP = 1.3f;
    static constexpr double NO_BACK = 0.8;
    static constexpr double GAP = 2.5;
    static constexpr double FIRST_GAP = 1.0;
    static constexpr double FIRST_FUSE = 12.0;
    static constexpr float BARREL_R = 0.75f;
    static constexpr float BARREL_H = 1.4f;
    static constexpr float BARREL_GAP = 4.0f;
    static constexpr float SPAWN_CLEAR = 1.6f;  // a barrel's radius, a racer's and some room
    static constexpr int FENCE_BOXES = 28;
    static constexpr float FENCE_H = 0.8f;
    static constexpr float ISLAND_H = 1.4f;
    static constexpr float BALL_R = 0.55f;
    static constexpr float BALL_UP = 1.9f;
    static constexpr float HOLDER_SPEED = 1.06f;
    static constexpr glm::vec4 C_BALL{0.12f, 0.12f, 0.15f, 1.0f};
    static constexpr glm::vec4 C_SPARK{1.0f, 0.75f, 0.2f, 1.0f};
    // A fuse never comes near this; anything beyond is hostile.
    static constexpr double MAX_FUSE = 60.0;

    LevelPotato() : LevelBase("level_potato") {}

    int v = 0;
    Random rng;
    float R = 20.0f;
    std::vector<Obstacle> barrels;
    int holder = -1;  // index in the round's racers
    double fuse = 0.0;
    double _fuse_len = FIRST_FUSE;
    int _from = -1;
    double _from_t = 0.0;
    double _gap = FIRST_GAP;
    double _tick = 0.0;
    NodeRef<Node3D> ball;
    NodeRef<Node3D> _spark;
    glm::vec4 C_SAND{1.0f}, C_SAND2{1.0f}, C_SEA{1.0f}, C_WOOD{1.0f};

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] std::string center_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void process(double delta) override;

    BoardHooks* board_hooks() override { return this; }
    [[nodiscard]] std::optional<std::string> live_status(const Racer& r) const override;

    // The chase bot's view.
    [[nodiscard]] bool is_it(const Racer& r) const override;
    [[nodiscard]] std::span<const Obstacle> chase_obstacles() const override { return barrels; }
    [[nodiscard]] float chase_r() const override { return R; }

    // The holder's racer, or null.
    [[nodiscard]] Racer* holder_racer() const;
    // The fuse length for that many racers still in, before its random stretch.
    [[nodiscard]] static double fuse_base(int racers_in);
    void give_ball();
    void pass_to(int b);
    void explode();

private:
    void _world();
    void _island();
    void _fence();
    void _barrels();
    void _ball();
    void _set_holder(int i);
    [[nodiscard]] int _index_of(const Racer* r) const;
    [[nodiscard]] bool _local(int i) const;
    void _boom_at(glm::vec3 p, bool host);
    void _play(std::string_view name, float db) const;
    void _on_new(const EventValues& e);
    void _on_pass(const EventValues& e);
    void _on_boom(const EventValues& e);

    // Scenery, in level_potato_scenery.cpp.
    void _scenery();
    void _island_decor(Props& p);
    void _barrel_decor(Props& p) const;
    void _fence_decor(Props& p) const;
    void _sea_decor(Props& p, Props& glow);
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_potato();
