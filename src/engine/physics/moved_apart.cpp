#include "engine/physics/moved_apart.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

#include "engine/core/node3d.h"

namespace {

constexpr int MAX_MOVED = 4;  // moved nodes followed up from the area
// Relative: many times what the float products of a few matrices, the library's box of a turned
// shape and the shapes' scale may be off by from the exact values.
constexpr double ROUNDING = 5e-6;
constexpr double SLACK = 1e-4;        // m, on top
constexpr double EVEN_SCALE = 1e-7;   // how far a current matrix may be from a turn times one scale

double length(glm::dvec3 v) { return std::sqrt(glm::dot(v, v)); }

// The moved nodes from the owner up, and the world matrix they hang from.
struct Chain {
    int moved = 0;
    glm::vec3 position[MAX_MOVED];
    double scale[MAX_MOVED];  // each moved node's one scale
    glm::dmat4 above{1.0};    // the first current matrix, or none (the root)
    double above_lo = 1.0, above_hi = 1.0;  // the bounds of its scale
};

// A current matrix's columns: equal lengths, at right angles (within EVEN_SCALE).
bool even_scale(const glm::dmat4& m, double& lo, double& hi) {
    const glm::dvec3 c[3] = {glm::dvec3(m[0]), glm::dvec3(m[1]), glm::dvec3(m[2])};
    const double n2[3] = {glm::dot(c[0], c[0]), glm::dot(c[1], c[1]), glm::dot(c[2], c[2])};
    const double lo2 = std::min({n2[0], n2[1], n2[2]}), hi2 = std::max({n2[0], n2[1], n2[2]});
    if (!(lo2 > 0.0) || !(hi2 - lo2 <= EVEN_SCALE * hi2) || !std::isfinite(glm::dot(glm::dvec3(m[3]), glm::dvec3(m[3])))) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!(std::abs(glm::dot(c[i], c[(i + 1) % 3])) <= EVEN_SCALE * hi2)) return false;
    }
    lo = std::sqrt(lo2);
    hi = std::sqrt(hi2);
    // The skew left within the bound stretches a vector by at most this much more.
    lo *= 1.0 - 3.0 * EVEN_SCALE;
    hi *= 1.0 + 3.0 * EVEN_SCALE;
    return true;
}

bool read_chain(const Node3D& owner, Chain& chain) {
    const Node3D* n = &owner;
    for (; n && !n->is_global_current(); n = n->parent_3d()) {
        if (chain.moved == MAX_MOVED) return false;
        const glm::vec3 s = n->scale();
        if (!(s.x == s.y && s.y == s.z) || !std::isfinite(s.x) || !is_finite(n->position()) || !is_finite(n->rotation())) {
            return false;
        }
        chain.position[chain.moved] = n->position();
        chain.scale[chain.moved] = std::abs(static_cast<double>(s.x));
        ++chain.moved;
    }
    if (!n) return true;
    chain.above = glm::dmat4(n->global_transform());
    return even_scale(chain.above, chain.above_lo, chain.above_hi);
}

// The slot's sizes that placing it never changes: its own columns' lengths, and its shape's
// own box (half diagonal plus the centre's distance).
const ShapeSlot::Reach& reach_of(ShapeSlot& slot) {
    if (slot.reach.shape < 0.0) {
        for (int i = 0; i < 3; ++i) slot.reach.column[i] = length(glm::dvec3(glm::vec3(slot.desc.local[i])));
        btTransform at;
        at.setIdentity();
        btVector3 lo, hi;
        slot.shape->getAabb(at, lo, hi);
        const glm::dvec3 l(lo.x(), lo.y(), lo.z()), h(hi.x(), hi.y(), hi.z());
        slot.reach.shape = length(0.5 * (h - l)) + length(0.5 * (h + l));
    }
    return slot.reach;
}

// Placing the slot would keep its shape: every scale the turns can give is within SAME_SCALE of
// the built one, with ROUNDING to spare.
bool keeps_shape(const ShapeSlot& slot, const ShapeSlot::Reach& reach, const Chain& chain) {
    double product = 1.0;
    for (int i = 0; i < chain.moved; ++i) product *= chain.scale[i];
    const glm::vec3 b = slot.built_scale;
    if (!is_finite(b)) return false;
    const double room = static_cast<double>(SAME_SCALE) * (1.0 - 1e-6) *
                        std::max({std::abs(static_cast<double>(b.x)), std::abs(static_cast<double>(b.y)),
                                  std::abs(static_cast<double>(b.z)), 1.0});
    for (int i = 0; i < 3; ++i) {
        const double lo = chain.above_lo * product * reach.column[i] * (1.0 - ROUNDING);
        const double hi = chain.above_hi * product * reach.column[i] * (1.0 + ROUNDING);
        const double built = b[i];
        if (!(std::max(hi - built, built - lo) <= room)) return false;
    }
    return true;
}

// The box around the slot's box wherever the turns put it, apart from every candidate box.
bool slot_apart(const ShapeSlot& slot, const ShapeSlot::Reach& reach, const Chain& chain,
                const PhysicsWorld::Local::Candidates& among) {
    const glm::vec3 origin = glm::vec3(slot.desc.local[3]);
    if (!is_finite(origin)) return false;
    // Ball around the highest moved node's origin, in the frame it hangs in.
    glm::dvec3 centre(origin);
    double radius = 0.0;
    for (int i = 0; i < chain.moved; ++i) {
        radius = chain.scale[i] * (radius + length(centre));
        centre = glm::dvec3(chain.position[i]);
    }
    const glm::dvec3 c = glm::dvec3(chain.above * glm::dvec4(centre, 1.0));
    // The sizes the float products work with, for their rounding: the terms may cancel in c.
    const double sizes = length(glm::dvec3(chain.above[3])) + chain.above_hi * (length(centre) + radius);
    radius *= chain.above_hi;
    double half = (radius + reach.shape) * (1.0 + ROUNDING) + ROUNDING * sizes + SLACK;
    // Wide enough that the box's ends stay outside it once rounded to floats.
    half += 1.2e-7 * (std::max({std::abs(c.x), std::abs(c.y), std::abs(c.z)}) + half);
    const btVector3 lo(static_cast<float>(c.x - half), static_cast<float>(c.y - half), static_cast<float>(c.z - half));
    const btVector3 hi(static_cast<float>(c.x + half), static_cast<float>(c.y + half), static_cast<float>(c.z + half));
    if (!TestAabbAgainstAabb2(lo, hi, among.lo, among.hi)) return true;
    return std::none_of(among.boxes.begin(), among.boxes.end(), [&](const PhysicsWorld::Local::Box& b) {
        return TestAabbAgainstAabb2(lo, hi, b.lo, b.hi);
    });
}

}  // namespace

bool moved_apart(const Node3D& owner, const std::vector<std::unique_ptr<ShapeSlot>>& slots,
                 const PhysicsWorld::Local::Candidates& among) {
    Chain chain;
    if (slots.empty() || !read_chain(owner, chain)) return false;
    for (const auto& s : slots) {
        if (!s->shape) return false;
        const ShapeSlot::Reach& reach = reach_of(*s);
        if (!keeps_shape(*s, reach, chain) || !slot_apart(*s, reach, chain, among)) return false;
    }
    return true;
}
