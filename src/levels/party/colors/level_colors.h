#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/render/material.h"
#include "levels/party/arena_shared/phase_cycle.h"
#include "levels/party/colors/colors_arena.h"
#include "round/level/level_base.h"

class FallingTile;
class EventValues;
class Props;

// "colors": a stage of 5 x 5 coloured tiles over the sea. A colour is called; when the call runs
// out every tile of another colour falls, and comes back in a new colouring.
class LevelColors final : public LevelBase, public PhaseCycle, public ColorsArena {
public:
    static constexpr std::string_view ID = "colors";
    static constexpr int GRID = 5;
    static constexpr int TILE_COUNT = GRID * GRID;
    static constexpr float STEP = 3.3f;
    static constexpr float TILE = 3.2f;
    static constexpr int COLOR_COUNT = 5;
    static constexpr std::array<glm::vec4, COLOR_COUNT> COLS = {{
        {0.95f, 0.3f, 0.3f, 1.0f},
        {0.3f, 0.55f, 1.0f, 1.0f},
        {0.4f, 0.85f, 0.35f, 1.0f},
        {1.0f, 0.85f, 0.25f, 1.0f},
        {0.75f, 0.45f, 1.0f, 1.0f},
    }};
    static constexpr std::array<std::string_view, COLOR_COUNT> NAMES = {"ROSU", "ALBASTRU", "VERDE", "GALBEN", "MOV"};
    static constexpr float SHAKE = 0.5f;
    static constexpr double BACK_AFTER = 4.3;
    static constexpr double FIRST_CALL = 1.5;
    static constexpr double WAIT = 1.2;
    static constexpr float SPAWN_R = 3.5f;
    static constexpr glm::vec4 C_SIGN_IDLE{1.0f, 1.0f, 1.0f, 1.0f};

    LevelColors()
        : LevelBase("level_colors"),
          PhaseCycle({.first_call = FIRST_CALL, .wait = WAIT, .call_from = 4.5, .call_to = 2.2,
                      .back_after = BACK_AFTER}) {}

    std::vector<NodeRef<FallingTile>> tiles;
    std::vector<int> tile_col;
    int target = -1;
    double _t = 0.0;
    int _pending_target = 0;
    MaterialPtr sign_mats;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;

    // A place to stand for the called colour, or none.
    [[nodiscard]] std::optional<glm::vec3> safe_tile_near(glm::vec3 pos) const override;
    [[nodiscard]] int called() const override { return target; }
    // A new colouring: 25 colour indices in tile order with exactly g of the next colour, then
    // the next colour.
    [[nodiscard]] std::vector<int> _random_colors(int g) const;
    // Every tile takes its new colour index and resting colour; `paint` shows it at once.
    void _recolor(const std::vector<int>& colors, bool paint);
    [[nodiscard]] glm::vec3 tile_centre(int i) const;

private:
    void _tiles();
    void _sign();
    void on_call() override;
    void on_drop(double k) override;
    void on_back() override;
    void _on_call(const EventValues& e);
    void _on_colors(const EventValues& e);
    void _on_back(const EventValues& e);
    void _call(int c);
    void _drop();
    void _back();
    void _paint_all();
    void _sign_color(glm::vec4 c);
    void _play(std::string_view name, float db, float pitch) const;

    // Scenery.
    void _scenery();
    void _stage(Props& p, Props& g) const;
    void _towers(Props& p, Props& g) const;
    void _paint_props(Props& p) const;
    void _sea_decor(Props& p) const;
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_colors();
