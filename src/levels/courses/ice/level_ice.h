#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class EventValues;
class Props;

// "ice": two laps through frozen stone halls below ground: a pillar hall on smooth ice swept by
// bars, a hall where icicles fall and freeze whoever they hit, a hall of gum patches and a narrow
// ice bridge over the void; a ramp up to the finish platform. The host drops the icicles and sends
// each to the clients as an "ice" event.
class LevelIce final : public LevelBase {
public:
    static constexpr std::string_view ID = "ice";
    static constexpr float WIDTH = 14.0f;
    static constexpr float LAP = 112.0f;
    static constexpr float FINISH_Z = -146.0f - LAP;
    static constexpr float ICE = 0.14f;
    // (start, end) along -z: lap 1 pillar hall, lap 1 bridge, lap 2 pillar hall, lap 2 bridge.
    static constexpr std::array<std::array<float, 2>, 4> ICE_ZONES = {
        {{-14.0f, -50.0f}, {-104.0f, -126.0f}, {-126.0f, -162.0f}, {-216.0f, -238.0f}}};
    static constexpr std::array<std::array<float, 2>, 2> ICICLE_Z = {{{-52.0f, -78.0f}, {-164.0f, -190.0f}}};
    static constexpr glm::vec4 C_ICE{0.72f, 0.9f, 1.0f, 1.0f};
    static constexpr glm::vec4 C_STONE{0.5f, 0.55f, 0.68f, 1.0f};
    static constexpr glm::vec4 C_STONE2{0.42f, 0.46f, 0.6f, 1.0f};
    static constexpr glm::vec4 C_PILLAR{0.62f, 0.68f, 0.8f, 1.0f};
    static constexpr glm::vec4 C_BAR{0.4f, 0.75f, 1.0f, 1.0f};
    // The long bar's reach: it clears the last pillar row (3.45 m from its hub) and the icicle
    // hall's spawn (5.5 m), so it can neither sweep through stone nor knock a racer as it respawns.
    static constexpr float LONG_ARM = 3.2f;
    static constexpr float SHORT_ARM = 2.4f;
    static constexpr float ICICLE_DELAY_MIN = 0.5f;
    static constexpr float ICICLE_DELAY_MAX = 2.0f;

    // One paved hall as laid.
    struct Hall {
        float z0, z1;
        bool icy;
    };

    LevelIce();
    ~LevelIce() override;

    std::vector<Hall> halls;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] float friction_at(glm::vec3 pos) const override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    void net_client() override;
    void net_event(const Value::Array& args) override;

    // The icicle rain, on the host and offline.
    void physics_process(double delta) override;

    // One icicle onto (x, 0, z), shattering after `delay` s; values out of range are dropped.
    void _icicle(float x, float z, float delay);
    [[nodiscard]] float ice_timer() const { return _ice_t; }
    // A bar's arm by its z within its lap.
    [[nodiscard]] static float bar_arm(float lap_z);

private:
    void _start();
    void _lap(float o, int h);
    void _finish();
    void _hall(float z0, float z1, glm::vec4 colour);
    void _pickup(glm::vec3 pos);
    void _bar(float o, float z, float speed);
    void _drop();
    void _on_ice(const EventValues& e);

    // Scenery.
    void _story();
    void _halls(Props& p, Props& g);
    void _pillar_art(Props& p) const;
    void _bridge_art(Props& g) const;
    void _finish_art(Props& p) const;
    void _hills(Props& p);
    void _torches(Props& p, Props& g) const;
    void _mammoth(Props& p);

    float _ice_t = 1.0f;
    bool _client = false;
};

// The frozen catacombs for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_ice();
