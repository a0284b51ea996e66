#pragma once

#include <array>

#include "engine/core/node_ref.h"
#include "engine/render/material.h"
#include "hazards/hazard.h"

class Area;

// A floor pad that gives a racer a short burst of speed each time it steps on.
class BoostPad final : public Hazard {
public:
    static constexpr float BOOST = 1.6f;
    static constexpr int CHEVRONS = 3;
    static constexpr double LIGHT_STEPS = 6.0;  // per second

    explicit BoostPad(const HazardEnv& env) : Hazard(env, "boost_pad") {}

    NodeRef<Area> area;
    std::array<NodeRef<Node3D>, CHEVRONS> chevrons;
    MaterialPtr lit;
    MaterialPtr unlit;

    void setup();

    // Chevron lit now, counting from the back one.
    [[nodiscard]] int lit_chevron() const;

    void process(double delta) override;

private:
    void _on_enter(Node& body);
    void _light(int k);

    double _display_t = 0.0;
    int _lit = -1;
};
