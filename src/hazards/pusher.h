#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;

// A block sliding to and fro across the track that throws racers aside and back along the course.
class Pusher final : public Hazard, public NetSynced, public DangerSource {
public:
    static constexpr glm::vec3 SIZE{3.2f, 1.6f, 1.4f};
    static constexpr float SIDE = 9.0f;
    static constexpr float UP = 6.0f;
    static constexpr float BACK = 3.5f;
    static constexpr float SLOW = 1.0f;  // m/s: slower than this, racers go away from the centre

    explicit Pusher(const HazardEnv& env) : Hazard(env, "pusher") {}

    float travel = 5.0f;
    float speed = 1.6f;
    float phase = 0.0f;
    const glm::vec3 size = SIZE;
    glm::vec4 color{0.35f, 0.55f, 1.0f, 1.0f};
    NodeRef<Node3D> block;
    NodeRef<Area> area;

    void setup(float p_travel, float p_speed, float p_phase, glm::vec4 p_color);

    // The block's x offset at clock t.
    [[nodiscard]] float block_x(double t) const;
    void set_clock(double t);

    [[nodiscard]] bool danger(float x, float t0, float t1) const override;

    [[nodiscard]] float net_get() const override { return static_cast<float>(clock); }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;

private:
    float _prev_x = 0.0f;

    int _racers_in = 0;  // in `area`, by its entries and exits
};
