#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "levels/party/arena_bot/perch_arena.h"
#include "levels/party/team_shared/team_arena.h"

class EventValues;
class MeshInstance;
class Props;

// "bule": a team game under two sinking ceilings of bubble stacks, one over each half of the
// arena. Pushing over a cell shoots the racer's next bubble up onto the bottom of that cell's
// stack; three or more touching of one colour pop, with whatever then hangs from nothing. A field
// cleared wins at once, a bubble below the red line loses at once, else fewer bubbles win at 150 s.
class LevelBule final : public TeamArena, public PerchArena {
public:
    static constexpr std::string_view ID = "bule";
    static constexpr int NX = 5;
    static constexpr int NZ = 4;
    static constexpr int CELLS = NX * NZ;
    static constexpr float CELL = 1.7f;
    static constexpr float BR = 0.42f;
    static constexpr float STEP = 0.86f;
    static constexpr float Y0 = 11.0f;
    static constexpr float LOSE_Y = 1.5f;
    static constexpr float SHOT_SPEED = 16.0f;
    static constexpr int MAXK = 12;
    static constexpr std::array<glm::vec4, 4> COLS = {{{1.0f, 0.35f, 0.4f, 1.0f},
                                                       {1.0f, 0.85f, 0.2f, 1.0f},
                                                       {0.35f, 0.85f, 0.4f, 1.0f},
                                                       {0.4f, 0.6f, 1.0f, 1.0f}}};
    static constexpr uint64_t SEED_BASE = 8507;
    static constexpr uint64_t SEED_STEP = 7919;
    static constexpr float BIG_DROP = 0.3f;
    static constexpr int BIG_POP = 6;

    using Stack = std::array<int, MAXK>;

    struct Shot {
        NodeRef<Node3D> bubble;
        int t = 0, i = 0, j = 0, colour = 0;
        float y = 0.0f, target_y = 0.0f;
        const Racer* shooter = nullptr;
    };
    // What the level keeps of each racer between steps.
    struct Seat {
        float last_cd = 0.0f;
        double since = 0.0;   // seconds since it got its colour
        double wait = -1.0;   // a bot's wait before its next shot; below 0 until first drawn
    };

    LevelBule() : TeamArena("level_bule", false) {}

    int v = 0;
    int ncol = 3;
    float fall_speed = 0.03f;
    std::array<std::array<Stack, CELLS>, 2> stacks{};
    std::array<float, 2> ceil_y{Y0, Y0};
    std::map<const Racer*, int> next_col;
    int winner = -1;
    std::vector<Shot> shots;
    Random rng;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& a) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void process(double delta) override;

    [[nodiscard]] std::optional<double> push_urge(const Racer&, const Racer&) const override { return 0.02; }
    [[nodiscard]] int alive_count() const override;
    [[nodiscard]] std::optional<std::string> live_status(const Racer& r) const override;
    [[nodiscard]] std::optional<std::string> result_text(const Racer& r) const override;
    [[nodiscard]] int deciding_team() const override;
    [[nodiscard]] glm::vec3 bot_target(Racer& r, PerchBrain& brain) override;

    [[nodiscard]] static float _x0(int t) { return t == RED ? -NX * CELL - 1.0f : 1.0f; }
    [[nodiscard]] static glm::vec3 _cell_center(int t, int i, int j);
    // [t, i, j] of the cell under the horizontal position, red first.
    [[nodiscard]] static std::optional<std::array<int, 3>> cell_at(glm::vec3 p);
    [[nodiscard]] float bubble_y(int t, int k) const { return ceil_y[static_cast<size_t>(t)] - BR - static_cast<float>(k) * STEP; }
    [[nodiscard]] static int bottom(const Stack& s);
    [[nodiscard]] int count(int t) const;
    [[nodiscard]] Stack& stack(int t, int i, int j) { return stacks[static_cast<size_t>(t)][static_cast<size_t>(i * NZ + j)]; }
    [[nodiscard]] static double code_of(const Stack& s);
    [[nodiscard]] static Stack stack_of(double code);

    // Rules, host and offline.
    void shoot(Racer& r);
    void attach(int t, int i, int j, int colour, const Racer* shooter);
    void deal(Racer& r);
    [[nodiscard]] int colour_of(const Racer& r) const;
    void finish(int t);
    [[nodiscard]] bool field_dirty(int t) const { return _dirty[static_cast<size_t>(t)]; }

private:
    void _world();
    void _arena();
    void _spawns();
    void _starting_stacks();
    void _fields();
    void _step_shots(double delta);
    void _push_shots();
    void _bot_shots(double delta);
    [[nodiscard]] bool _end_tests();
    // Pops the group of the new bubble at (i, j, k) and what then hangs from nothing; the count.
    int _pop(int t, int i, int j, int k);
    [[nodiscard]] int _group_size(int t, int i, int j, int k) const;
    void _redraw(int t);
    void _on_shot(const EventValues& e);
    void _on_pop(const EventValues& e);
    void _on_win(const EventValues& e);
    Node3D* _flying(int colour, glm::vec3 at);
    void on_team_assigned(Racer& r, int t) override;

    // Scenery, in level_bule_build.cpp.
    void _scenery();

    glm::vec4 _floor{1.0f};
    std::array<bool, 2> _dirty{true, true};
    std::array<NodeRef<Node3D>, 2> _field;
    std::array<NodeRef<Node3D>, 2> _field_mesh;
    std::map<const Racer*, Seat> _seats;
    std::map<const Racer*, NodeRef<Node3D>> _heads;
    std::map<const Racer*, int> _head_shown;
    // A client's rising bubbles: from one height to another in `time` seconds.
    struct Rise {
        NodeRef<Node3D> node;
        float from = 0.0f, to = 0.0f;
        double t = 0.0, time = 0.05;
    };
    std::vector<Rise> _rising;
    bool _hq = false;
};

// The bubble battle for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_bule();
