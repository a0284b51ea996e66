#pragma once

#include <array>
#include <span>

#include <glm/glm.hpp>

#include "kit/look_dict.h"

// One eye of a look: its centre in the body frame (y up from the feet, -z forward) and radius.
struct EyeSpot {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

// The eyes of a look, the left one (negative x) first; one or two.
struct EyeSet {
    std::array<EyeSpot, 2> spots{};
    int count = 0;

    std::span<const EyeSpot> all() const& { return {spots.data(), static_cast<size_t>(count)}; }
    // A view into a temporary would dangle.
    std::span<const EyeSpot> all() const&& = delete;
    const EyeSpot& first() const { return spots[0]; }
};

// Where a look's eyes sit and how big they are.
class Eyes {
public:
    static EyeSet eyes(const LookDict& l);
};
