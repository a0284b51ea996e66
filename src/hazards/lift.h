#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/body_hazard.h"

class Area;
class Plate;

// A platform that rises while its plate is pressed, lingers a moment after, and rides up by
// itself after standing idle at the bottom. It is itself the solid body.
class Lift final : public BodyHazard, public NetSynced {
public:
    static constexpr float SPEED = 2.2f;
    static constexpr float AUTO = 18.0f;
    static constexpr float LINGER = 1.2f;
    static constexpr float AUTO_RIDE = 4.0f;  // seconds a ride on its own waits at the top
    static constexpr float TOP_SLACK = 0.05f;
    static constexpr glm::vec3 SIZE{3.6f, 0.5f, 3.6f};

    explicit Lift(const HazardEnv& env) : BodyHazard(env, "lift") {}

    NodeRef<Plate> plate;
    glm::vec3 size = SIZE;
    float y0 = 0.0f;
    float y1 = 5.0f;
    float h = 0.0f;  // above y0
    NodeRef<Area> sensor;

    // Place the lift's x and z first; it stands at `p_y0` with its top face at its position.
    void setup(Plate* p_plate, float p_y0, float p_y1, glm::vec3 p_size, glm::vec4 color);

    [[nodiscard]] bool going_up() const;
    [[nodiscard]] bool at_top() const { return h >= (y1 - y0) - TOP_SLACK; }
    [[nodiscard]] float idle() const { return _idle; }
    [[nodiscard]] float auto_left() const { return _auto; }

    [[nodiscard]] float net_get() const override { return h; }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;

private:
    void _build(glm::vec4 color);
    void _set_h(float v);
    void _carry(float dy);
    [[nodiscard]] bool _plate_pressed() const;

    float _idle = 0.0f;
    float _hold = 0.0f;
    float _auto = 0.0f;

    int _racers_in = 0;  // in `sensor`, by its entries and exits
};
