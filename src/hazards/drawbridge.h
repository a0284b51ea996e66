#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Plate;
class StaticBody;

// A deck hinged at its near end that lowers while its plate is pressed and by itself for a few
// seconds in every cycle.
class DrawBridge final : public Hazard, public NetSynced {
public:
    static constexpr float UP = 1.35f;  // rad, raised
    static constexpr float SPEED = 1.6f;
    static constexpr float HOLD = 1.5f;
    static constexpr float EVERY = 22.0f;
    static constexpr float AUTO = 4.5f;
    static constexpr float DOWN_BELOW = 0.08f;  // rad: counts as down

    explicit DrawBridge(const HazardEnv& env) : Hazard(env, "drawbridge") {}

    NodeRef<Plate> plate;
    float length = 9.0f;
    float width = 3.0f;
    float angle = UP;
    NodeRef<Node3D> pivot;
    NodeRef<StaticBody> deck;

    // The hinge stands at the node's position; the deck reaches from it toward -z.
    void setup(Plate* p_plate, float p_length, float p_width, glm::vec4 color, glm::vec4 rail);

    [[nodiscard]] bool is_down() const { return angle < DOWN_BELOW; }
    [[nodiscard]] static int plank_count(float length);
    [[nodiscard]] double cycle_clock() const { return _clock; }
    [[nodiscard]] float hold() const { return _hold; }

    [[nodiscard]] float net_get() const override { return angle; }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;

private:
    void _build(Node3D& hinge, glm::vec4 color, glm::vec4 rail);
    void _set_angle(float a);

    float _hold = 0.0f;
    double _clock = 0.0;
};
