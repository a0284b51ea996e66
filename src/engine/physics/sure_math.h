#pragma once

// Private to src/engine/physics: double-precision helpers of the sure-answer tests, which work
// out bounds on the library's single-precision shapes.

#include <cmath>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

namespace sure_math {

using dvec3 = glm::dvec3;

inline dvec3 to_d(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// At least the length of v.
inline double size(const dvec3& v) { return std::abs(v.x) + std::abs(v.y) + std::abs(v.z); }

inline bool finite(const dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// v in the frame of basis b (its transpose applied).
inline dvec3 back(const btMatrix3x3& b, const dvec3& v) {
    return {b[0][0] * v.x + b[1][0] * v.y + b[2][0] * v.z, b[0][1] * v.x + b[1][1] * v.y + b[2][1] * v.z,
            b[0][2] * v.x + b[1][2] * v.y + b[2][2] * v.z};
}

}  // namespace sure_math
