#pragma once

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "round/level/level_base.h"

class Node3D;
class EventValues;
class Racer;

// "bear": red light, green light toward a giant bear. Whoever still moves while it watches goes
// back to the last flag.
class LevelBear : public LevelBase, public BoardHooks {
public:
    static constexpr std::string_view ID = "bear";
    static constexpr float WIDTH = 16.0f;
    static constexpr float FINISH_Z = -150.0f;
    static constexpr float TOP = 2.5f;
    static constexpr float BEAR_Z = -164.0f;
    static constexpr int SING = 0;
    static constexpr int TURN = 1;
    static constexpr int WATCH = 2;
    static constexpr double TURN_TIME = 0.6;
    static constexpr double GRACE = 0.3;
    static constexpr float MOVE_SPEED = 1.6f;
    static constexpr float FALL_SPEED = 2.5f;
    static constexpr double IMMUNE_TIME = 1.5;
    static constexpr double FIRST_SONG = 4.5;
    static constexpr std::array<float, 8> NOTES = {1.0f, 1.0f, 1.122f, 1.26f, 1.26f, 1.122f, 1.0f, 0.891f};
    // Clearance kept between solid parts whose drawn places would overlap.
    static constexpr float PART_GAP = 0.5f;

    // One solid block of the course as laid (bales, hives, fence boards).
    struct Block {
        glm::vec2 xz{0.0f};
        glm::vec3 size{1.0f};
    };

    LevelBear() : LevelBase("level_bear") {}

    int v = 0;
    Random rng;
    int state = SING;
    double state_t = 0.0;
    double _sing_len = 0.0;
    int _note = 0;
    double _watch_total = 0.0;
    bool _caught_any = false;
    std::map<const Racer*, double> _immune;
    int _cross = 0;
    std::vector<Block> bales;
    std::vector<Block> hives;
    std::vector<Block> boards;
    std::vector<float> stump_x;
    NodeRef<Node3D> bear;
    MaterialPtr lamp_mat;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] std::string center_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& values) override;
    void net_event(const Value::Array& args) override;
    BoardHooks* board_hooks() override { return this; }
    [[nodiscard]] SignalState signal_state() const override;

    void physics_process(double delta) override;
    void process(double delta) override;

    // One step of the cycle; `running` is the round's.
    void step_cycle(double delta, bool running);
    void start_song();
    // Sends a racer back to its flag, as a catch of the current watch.
    void send_back(Racer& r);
    [[nodiscard]] bool is_moving(const Racer& r) const;
    [[nodiscard]] float target_yaw() const;
    [[nodiscard]] glm::vec4 lamp_color() const;
    // Fur, light fur and cap of world w.
    [[nodiscard]] static std::array<glm::vec4, 3> fur_of(int w);

private:
    // The world, its colours and generator, and the row.
    void _world();
    void _start();
    void _bales();
    void _creek();
    void _middle();
    void _finish();
    void _paths();
    void _play_due_note();
    void _on_caught(const EventValues& e);
    void _watch();
    void _play(std::string_view name, float db, float pitch = 1.0f) const;
    // Moves hives clear of the fence boards, and bales of one row clear of each other.
    void _part_apart();
    void _lay_blocks();

    // Decor.
    void _bear();
    void _lamps();
    void _decor();
    void _bale_decor(class Props& p) const;
    void _hive_decor(class Props& p) const;

    glm::vec4 _grass{1.0f}, _grass2{1.0f}, _path{1.0f}, _wood{1.0f}, _dark_wood{1.0f}, _hay{1.0f}, _water{1.0f};
    std::vector<float> _lanes;
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_bear();
