#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;

// A sticky patch that slows racers while they are on it and a moment after.
class Gum final : public Hazard, public NetSynced {
public:
    static constexpr float STICKY_TIME = 0.12f;

    explicit Gum(const HazardEnv& env) : Hazard(env, "gum") {}

    glm::vec2 size{3.0f, 3.0f};
    NodeRef<Area> area;

    void setup(glm::vec2 p_size, glm::vec4 c = {1.0f, 0.45f, 0.75f, 1.0f});

    // Nothing to carry, but the gum keeps its place among the synced hazards.
    [[nodiscard]] float net_get() const override { return 0.0f; }
    void net_set(float /*v*/) override {}
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;

private:
    int _racers_in = 0;  // in `area`, by its entries and exits
};
