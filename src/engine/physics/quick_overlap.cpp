#include "engine/physics/quick_overlap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/sure_math.h"

namespace {

// The contact test rounds its coordinates to single precision around the pair's middle and
// stops when its distance is within a millionth; a millimetre, plus a hundredth of one per
// metre from the origin, stays far above both.
constexpr double BASE_GAP = 1e-3;   // m
constexpr double REACH_GAP = 1e-5;  // m per m from the origin
// The contact test's distance is never below the true one, but it may stop early, up to the
// distance at which its simplex takes two points for one (1 cm): an overlap is told only
// when it is deeper than that. When the cores themselves meet, the test hands over to its
// penetration solver, which on rare degenerate hulls reports no depth at all, so a racer deep
// inside would count as outside; such pairs are answered here, inside, as they are.
constexpr double EARLY_STOP = 0.01;  // m
constexpr int GOLDEN_STEPS = 48;
constexpr double GOLDEN = 0.6180339887498949;

using sure_math::back;
using sure_math::dvec3;
using sure_math::finite;
using sure_math::to_d;

// p in the frame of t, whose world point is basis * local + origin.
dvec3 to_local(const btTransform& t, const dvec3& p) { return back(t.getBasis(), p - to_d(t.getOrigin())); }

// The capsule's core in the other shape's frame: p0 + t * d for t in [0, 1].
struct Segment {
    dvec3 p0, d;
    dvec3 at(double t) const { return p0 + t * d; }
};

double box_sq(const dvec3& p, const dvec3& half) {
    double s = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double e = std::abs(p[i]) - half[i];
        if (e > 0.0) s += e * e;
    }
    return s;
}

// Distance from the segment to a solid box: between the points where the segment crosses a
// face's plane the squared distance is one quadratic in t, least at its vertex or an end.
double segment_box(const Segment& s, const dvec3& half) {
    std::array<double, 8> ts{0.0, 1.0};
    size_t n = 2;
    for (int i = 0; i < 3; ++i) {
        if (s.d[i] == 0.0) continue;
        for (double side : {-half[i], half[i]}) {
            const double t = (side - s.p0[i]) / s.d[i];
            if (t > 0.0 && t < 1.0) ts[n++] = t;
        }
    }
    std::sort(ts.begin(), ts.begin() + static_cast<long>(std::min(n, ts.size())));
    double best = box_sq(s.at(0.0), half);
    for (size_t k = 1; k < n; ++k) {
        best = std::min(best, box_sq(s.at(ts[k]), half));
        const double lo = ts[k - 1];
        const double hi = ts[k];
        if (hi <= lo) continue;
        const dvec3 mid = s.at(0.5 * (lo + hi));
        double a = 0.0;
        double b = 0.0;
        for (int i = 0; i < 3; ++i) {
            double e0 = 0.0;  // the axis's term is (e0 + t d)^2 on this piece, or nothing
            if (mid[i] > half[i]) {
                e0 = s.p0[i] - half[i];
            } else if (mid[i] < -half[i]) {
                e0 = s.p0[i] + half[i];
            } else {
                continue;
            }
            a += s.d[i] * s.d[i];
            b += 2.0 * e0 * s.d[i];
        }
        if (a > 0.0) best = std::min(best, box_sq(s.at(std::clamp(-b / (2.0 * a), lo, hi)), half));
    }
    return std::sqrt(best);
}

double point_cylinder(const dvec3& p, double radius, double half_height) {
    const double q = std::max(0.0, std::sqrt(p.x * p.x + p.z * p.z) - radius);
    const double a = std::max(0.0, std::abs(p.y) - half_height);
    return std::sqrt(q * q + a * a);
}

// From bounds on the cores' distance.
QuickOverlap decide(double low, double high, double margin, double gap) {
    if (low > margin + gap) return QuickOverlap::OUTSIDE;
    if (high < margin - gap - EARLY_STOP) return QuickOverlap::INSIDE;
    return QuickOverlap::UNSURE;
}

// The distance to a convex core along the segment is convex in t and changes by at most the
// segment's length per unit of t: a golden-section search keeps the least value in its bracket,
// above any inner point's value less that length times the bracket's width.
template <class Distance>
QuickOverlap decide_along(const Segment& s, Distance distance, double margin, double gap) {
    const double length = glm::length(s.d);
    double a = 0.0;
    double b = 1.0;
    double x1 = b - GOLDEN * (b - a);
    double x2 = a + GOLDEN * (b - a);
    double f1 = distance(s.at(x1));
    double f2 = distance(s.at(x2));
    double high = std::min({distance(s.at(0.0)), distance(s.at(1.0)), f1, f2});
    for (int i = 0;; ++i) {
        const QuickOverlap q = decide(std::min(f1, f2) - length * (b - a), high, margin, gap);
        if (q != QuickOverlap::UNSURE || i == GOLDEN_STEPS) return q;
        if (f1 <= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - GOLDEN * (b - a);
            f1 = distance(s.at(x1));
            high = std::min(high, f1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + GOLDEN * (b - a);
            f2 = distance(s.at(x2));
            high = std::min(high, f2);
        }
    }
}

}  // namespace

double quick_sure_gap(double reach) { return BASE_GAP + REACH_GAP * std::abs(reach); }

QuickOverlap quick_overlap(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionObject* round = &a;
    const btCollisionObject* other = &b;
    if (round->getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) std::swap(round, other);
    if (round->getCollisionShape()->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return QuickOverlap::UNSURE;
    const auto* capsule = static_cast<const btCapsuleShape*>(round->getCollisionShape());
    const btCollisionShape* shape = other->getCollisionShape();
    const int kind = shape->getShapeType();
    if (capsule->getUpAxis() != 1) return QuickOverlap::UNSURE;
    if (kind == CYLINDER_SHAPE_PROXYTYPE) {
        if (static_cast<const btCylinderShape*>(shape)->getUpAxis() != 1) return QuickOverlap::UNSURE;
    } else if (kind != BOX_SHAPE_PROXYTYPE) {
        return QuickOverlap::UNSURE;
    }
    const auto* convex = static_cast<const btConvexInternalShape*>(shape);
    const dvec3 core = to_d(convex->getImplicitShapeDimensions());
    const btTransform& at = round->getWorldTransform();
    const btTransform& to = other->getWorldTransform();
    const dvec3 centre = to_d(at.getOrigin());
    const dvec3 up = to_d(at.getBasis().getColumn(1)) * static_cast<double>(capsule->getHalfHeight());
    Segment s;
    s.p0 = to_local(to, centre - up);
    s.d = to_local(to, centre + up) - s.p0;
    const double margin = static_cast<double>(capsule->getMargin()) + static_cast<double>(convex->getMargin());
    if (!finite(s.p0) || !finite(s.d) || !finite(core) || core.x < 0.0 || core.y < 0.0 || core.z < 0.0) {
        return QuickOverlap::UNSURE;
    }
    const double gap = quick_sure_gap(std::max(glm::length(centre), glm::length(to_d(to.getOrigin()))));
    if (kind == BOX_SHAPE_PROXYTYPE) {
        const double d = segment_box(s, core);
        return decide(d, d, margin, gap);
    }
    // A cylinder's core is round about its y axis: its radius is the x extent.
    if (core.x != core.z) return QuickOverlap::UNSURE;
    return decide_along(s, [&](const dvec3& p) { return point_cylinder(p, core.x, core.y); }, margin, gap);
}
