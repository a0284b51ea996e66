#pragma once

#include <glm/glm.hpp>

// Offered by rotating bars (a level's `sweepers`).
class ThreatSource {
public:
    virtual ~ThreatSource() = default;
    // True when the hazard will pass over the horizontal position of `pos` within `lookahead` s.
    [[nodiscard]] virtual bool threat(glm::vec3 pos, float lookahead) const = 0;
};
