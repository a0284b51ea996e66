#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "levels/courses/escape/escape_rooms.h"
#include "round/level/level_base.h"

class EventValues;
class MeshInstance;
class Props;
class Racer;

// "escape": four closed rooms in a row, each opened by its puzzle or by itself after a while,
// then a bridge of false tiles and a ramp to the raised finish.
class LevelEscape : public LevelBase, public BoardHooks {
public:
    static constexpr std::string_view ID = "escape";
    static constexpr int NET_COUNT = 15;

    LevelEscape() : LevelBase("level_escape") {}

    int v = 0;
    Random rng;
    EscapeRooms rooms;
    NodeRef<Node3D> key_node;
    NodeRef<Node3D> crate_node;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return EscapeRooms::FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    BoardHooks* board_hooks() override { return this; }
    [[nodiscard]] std::optional<std::vector<std::pair<std::string, bool>>> objectives() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& values) override;
    void net_event(const Value::Array& args) override;
    void net_client() override;

    void physics_process(double delta) override;
    void process(double delta) override;

    // The host's rules of one running step.
    void step_rules(double delta);
    // Door animation of one step or frame.
    void animate_doors(double delta);
    void press_switch(int i);
    // Opens door i once, with its toast (a translated text), console line and event.
    void open(int i, const std::string& message);
    // The per-frame display: blinking path, floating key, lamps and the flashed code.
    void show(double delta);
    [[nodiscard]] bool is_client() const { return _client; }

private:
    // Build steps.
    void _world();
    void _start();
    void _door_walls();
    void _crate();
    void _bridge();
    void _finish();
    void _room0();
    void _room1();
    void _switch_setup();
    void _room2();
    void _crate_mark();
    void _route();
    void _key_model();
    void _decor();
    void _bookcases(Props& p) const;
    void _pictures(Props& p, Props& g) const;

    // Rule steps.
    void _door_timers();
    void _push_crate(double delta);
    void _hint(double delta);
    void _bridge_memory();
    void _plates();
    void _switch_rule();
    void _key_rule();
    void _code_rule();
    void _code_press(int i);
    void _set_crate(glm::vec3 p);
    void _drop_key(Racer& r);

    void _on_open(const EventValues& e);
    void _on_hint(const EventValues& e);
    void _play(std::string_view name, float db, float pitch = 1.0f) const;
    [[nodiscard]] int _racer_index(const Racer* r) const;
    [[nodiscard]] bool _dbg() const;

    void _show_lamps();
    void _flash();

    bool _client = false;
    glm::vec4 _wall{1.0f}, _floor{1.0f}, _floor2{1.0f}, _wood{1.0f};
    MaterialPtr _lit_path, _floor2_mat, _lamp_on, _lamp_off, _code_on, _code_off;
    // The safe tiles' meshes with their row.
    std::vector<std::pair<NodeRef<MeshInstance>, int>> _safe_meshes;
    std::array<NodeRef<MeshInstance>, 3> _sw_lamps{};
    std::array<NodeRef<MeshInstance>, 3> _code_lamps{};
    NodeRef<MeshInstance> _flash_panel;
    std::array<NodeRef<MeshInstance>, 3> _flash_marks{};
    MaterialPtr _flash_mat;
    std::array<MaterialPtr, 3> _mark_mats{};
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_escape();
