#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "round/level/level_base.h"

class EventValues;
class MeshInstance;
class StaticBody;

// "shiftmaze": a grid maze whose violet walls swap between two layouts every few seconds; the
// walls about to change flash first, and a wall rising under a racer pushes it aside.
class LevelShiftMaze : public LevelBase {
public:
    static constexpr std::string_view ID = "shiftmaze";
    static constexpr float Z0 = -8.0f;
    static constexpr float WALL_H = 2.2f;
    static constexpr double WARN = 1.5;
    static constexpr float TOP = 2.5f;
    static constexpr float SUNK = -(WALL_H + 0.05f);
    static constexpr float WALL_SPEED = 6.0f;
    static constexpr glm::vec4 C_MAGIC{0.85f, 0.45f, 1.0f, 1.0f};
    static constexpr glm::vec4 C_WARN{1.0f, 0.95f, 0.6f, 1.0f};
    // The highest layout version and clock a snapshot may carry.
    static constexpr double MAX_VERSION = 1.0e6;
    static constexpr double MAX_T = 1.0e6;

    // One world's grid.
    struct Grid {
        int cols = 9;
        int rows = 14;
        float cell = 3.0f;
        double shift = 8.0;
    };
    static constexpr std::array<Grid, 10> GRIDS = {{{9, 14, 3.0f, 8.0},
                                                     {7, 12, 3.4f, 10.0},
                                                     {8, 13, 3.2f, 9.0},
                                                     {9, 14, 3.0f, 8.0},
                                                     {10, 15, 2.9f, 7.0},
                                                     {9, 13, 3.0f, 8.0},
                                                     {8, 12, 3.2f, 9.0},
                                                     {9, 14, 3.1f, 8.0},
                                                     {10, 15, 2.9f, 7.0},
                                                     {9, 14, 3.0f, 7.0}}};

    using Cell = glm::ivec2;  // (row, column)

    struct Wall {
        NodeRef<StaticBody> node;
        bool fixed = false;
        bool up = false;
        std::string key;
        bool across = false;  // an "h" wall
        glm::vec3 base{0.0f};
        std::array<bool, 2> in{};  // held by layout 0, layout 1
        NodeRef<MeshInstance> mesh;
        bool flashing = false;
    };

    LevelShiftMaze() : LevelBase("level_shiftmaze") {}

    int v = 0;
    Random rng;
    int COLS = 9;
    int ROWS = 14;
    float CELL = 3.0f;
    double SHIFT = 8.0;
    float X0 = -13.5f;
    float FINISH_Z = -64.0f;
    std::map<std::string, Wall> walls;
    std::array<std::set<std::string>, 2> configs;
    int cfg = 0;
    int version = 0;
    double _t = 0.0;
    MaterialPtr magic_mat;
    MaterialPtr warn_mat;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& values) override;
    void net_event(const Value::Array& args) override;
    void net_client() override;

    void physics_process(double delta) override;
    void process(double delta) override;

    // Grid queries.
    [[nodiscard]] glm::vec3 cell_center(int r, int c) const;
    [[nodiscard]] Cell cell_of(glm::vec3 p) const;
    [[nodiscard]] int entry_col() const { return COLS / 2; }
    [[nodiscard]] float exit_z() const { return Z0 - static_cast<float>(ROWS) * CELL; }
    [[nodiscard]] bool open_between(int r, int c, int r2, int c2) const;
    [[nodiscard]] bool is_border(std::string_view key) const;

    // The seconds until the next swap.
    [[nodiscard]] double next_swap() const;
    // Host and offline: the next layout, its rising walls clearing their places first.
    void swap();
    // A wall rising at a swap moves the racers standing in its place out of it.
    void clear_wall(const Wall& w);
    // The layout `c` of version `ver`, from an event or a snapshot; only a newer one is taken.
    bool take_layout(int c, int ver, float db);

private:
    void _world();
    void _start();
    void _floor_and_finish();
    void _maze();
    void _wall_body(Wall& w);
    void _apply_layout();
    // Advances the clock and moves and tints the movable walls.
    void _run(double delta, bool rules);
    void _move_walls(double delta);
    void _on_shift(const EventValues& e);
    void _play(std::string_view name, float db) const;
    void _decor();
    [[nodiscard]] Wall* _wall_at(bool across, int r, int c) const;

    glm::vec4 _floor{1.0f}, _floor2{1.0f}, _hedge{1.0f}, _stone{1.0f};
    bool _client = false;
    // Walls by place, for the bots' many queries: across[r * cols + c], along[r * (cols + 1) + c].
    std::vector<Wall*> _across, _along;
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_shiftmaze();
