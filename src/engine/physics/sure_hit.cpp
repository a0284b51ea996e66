#include "engine/physics/sure_hit.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/sure_math.h"

namespace {

// The library's casts work in single precision: a centimetre, plus a hundredth of a millimetre
// per metre of the coordinates in play, is far beyond their rounding and their stopping distance.
constexpr double BASE_GAP = 1e-2;   // m
constexpr double REACH_GAP = 1e-5;  // m per m
constexpr double FLAT = 1e-12;      // a direction component this small runs along the slab

using sure_math::back;
using sure_math::dvec3;
using sure_math::finite;
using sure_math::size;
using sure_math::to_d;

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
