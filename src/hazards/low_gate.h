#pragma once

#include "hazards/body_hazard.h"

class Racer;

// A barrier across the course that a racer passes only crouching.
class LowGate final : public BodyHazard {
public:
    static constexpr float GAP = 0.95f;
    static constexpr float TOP = 2.9f;
    static constexpr float SIDE_MARGIN = 0.6f;
    static constexpr float BEHIND = 0.6f;
    static constexpr std::string_view GROUP = "low_gate";

    explicit LowGate(const HazardEnv& env) : BodyHazard(env, "low_gate") {}

    float width = 8.0f;

    // The gate's local +z side faces the racers' approach.
    void setup(float w, float yaw);

    [[nodiscard]] static int stripe_count(float w);
    // True when `r` stands in front of the opening, within `ahead` metres.
    [[nodiscard]] bool is_ahead_of(const Racer& r, float ahead) const;

private:
    void _build_arrow(float face_z, float y);
};
