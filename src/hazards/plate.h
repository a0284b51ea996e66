#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;
class MeshInstance;

// A pressure plate: pressed while a racer that is still in the round stands on it.
class Plate final : public Hazard, public NetSynced {
public:
    static constexpr glm::vec4 BASE_COLOR{0.35f, 0.35f, 0.4f, 1.0f};
    static constexpr glm::vec4 ON_COLOR{0.3f, 1.0f, 0.4f, 1.0f};
    static constexpr glm::vec4 OFF_COLOR{1.0f, 0.3f, 0.25f, 1.0f};
    static constexpr float CAP_UP = 0.2f;     // cap centre height when free
    static constexpr float CAP_DOWN = 0.1f;   // and when pressed
    static constexpr float CAP_EASE = 15.0f;  // per second
    static constexpr float SENSOR_H = 1.2f;

    explicit Plate(const HazardEnv& env) : Hazard(env, "plate") {}

    float radius = 1.1f;
    bool pressed = false;
    NodeRef<Racer> presser;  // none on clients
    NodeRef<MeshInstance> cap;
    NodeRef<Area> sensor;

    void setup(float p_radius = 1.1f);
    // Levels may give their plates their own colour pair after setup.
    void set_colors(glm::vec4 on, glm::vec4 off);
    [[nodiscard]] glm::vec4 on_col() const { return _on_col; }
    [[nodiscard]] glm::vec4 off_col() const { return _off_col; }

    [[nodiscard]] float net_get() const override { return pressed ? 1.0f : 0.0f; }
    void net_set(float v) override;
    // Only the host decides who stands on a plate.
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;
    void process(double delta) override;

private:
    glm::vec4 _on_col = ON_COLOR;
    glm::vec4 _off_col = OFF_COLOR;

    int _racers_in = 0;  // in `sensor`, by its entries and exits
};
