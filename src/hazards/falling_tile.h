#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/body_hazard.h"

class Area;
class MeshInstance;
struct Material;

// A floor tile that shakes when stepped on (or dropped by its level), falls away and may return.
class FallingTile final : public BodyHazard, public NetSynced {
public:
    // The numbers travel in snapshots.
    enum class State { SOLID = 0, SHAKING = 1, FALLEN = 2, REMOVED = 3 };
    static constexpr float GONE_TIME = 3.5f;
    static constexpr float JITTER = 0.06f;
    static constexpr float SINK_SPEED = 9.0f;
    static constexpr glm::vec3 SIZE{2.9f, 0.4f, 2.9f};

    explicit FallingTile(const HazardEnv& env) : BodyHazard(env, "falling_tile") {}

    glm::vec3 size = SIZE;
    glm::vec4 color{0.6f, 0.85f, 0.4f, 1.0f};
    glm::vec4 warn_color{1.0f, 0.55f, 0.2f, 1.0f};
    float shake_time = 0.55f;
    bool respawn = true;
    bool armed = true;  // stepping on it starts the fall
    State state = State::SOLID;
    float timer = 0.0f;  // seconds left shaking or fallen
    NodeRef<MeshInstance> mesh;
    NodeRef<Area> sensor;

    void setup(glm::vec4 p_color, glm::vec3 p_size = SIZE, bool on_step = true, bool p_respawn = true,
               float p_shake = 0.55f);
    // The tile's own material (null before setup).
    [[nodiscard]] Material* mat() const;

    // Starts the fall of a solid tile; nothing otherwise.
    void drop();

    [[nodiscard]] float net_get() const override { return static_cast<float>(state); }
    // Only ever moves the tile forward.
    void net_set(float v) override;
    void net_client() override { armed = false; }

    void physics_process(double delta) override;

private:
    void _solid_step();
    void _shake_step(float delta);
    void _fallen_step(float delta);
    void _fall();
    void _set_color(glm::vec4 c);
    [[nodiscard]] glm::vec3 _home() const { return {0.0f, -size.y * 0.5f, 0.0f}; }

    int _racers_on = 0;  // racers in the sensor, by its entries and exits
};
