#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/arena_bot/perch_arena.h"
#include "round/level/level_base.h"
#include "round/level/level_hooks.h"

class Bomb;
class EventValues;
class FallingTile;
class MeshInstance;
class Props;

// "sunken": a drowned city. Three spiral staircases of floating steps wind round a stone column
// up to a golden crown; the water rises from 6 s and swallows the stairs from below, cracked
// steps drop when stood on, and from 20 s bricks fall on the climbers. The water's catch costs
// a life and puts the racer back on the lowest safe step.
class LevelSunken : public LevelBase, public PerchArena, public SurvivalHooks, public CameraHooks {
public:
    static constexpr std::string_view ID = "sunken";
    static constexpr int HELIXES = 3;
    static constexpr int STEPS = 30;
    static constexpr float RADIUS = 5.6f;
    static constexpr float ANG_STEP = 0.52f;
    static constexpr float RISE = 0.9f;
    static constexpr float BLOCK = 2.8f;
    static constexpr float CROWN_Y = 28.0f;
    static constexpr float WATER_FROM = -1.2f;
    static constexpr float WATER_TO = 24.8f;
    static constexpr double WATER_WAIT = 6.0;
    static constexpr double BRICKS_AT = 20.0;
    static constexpr double ROUND_TIME = 70.0;
    static constexpr float BRICK_DELAY = 1.3f;

    // One step of a staircase.
    struct Block {
        glm::vec3 pos{0.0f};  // centre of its top face
        int helix = 0;
        int k = 0;
        NodeRef<FallingTile> tile;  // a cracked step; empty for a solid one
    };

    LevelSunken() : LevelBase("level_sunken") {}

    // Staircase by staircase, each from the bottom up.
    std::vector<Block> blocks;
    // The water surface: its slab and the foam that rises with it; its origin is the level.
    NodeRef<Node3D> water;
    float water_y = WATER_FROM;
    // Bricks still falling or just landed, in dropping order.
    std::vector<NodeRef<Bomb>> bricks;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void process(double delta) override;

    SurvivalHooks* survival_hooks() override { return this; }
    CameraHooks* camera_hooks() override { return this; }
    [[nodiscard]] int alive_count() const override;
    [[nodiscard]] std::optional<glm::vec3> revive_point(const Racer& r) override;
    [[nodiscard]] glm::vec3 cam_offset_for(glm::vec3 target) const override;

    // The perch bot's hooks.
    [[nodiscard]] glm::vec3 bot_target(Racer& r, PerchBrain& brain) override;
    [[nodiscard]] bool offers_flee() const override { return true; }
    [[nodiscard]] glm::vec3 bot_flee(Racer& r) override;

    // The water level at round second t.
    [[nodiscard]] static float water_at(double t);
    void set_water(float y);
    // The step under p, or null; of several, the last in build order.
    [[nodiscard]] const Block* _block_under(glm::vec3 p) const;
    // The step above b on its staircase, or null above the top one.
    [[nodiscard]] const Block* _next(const Block& b) const;
    [[nodiscard]] double clock() const { return _t; }
    [[nodiscard]] double brick_timer() const { return _brick_t; }

    // Host and offline drop bricks with this; clients on the level's event.
    void drop_brick(float x, float y, float z);

private:
    void _tower();
    void _stairs();
    void _water();
    void _spawns();
    void _bricks(double delta);
    void _on_brick(const EventValues& e);
    [[nodiscard]] bool _is_client() const;

    // Scenery, in level_sunken_scenery.cpp.
    void _scenery();
    void _plaza_decor(Props& p) const;
    void _tower_decor(Props& p, Props& glow) const;
    void _city(Props& p, Props& glow);
    void _foam(Node3D& holder);
    void _creatures();

    double _t = 0.0;
    double _brick_t = 0.0;
    double _bob_t = 0.0;
};

// The sunken tower for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_sunken();
