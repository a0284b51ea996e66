#pragma once

// Offered by hazards that cross the track on one line of constant z (a level's `pendulums`).
class DangerSource {
public:
    virtual ~DangerSource() = default;
    // True when the hazard covers world lateral position `x` at a sampled moment between `t0`
    // and `t1` seconds from now.
    [[nodiscard]] virtual bool danger(float x, float t0, float t1) const = 0;
};
