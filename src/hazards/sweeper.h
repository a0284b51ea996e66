#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;

// A bar turning about a post that throws racers sideways along its motion.
class Sweeper final : public Hazard, public NetSynced, public ThreatSource {
public:
    // Bound of the angle taken from a snapshot, radians either way.
    static constexpr double NET_ANGLE_MAX = 1.0e7;

    explicit Sweeper(const HazardEnv& env) : Hazard(env, "sweeper") {}

    float arm_len = 7.5f;
    float speed = 1.3f;
    float height = 0.65f;
    glm::vec4 color{0.95f, 0.3f, 0.35f, 1.0f};
    float knock_force = 12.0f;
    bool with_post = true;
    NodeRef<Node3D> pivot;
    NodeRef<Area> area;

    void setup(float p_len, float p_speed, float p_height, glm::vec4 p_color, float phase, bool p_with_post = true);

    // The bar's rotation about the vertical, in radians; it keeps growing through the round.
    [[nodiscard]] double angle() const { return _angle; }
    void set_angle(double a);

    [[nodiscard]] bool threat(glm::vec3 pos, float lookahead) const override;

    [[nodiscard]] float net_get() const override { return static_cast<float>(_angle); }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;

private:
    void _build();

    double _angle = 0.0;
    int _racers_in = 0;  // in `area`, by its entries and exits
};
