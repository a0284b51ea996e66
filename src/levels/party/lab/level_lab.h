#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/arena_bot/perch_arena.h"
#include "round/level/level_base.h"

class EventValues;
class FallingTile;
class Pickup;
class Props;
class Sweeper;

// "lab": a 6 × 6 field of white tiles above a pool of glowing acid. Tiles crumble in ever larger
// batches and come back, a red laser sweeps at knee height and, from 25 s, a blue one at head
// height the other way. Two mystery pickups stand in opposite corners.
class LevelLab : public LevelBase, public PerchArena {
public:
    static constexpr std::string_view ID = "lab";
    static constexpr int GRID = 6;
    static constexpr float STEP = 2.75f;
    static constexpr float TILE = 2.65f;
    static constexpr double HIGH_AT = 25.0;
    static constexpr double ROUND_TIME = 60.0;
    static constexpr double FIRST_SPILL = 4.0;
    static constexpr float HALF = (GRID - 1) * STEP * 0.5f;

    LevelLab() : LevelBase("level_lab") {}

    // Row by row: index = row × 6 + col, col along x, row along z, both from the negative side.
    std::vector<NodeRef<FallingTile>> tiles;
    NodeRef<Sweeper> low_laser;
    NodeRef<Sweeper> high_laser;
    std::vector<NodeRef<Pickup>> pickups;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void net_client() override;

    // The perch bot's hooks.
    [[nodiscard]] glm::vec3 bot_target(Racer& r, PerchBrain& brain) override;
    [[nodiscard]] bool offers_flee() const override { return true; }
    [[nodiscard]] glm::vec3 bot_flee(Racer& r) override;
    [[nodiscard]] bool offers_jump() const override { return true; }
    [[nodiscard]] bool bot_jump(Racer& r) override;

    // The tile whose cell holds p, or -1 off the field.
    [[nodiscard]] static int _tile_index_at(glm::vec3 p);
    [[nodiscard]] static glm::vec3 tile_centre(int index);
    // Switches the blue laser on, once.
    void switch_high_on();
    [[nodiscard]] bool high_on() const { return _high_on; }
    [[nodiscard]] double clock() const { return _t; }
    [[nodiscard]] double spill_timer() const { return _spill_t; }

private:
    void _acid();
    void _tiles();
    void _lasers();
    Sweeper* _laser(float speed, float height, glm::vec4 color, float phase, bool post);
    void _pickups();
    void _spawns();
    void _spill(double k);
    [[nodiscard]] glm::vec3 _best_tile(glm::vec3 from, double skill) const;
    void _on_high(const EventValues& e);

    // Scenery, in level_lab_scenery.cpp.
    void _scenery();
    void _field_decor(Props& p) const;
    void _room(Props& p, Props& glow);
    void _bubbles();

    double _t = 0.0;
    double _spill_t = FIRST_SPILL;
    bool _high_on = false;
    bool _client = false;
};

// The laboratory for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_lab();
