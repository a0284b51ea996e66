#include "engine/physics/sure_hit.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace {

// The library's casts work in single precision: a centimetre, plus a hundredth of a millimetre
// per metre of the coordinates in play, is far beyond their rounding and their stopping distance.
constexpr double BASE_GAP = 1e-2;   // m
constexpr double REACH_GAP = 1e-5;  // m per m
constexpr double FLAT = 1e-12;      // a direction component this small runs along the slab

using dvec3 = glm::dvec3;

dvec3 to_d(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// At least the length of v.
double size(const dvec3& v) { return std::abs(v.x) + std::abs(v.y) + std::abs(v.z); }

bool finite(const dvec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// v in the frame of basis b (its transpose applied).
dvec3 back(const btMatrix3x3& b, const dvec3& v) {
    return {b[0][0] * v.x + b[1][0] * v.y + b[2][0] * v.z, b[0][1] * v.x + b[1][1] * v.y + b[2][1] * v.z,
            b[0][2] * v.x + b[1][2] * v.y + b[2][2] * v.z};
}

}  // namespace

bool sure_hit(const btVector3& from, const btVector3& to, const btCollisionObject& other) {
    const btCollisionShape* target = other.getCollisionShape();
    if (target->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto* box = static_cast<const btBoxShape*>(target);
    const dvec3 core = to_d(box->getImplicitShapeDimensions());
    const double margin = box->getMargin();
    const btTransform& at = other.getWorldTransform();
    const dvec3 origin = to_d(at.getOrigin());
    const dvec3 a = back(at.getBasis(), to_d(from) - origin);
    const dvec3 b = back(at.getBasis(), to_d(to) - origin);
    if (!finite(a) || !finite(b) || !finite(core) || !std::isfinite(margin) || margin < 0.0) return false;
    const double reach = std::max({size(to_d(from)), size(to_d(to)), size(origin)}) + size(core) + margin;
    const double need = BASE_GAP + REACH_GAP * reach;
    // A ray that starts inside a shape is not reported by the library: the start must be clear
    // of the rounded box.
    bool outside = false;
    for (int i = 0; i < 3; ++i) outside = outside || std::abs(a[i]) - (core[i] + margin) > need;
    if (!outside) return false;
    // The part of the segment inside the core shrunk by the gap, slab by slab.
    const dvec3 d = b - a;
    double t0 = 0.0;
    double t1 = 1.0;
    for (int i = 0; i < 3; ++i) {
        const double inner = core[i] - need;
        if (!(inner > 0.0)) return false;
        if (std::abs(d[i]) < FLAT) {
            if (std::abs(a[i]) >= inner) return false;
            continue;
        }
        double enter = (-inner - a[i]) / d[i];
        double leave = (inner - a[i]) / d[i];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
    }
    return t0 < t1;
}
