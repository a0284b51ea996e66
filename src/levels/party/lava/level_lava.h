#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "levels/party/arena_bot/perch_arena.h"
#include "round/level/level_base.h"
#include "round/level/level_hooks.h"

class Bomb;
class EventValues;
class MeshInstance;
class Props;

// "lava": a closed living room full of furniture. A siren warns that the floor turns to lava,
// and whoever is still on it then burns; every calm sinks the furniture announced before it, so
// there is ever less to stand on. From the second lava on fireballs fall where the racers stand
// and the furniture jolts. Built in ten worlds, the room and its furniture drawn per world.
class LevelLava final : public LevelBase, public PerchArena, public SurvivalHooks, public BoardHooks {
public:
    static constexpr std::string_view ID = "lava";
    static constexpr uint64_t SEED_BASE = 7621;
    static constexpr uint64_t SEED_STEP = 7919;
    static constexpr int CALM = 0;
    static constexpr int WARN = 1;
    static constexpr int LAVA = 2;
    static constexpr double WARN_TIME = 2.5;
    static constexpr double ROUND_TIME = 95.0;
    static constexpr float BURN_BELOW = 0.35f;
    static constexpr float SINK_SPEED = 0.5f;
    static constexpr float BALL_DELAY = 1.3f;
    static constexpr glm::vec4 C_LAVA{1.0f, 0.42f, 0.08f, 1.0f};
    static constexpr glm::vec4 C_LAVA2{1.0f, 0.75f, 0.15f, 1.0f};
    // A spawn point keeps this far from every footprint, so a racer never starts inside furniture.
    static constexpr float SPAWN_CLEAR = 0.6f;

    // One piece of the table of furniture: footprint centre, width (x), depth (z), top, look.
    struct Row {
        float x, z, w, d, top;
        std::string_view kind;
        glm::vec4 col;
    };

    // One item standing in the room; its index in `furniture` names it on the network.
    struct Item {
        NodeRef<Node3D> body;
        float top = 0.0f;
        float base_y = 0.0f;
        glm::vec3 pos{0.0f};
        glm::vec3 size{1.0f};
        float sink = 0.0f;
        bool sinking = false;
        glm::vec4 col{1.0f};
        std::string kind;
        NodeRef<MeshInstance> mesh;
    };

    LevelLava() : LevelBase("level_lava") {}
    float HX = 13.0f;
    float HZ = 10.0f;
    glm::vec4 C_FLOOR{0.78f, 0.6f, 0.42f, 1.0f};
    glm::vec4 C_RWALL{0.75f, 0.85f, 0.95f, 1.0f};
    int v = 0;
    Random rng;
    int phase = CALM;
    double phase_t = 4.0;
    int waves = 0;
    std::vector<Item> furniture;
    std::vector<int> _next;
    double _jolt_t = 0.0;
    double _ball_t = 1.0;
    std::vector<NodeRef<Bomb>> bombs;
    MaterialPtr floor_mat;  // the one material of the floor's tiles
    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] std::string center_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void process(double delta) override;

    SurvivalHooks* survival_hooks() override { return this; }
    BoardHooks* board_hooks() override { return this; }
    // The round counts who is in; the level only places revives.
    [[nodiscard]] int alive_count() const override;
    [[nodiscard]] bool offers_alive_count() const override { return false; }
    [[nodiscard]] std::optional<glm::vec3> revive_point(const Racer& r) override;
    [[nodiscard]] SignalState signal_state() const override;
    // The perch bot's hooks.
    [[nodiscard]] glm::vec3 bot_target(Racer& r, PerchBrain& brain) override;
    [[nodiscard]] bool offers_flee() const override { return true; }
    [[nodiscard]] glm::vec3 bot_flee(Racer& r) override;

    // The table of world 0, in its order.
    [[nodiscard]] static std::vector<Row> table();
    // The rows shuffled and placed at random in a room of HX by HZ; a row without a place is left out.
    [[nodiscard]] std::vector<Row> _shuffle_room(std::vector<Row> rows);
    // Whether a point lies within `margin` of an item's footprint.
    [[nodiscard]] static bool covers(const Item& it, glm::vec3 p, float margin);
    [[nodiscard]] bool in_sink_list(int i) const;
    // Host and offline drop fireballs with this; clients on the level's event.
    void _fireball(glm::vec3 pos);
    // Every item of the sink list starts sinking; `next` becomes the sink list.
    void start_sinking(const std::vector<int>& next);

private:
    void _world();
    void _floor();
    void _walls();
    void _furnish();
    void _spawns();
    void _clear_spawns();
    void _step_phase(double delta);
    void _lava_step(double delta, double k);
    void _balls(double delta, double k);
    void _jolts(double delta);
    void _burns();
    void _end_lava(double k);
    void _begin_sinking(Item& it);
    void _sink(double dt);
    void _visuals(double dt);
    void _prune_bombs();
    void _on_warn(const EventValues& e);
    void _on_ball(const EventValues& e);
    void _on_calm(const Value::Array& args);
    void _play(std::string_view name, float db, float pitch) const;
    [[nodiscard]] bool _client() const;
    [[nodiscard]] int _item_at(glm::vec3 p) const;
    [[nodiscard]] glm::vec3 _free_spot(const Item& it) const;

    // Scenery, in level_lava_scenery.cpp.
    void _detail(Item& it, Props& p) const;
    void _story();
    void _wall_decor(Props& p, Props& glow) const;
    double _vis_t = 0.0;
};

// The floor-is-lava room for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_lava();
