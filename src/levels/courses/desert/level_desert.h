#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "round/level/level_base.h"

class Node3D;
class Props;

// "desert": two laps across the sand: dunes swept by a sandstorm that pushes racers sideways, a
// bridge of glass rows where only one pane is real, and a field of cacti and quicksand, then a
// ramp to a raised stone finish.
class LevelDesert final : public LevelBase {
public:
    static constexpr std::string_view ID = "desert";
    static constexpr float LAP = 82.1f;
    static constexpr float GLASS_STEP = 2.62f;
    // The second lap's bridge has two rows more.
    static constexpr float FINISH_Z = -113.0f - LAP - 2.0f * GLASS_STEP;
    static constexpr float GLASS_Z0 = -47.5f;
    static constexpr int GLASS_ROWS = 6;
    static constexpr float PANE_X = 1.4f;

    struct Zone {
        float z0, z1;
    };
    // The dune section of each lap, and its sideways push in m/s.
    static constexpr std::array<Zone, 2> WIND_Z = {{{-8.0f, -40.0f}, {-8.0f - LAP, -40.0f - LAP}}};
    static constexpr std::array<float, 2> WIND = {3.5f, 4.4f};
    // rad per second of the storm's sine: the wind turns every pi / 0.55 s.
    static constexpr double WIND_RATE = 0.55;
    static constexpr double NET_T_MAX = 3600.0;
    // How fast the flags turn after the wind, per second of frame time.
    static constexpr float FLAG_TURN = 3.0f;

    static constexpr glm::vec4 C_SAND{0.96f, 0.82f, 0.5f, 1.0f};
    static constexpr glm::vec4 C_SAND2{0.9f, 0.72f, 0.42f, 1.0f};
    static constexpr glm::vec4 C_STONE{0.8f, 0.62f, 0.4f, 1.0f};
    static constexpr glm::vec4 C_CACTUS{0.35f, 0.68f, 0.35f, 1.0f};
    static constexpr std::array<glm::vec4, 4> PAVE = {{
        {0.97f, 0.84f, 0.56f, 1.0f},
        {0.93f, 0.79f, 0.52f, 1.0f},
        {0.99f, 0.88f, 0.6f, 1.0f},
        {0.94f, 0.81f, 0.5f, 1.0f},
    }};

    LevelDesert() : LevelBase("level_desert") {}

    // The wind clock (s) and the direction last seen (+1 toward +x, -1 toward -x).
    double _t = 0.0;
    int _wind_dir = 1;
    // The eight flag holders, turned after the wind every frame.
    std::vector<NodeRef<Node3D>> flags;

    // +1 while sin(0.55 t) >= 0, else -1.
    [[nodiscard]] static int wind_now(double t);
    // The first wind zone that z lies in, widened by 2 pad before its start and pad beyond its
    // end; -1 for none.
    [[nodiscard]] static int _wind_zone(float z, float pad);
    // z where the lap's glass bridge ends, 0.1 m beyond its last row.
    [[nodiscard]] static float glass_end(float o, int rows);

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    void net_client() override;
    [[nodiscard]] Value net_level() const override;
    // Takes the host's clock, but never back across a change of wind (snapshots arrive late).
    void net_level_set(const Value& v) override;

    // Host and offline: the storm's clock and push while the round runs.
    void physics_process(double delta) override;
    // Every peer: the client's clock between snapshots, and the flags.
    void process(double delta) override;

    // The direction test: a new wind takes over, with its toast for a player in a zone.
    void wind_test();
    // The push of one host step on every racer standing in a wind zone.
    void push_racers();
    void turn_flags(double delta);
    [[nodiscard]] bool is_client() const { return _client; }

private:
    void _start();
    float _lap(float o, int h);
    void _dunes(float o, int h);
    float _glass(float o, int h);
    void _sands(float z3, int h);
    void _strip_walls(float z3);
    void _finish(float z4);
    void _flag(glm::vec3 pos);
    void _quicksand(glm::vec2 at, int h);
    void _cactus(float x, float z);

    // Scenery.
    void _story();
    void _pyramids(Props& p) const;
    void _sphinx(Props& p, glm::vec3 at) const;
    void _dunes_and_camels(Props& p) const;
    void _oasis(Props& p, glm::vec3 at) const;
    void _paving(Props& p) const;
    void _fences(Props& p) const;
    void _fortress(Props& p, float z) const;
    void _tumbleweeds();

    bool _client = false;
    // The z where each lap's quicksand field begins.
    std::array<float, 2> _z3{};
};

// The desert course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_desert();
