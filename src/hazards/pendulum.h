#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;

// A hammer or blade swinging across the track on a gantry; the blade splits racers.
class Pendulum final : public Hazard, public NetSynced, public DangerSource {
public:
    static constexpr float HAMMER_SIDE = 13.0f;
    static constexpr float HAMMER_UP = 6.5f;
    static constexpr float BLADE_SIDE = 2.0f;
    static constexpr float BLADE_UP = 1.5f;
    static constexpr float BLADE_PROTECT_EXTRA = 1.0f;  // on top of the split time
    static constexpr float END_OF_SWING = 0.3f;         // rad/s
    static constexpr float DANGER_REACH = 1.5f;

    explicit Pendulum(const HazardEnv& env) : Hazard(env, "pendulum") {}

    float length = 5.6f;
    float amp = 1.05f;
    float speed = 2.0f;
    float phase = 0.0f;
    float pivot_h = 6.8f;
    glm::vec4 color{0.95f, 0.45f, 0.2f, 1.0f};
    bool blade = false;  // set before setup
    NodeRef<Node3D> pivot;
    NodeRef<Area> area;

    void setup(float p_amp, float p_speed, float p_phase, glm::vec4 p_color);

    [[nodiscard]] float swing_angle(double t) const;
    // Angular speed of the swing at clock t.
    [[nodiscard]] float swing_rate(double t) const;
    // The head's x offset from the origin `t` seconds after the current clock.
    [[nodiscard]] float head_x(double t) const;
    void set_clock(double t);

    [[nodiscard]] bool danger(float x, float t0, float t1) const override;

    [[nodiscard]] float net_get() const override { return static_cast<float>(clock); }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;

private:
    void _build_gantry();
    void _build_head(Node3D& p);
    void _hit(Racer& r, float side);

    int _racers_in = 0;  // in `area`, by its entries and exits
};
