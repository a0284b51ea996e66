#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;
class Label3D;
class MeshInstance;

// A floating mystery cube that gives its taker one of three random power-ups, then returns.
class Pickup final : public Hazard, public NetSynced {
public:
    static constexpr float RESPAWN = 6.0f;
    static constexpr float FREEZE_R = 7.0f;
    static constexpr float TRICK_TIME = 1.6f;

    enum class Power { SNOWFLAKE, FIRE_ROCKET, TRICK };
    struct PowerRow {
        double below;  // the draw k picks this row while under this bound
        Power power;
        std::string_view message;
    };
    static constexpr std::array<PowerRow, 3> POWERS = {{
        {0.45, Power::SNOWFLAKE, "FULG DE NEA! I-ai inghetat pe toti!"},
        {0.75, Power::FIRE_ROCKET, "RACHETA DE FOC! Fugi!"},
        {1.0, Power::TRICK, "PACALEALA! Te-ai inghetat singur!"},
    }};

    explicit Pickup(const HazardEnv& env) : Hazard(env, "pickup") {}

    NodeRef<Area> area;
    NodeRef<MeshInstance> cube;
    NodeRef<Label3D> label;  // null where labels are not offered

    // `p_main` is the round controller whose racers and toasts the pickup uses.
    void setup(Main* p_main);

    [[nodiscard]] bool is_taken() const { return _taken; }
    [[nodiscard]] float time_left() const { return _left; }
    [[nodiscard]] static Power power_for(double k);

    [[nodiscard]] float net_get() const override { return _taken ? 1.0f : 0.0f; }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;
    void process(double delta) override;

private:
    void _take(Racer& taker);
    void _apply(Power power, Racer& taker);
    void _show(bool on);

    bool _taken = false;
    float _left = 0.0f;
    double _display_t = 0.0;

    int _racers_in = 0;  // in `area`, by its entries and exits
};
