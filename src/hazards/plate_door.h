#pragma once

#include <array>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class MeshInstance;
class Plate;
class StaticBody;

// A gate that sinks into the floor while all its plates are pressed, and by itself for a few
// seconds in every cycle.
class PlateDoor final : public Hazard, public NetSynced {
public:
    static constexpr float HOLD = 2.5f;
    static constexpr float EVERY = 22.0f;
    static constexpr float AUTO = 3.5f;
    static constexpr float SPEED = 5.0f;
    static constexpr float DEPTH = 0.6f;
    static constexpr float BULB_R = 0.3f;
    static constexpr glm::vec4 BULB_ON{0.3f, 1.0f, 0.4f, 1.0f};
    static constexpr glm::vec4 BULB_OFF{0.35f, 0.1f, 0.1f, 1.0f};

    explicit PlateDoor(const HazardEnv& env) : Hazard(env, "plate_door") {}

    std::vector<NodeRef<Plate>> plates;
    float width = 4.0f;
    float height = 3.0f;
    NodeRef<StaticBody> gate;
    float down = 0.0f;  // metres sunk
    std::array<NodeRef<MeshInstance>, 2> bulbs;

    void setup(std::span<Plate* const> p_plates, float p_width, float p_height, glm::vec4 color);

    [[nodiscard]] bool is_open() const { return down > 0.8f * height; }
    // Every plate pressed; true for an empty list.
    [[nodiscard]] bool both() const;
    [[nodiscard]] double cycle_clock() const { return _clock; }
    [[nodiscard]] float hold() const { return _hold; }

    [[nodiscard]] float net_get() const override { return down; }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;
    void process(double delta) override;

private:
    void _set_down(float d);
    [[nodiscard]] float _open_depth() const { return height + 0.1f; }

    NodeRef<Node3D> _sinking;  // the gate body, or its mesh holder without physics
    float _hold = 0.0f;
    double _clock = 0.0;
};
