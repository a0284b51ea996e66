#include "engine/physics/sure_miss.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/sure_math.h"

namespace {

// The library works in single precision around the pair's middle: its distances are off by
// far less than a millimetre plus a hundredth of one per metre of the coordinates in play.
constexpr double BASE_GAP = 1e-3;   // m
constexpr double REACH_GAP = 1e-5;  // m per m
constexpr double MIN_AXIS = 1e-6;
constexpr double NONE = -std::numeric_limits<double>::infinity();

using sure_math::back;
using sure_math::dvec3;
using sure_math::finite;
using sure_math::size;
using sure_math::to_d;

// A box's core, or a cylinder's (round about y: radius in x, half height in y), in its frame.
struct Core {
    dvec3 half;
    bool round;

    // Half its width along the unit axis n.
    double extent(const dvec3& n) const {
        if (round) return half.x * std::sqrt(n.x * n.x + n.z * n.z) + half.y * std::abs(n.y);
        return half.x * std::abs(n.x) + half.y * std::abs(n.y) + half.z * std::abs(n.z);
    }
};

// The capsule's core swept along the motion: a parallelogram, by its corners in the core's
// frame (the segment's ends, then the same moved).
struct Swept {
    dvec3 p[4];
};

// How far apart the two are along the axis n (below the true distance, for any axis).
double gap_along(const Swept& s, const Core& core, dvec3 n) {
    const double len = glm::length(n);
    if (!(len > MIN_AXIS)) return NONE;
    n /= len;
    double lo = glm::dot(n, s.p[0]);
    double hi = lo;
    for (int i = 1; i < 4; ++i) {
        const double d = glm::dot(n, s.p[i]);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    const double e = core.extent(n);
    return std::max(lo - e, -e - hi);
}

// The point of segment a-b, seen from above, nearest the y axis.
dvec3 nearest_to_axis(const dvec3& a, const dvec3& b) {
    const double dx = b.x - a.x;
    const double dz = b.z - a.z;
    const double dd = dx * dx + dz * dz;
    const double t = dd > 0.0 ? std::clamp(-(a.x * dx + a.z * dz) / dd, 0.0, 1.0) : 0.0;
    return {a.x + t * dx, 0.0, a.z + t * dz};
}

// From the cylinder's axis toward the nearest point of the parallelogram's shadow on its base.
dvec3 radial_axis(const Swept& s) {
    const int edges[4][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}};
    dvec3 best = nearest_to_axis(s.p[0], s.p[1]);
    for (const auto& e : edges) {
        const dvec3 q = nearest_to_axis(s.p[e[0]], s.p[e[1]]);
        if (q.x * q.x + q.z * q.z < best.x * best.x + best.z * best.z) best = q;
    }
    return best;
}

constexpr int MAX_DEPTH = 4;  // compounds within compounds followed

bool shape_apart(const btCapsuleShape& capsule, const btTransform& from, const btVector3& motion,
                 const btCollisionShape* target, const btTransform& at, double slack, int depth);

// A compound is met only through its children, each placed by the compound's transform: apart
// from all of them, it is apart. The children's places are worked out in floats here as the
// library does; a few units in the last place are far inside the sure gap.
bool compound_apart(const btCapsuleShape& capsule, const btTransform& from, const btVector3& motion,
                    const btCompoundShape& compound, const btTransform& at, double slack, int depth) {
    const int n = compound.getNumChildShapes();
    if (n == 0 || depth >= MAX_DEPTH) return false;
    for (int i = 0; i < n; ++i) {
        const btTransform child_at = at * compound.getChildTransform(i);
        if (!shape_apart(capsule, from, motion, compound.getChildShape(i), child_at, slack, depth + 1)) return false;
    }
    return true;
}

bool shape_apart(const btCapsuleShape& capsule, const btTransform& from, const btVector3& motion,
                 const btCollisionShape* target, const btTransform& at, double slack, int depth) {
    const int kind = target->getShapeType();
    if (kind == COMPOUND_SHAPE_PROXYTYPE) {
        return compound_apart(capsule, from, motion, *static_cast<const btCompoundShape*>(target), at, slack, depth);
    }
    if (kind == CYLINDER_SHAPE_PROXYTYPE) {
        if (static_cast<const btCylinderShape*>(target)->getUpAxis() != 1) return false;
    } else if (kind != BOX_SHAPE_PROXYTYPE) {
        return false;
    }
    const auto* convex = static_cast<const btConvexInternalShape*>(target);
    const Core core{to_d(convex->getImplicitShapeDimensions()), kind == CYLINDER_SHAPE_PROXYTYPE};
    const dvec3 origin = to_d(at.getOrigin());
    const dvec3 centre = to_d(from.getOrigin());
    const dvec3 up = to_d(from.getBasis().getColumn(1)) * static_cast<double>(capsule.getHalfHeight());
    const dvec3 move = to_d(motion);
    Swept s;
    s.p[0] = back(at.getBasis(), centre - up - origin);
    s.p[1] = back(at.getBasis(), centre + up - origin);
    const dvec3 m = back(at.getBasis(), move);
    s.p[2] = s.p[0] + m;
    s.p[3] = s.p[1] + m;
    const double margin = static_cast<double>(capsule.getMargin()) + static_cast<double>(convex->getMargin());
    for (const dvec3& p : s.p) {
        if (!finite(p)) return false;
    }
    if (!finite(core.half) || core.half.x < 0.0 || core.half.y < 0.0 || core.half.z < 0.0 || !std::isfinite(margin) ||
        !std::isfinite(slack)) {
        return false;
    }
    const double reach = std::max(size(centre), size(origin)) + size(core.half) + size(move) + size(up) + margin;
    const double need = margin + slack + BASE_GAP + REACH_GAP * reach;
    // The core's own faces: a floor below or a wall beside is told by one of them.
    for (int i = 0; i < 3; ++i) {
        const double lo = std::min(s.p[0][i], s.p[1][i]) + std::min(0.0, m[i]);
        const double hi = std::max(s.p[0][i], s.p[1][i]) + std::max(0.0, m[i]);
        const double half = i == 1 || !core.round ? core.half[i] : core.half.x;
        if (std::max(lo - half, -half - hi) > need) return true;
    }
    // A cylinder's side: toward the nearest point of the motion's shadow on its base.
    if (core.round && gap_along(s, core, radial_axis(s)) > need) return true;
    return false;
}

}  // namespace

bool sure_apart(const btConvexShape& shape, const btTransform& from, const btVector3& motion,
                const btCollisionObject& other, double slack) {
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    if (capsule.getUpAxis() != 1) return false;
    return shape_apart(capsule, from, motion, other.getCollisionShape(), other.getWorldTransform(), slack, 0);
}
