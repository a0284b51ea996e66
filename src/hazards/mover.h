#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/body_hazard.h"

class Area;
class MeshInstance;

// A platform that slides to and fro or spins, carrying the racers that stand on it. It is itself
// the solid body; its top face lies at its position.
class Mover final : public BodyHazard, public NetSynced {
public:
    enum class Kind { SLIDE, SPIN };
    static constexpr glm::vec3 SIZE{3.0f, 0.6f, 3.0f};
    static constexpr float SENSOR_MARGIN = 0.2f;
    static constexpr float SENSOR_UP = 0.4f;  // the sensor's centre above the top face

    explicit Mover(const HazardEnv& env) : BodyHazard(env, "mover") {}

    Kind kind = Kind::SLIDE;
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // its length is the amplitude; it may point up
    float speed = 1.0f;
    float phase = 0.0f;
    glm::vec3 size = SIZE;  // a spin: radius, thickness, radius
    glm::vec4 color{1.0f};
    bool round_shape = false;
    int teeth = 0;
    NodeRef<MeshInstance> mesh;  // levels restyle it and hang decorations on it
    NodeRef<Area> sensor;
    glm::vec3 vel{0.0f};  // the slide's velocity over the last step

    // Place the node first: its position becomes the slide's home.
    void setup_slide(glm::vec3 p_axis, float p_speed, float p_phase, glm::vec3 p_size, glm::vec4 p_color,
                     bool p_round = false);
    void setup_spin(float radius, float height, float p_speed, glm::vec4 p_color, int p_teeth = 0,
                    float p_phase = 0.0f);

    [[nodiscard]] glm::vec3 home() const { return _home; }
    // The platform's radius when it is round.
    [[nodiscard]] float radius() const { return kind == Kind::SPIN ? size.x : size.x * 0.5f; }
    // Sets the clock and the pose that follows from it.
    void set_clock(double t);

    [[nodiscard]] float net_get() const override { return static_cast<float>(clock); }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;

private:
    void _build();
    void _build_teeth(MeshInstance& m, float r, float thick);
    void _pose();
    void _carry();

    glm::vec3 _home{0.0f};

    int _racers_in = 0;  // in `sensor`, by its entries and exits
};
