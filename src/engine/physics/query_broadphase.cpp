#include "engine/physics/query_broadphase.h"

#include <algorithm>
#include <cmath>

#include <xmmintrin.h>

#include <LinearMath/btAabbUtil2.h>

namespace {

constexpr int LEAF_BOXES = 4;
constexpr int MAX_DEPTH = 66;  // a median split of up to 2^64 boxes, and one more

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// The tree's ray test of one box (btDbvt::rayTestInternal with btRayAabb2), term for term on
// floats: the box less the swept shape's box, then the slab test.
struct RayTest {
    float from[3], inv[3], shape_lo[3], shape_hi[3], lambda_max;
    unsigned int sign[3];

    RayTest(const btVector3& ray_from, const btBroadphaseRayCallback& ray, const btVector3& aabb_min,
            const btVector3& aabb_max)
        : lambda_max(ray.m_lambda_max) {
        for (int a = 0; a < 3; ++a) {
            from[a] = ray_from[a];
            inv[a] = ray.m_rayDirectionInverse[a];
            shape_lo[a] = aabb_min[a];
            shape_hi[a] = aabb_max[a];
            sign[a] = ray.m_signs[a];
        }
    }

    // bounds[0] = lo - shape_hi, bounds[1] = hi - shape_lo; the near side is bounds[sign].
    float t(const float* lo, const float* hi, int a, unsigned int side) const {
        const float b = side ? hi[a] - shape_lo[a] : lo[a] - shape_hi[a];
        return (b - from[a]) * inv[a];
    }

    bool meets(const float* lo, const float* hi) const {
        float tmin = t(lo, hi, 0, sign[0]);
        float tmax = t(lo, hi, 0, 1 - sign[0]);
        const float tymin = t(lo, hi, 1, sign[1]);
        const float tymax = t(lo, hi, 1, 1 - sign[1]);
        if ((tmin > tymax) || (tymin > tmax)) return false;
        if (tymin > tmin) tmin = tymin;
        if (tymax < tmax) tmax = tymax;
        const float tzmin = t(lo, hi, 2, sign[2]);
        const float tzmax = t(lo, hi, 2, 1 - sign[2]);
        if ((tmin > tzmax) || (tzmin > tmax)) return false;
        if (tzmin > tmin) tmin = tzmin;
        if (tzmax < tmax) tmax = tzmax;
        return (tmin < lambda_max) && (tmax > 0.f);
    }
};

// A looser form of RayTest for the balanced tree's inner boxes, four lanes at once: it passes
// every box RayTest passes. Per axis the near time is at most the far one (neither box is
// inside out), so RayTest's pairwise checks come to: the latest near time is at most the
// earliest far time.
struct WideRayTest {
    __m128 from, inv, shape_lo, shape_hi, near_hi;  // near_hi: all bits set on axes whose near side is hi
    __m128 lambda_max;

    explicit WideRayTest(const RayTest& r) {
        from = _mm_setr_ps(r.from[0], r.from[1], r.from[2], 0.0f);
        inv = _mm_setr_ps(r.inv[0], r.inv[1], r.inv[2], 0.0f);
        shape_lo = _mm_setr_ps(r.shape_lo[0], r.shape_lo[1], r.shape_lo[2], 0.0f);
        shape_hi = _mm_setr_ps(r.shape_hi[0], r.shape_hi[1], r.shape_hi[2], 0.0f);
        const __m128 ones = _mm_setr_ps(r.sign[0] ? 1.0f : 0.0f, r.sign[1] ? 1.0f : 0.0f, r.sign[2] ? 1.0f : 0.0f, 0.0f);
        near_hi = _mm_cmpgt_ps(ones, _mm_setzero_ps());
        lambda_max = _mm_set_ss(r.lambda_max);
    }

    bool meets(const float* lo4, const float* hi4) const {
        const __m128 a = _mm_sub_ps(_mm_loadu_ps(lo4), shape_hi);  // bounds[0]
        const __m128 b = _mm_sub_ps(_mm_loadu_ps(hi4), shape_lo);  // bounds[1]
        const __m128 near = _mm_or_ps(_mm_and_ps(near_hi, b), _mm_andnot_ps(near_hi, a));
        const __m128 far = _mm_or_ps(_mm_and_ps(near_hi, a), _mm_andnot_ps(near_hi, b));
        const __m128 tn = _mm_mul_ps(_mm_sub_ps(near, from), inv);
        const __m128 tf = _mm_mul_ps(_mm_sub_ps(far, from), inv);
        // Latest near and earliest far over x, y, z.
        const __m128 n = _mm_max_ss(_mm_max_ss(tn, _mm_shuffle_ps(tn, tn, 1)), _mm_shuffle_ps(tn, tn, 2));
        const __m128 f = _mm_min_ss(_mm_min_ss(tf, _mm_shuffle_ps(tf, tf, 1)), _mm_shuffle_ps(tf, tf, 2));
        return _mm_comile_ss(n, f) && _mm_comilt_ss(n, lambda_max) && _mm_comigt_ss(f, _mm_setzero_ps());
    }
};

// The tree's box overlap test (Intersect of two btDbvtAabbMm).
struct BoxTest {
    float lo[3], hi[3];

    BoxTest(const btVector3& aabb_min, const btVector3& aabb_max) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = aabb_min[a];
            hi[a] = aabb_max[a];
        }
    }

    bool meets(const float* blo, const float* bhi) const {
        return blo[0] <= hi[0] && bhi[0] >= lo[0] && blo[1] <= hi[1] && bhi[1] >= lo[1] && blo[2] <= hi[2] &&
               bhi[2] >= lo[2];
    }
};

void copy(const btVector3& v, float* out) {
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
}

}  // namespace

btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                             collisionFilterMask, dispatcher);
    _tracks[proxy] = {};
    _fixed.push_back(static_cast<btDbvtProxy*>(proxy));
    _stale = true;
    return proxy;
}

void QueryBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    _forget(proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void QueryBroadphase::_forget(btBroadphaseProxy* proxy) {
    auto it = _tracks.find(proxy);
    if (it == _tracks.end()) return;
    auto& list = it->second.mobile ? _mobile : _fixed;
    list.erase(std::find(list.begin(), list.end(), proxy));
    if (!it->second.mobile) _stale = true;
    _tracks.erase(it);
}

void QueryBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    const btDbvtNode* leaf = proxy->leaf;
    const btDbvtVolume before = leaf ? leaf->volume : btDbvtVolume{};
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    if (leaf && proxy->leaf == leaf && !NotEqual(before, leaf->volume)) return;
    auto it = _tracks.find(proxy);
    if (it == _tracks.end() || it->second.mobile) return;
    _stale = true;
    // Bodies are mostly placed once after they join; a box that moves again is tested one by
    // one from then on.
    if (++it->second.moves < 2) return;
    it->second.mobile = true;
    _fixed.erase(std::find(_fixed.begin(), _fixed.end(), proxy));
    _mobile.push_back(proxy);
}

bool QueryBroadphase::_quick() const {
    // Boxes the tree moved to its second set (never, while nothing asks it for pairs) would be
    // missed: the tree's own walk then.
    return _enabled && _unordered && m_sets[1].m_leaves == 0 && static_cast<size_t>(m_sets[0].m_leaves) == _tracks.size();
}

void QueryBroadphase::_rebuild() {
    _stale = false;
    _order = _fixed;
    _nodes.clear();
    _boxes.clear();
    if (_order.empty()) return;
    _nodes.reserve(2 * _order.size() / LEAF_BOXES + 2);
    _build(0, static_cast<int>(_order.size()));
    _boxes.resize(_order.size());
    for (size_t i = 0; i < _order.size(); ++i) {
        copy(_order[i]->leaf->volume.Mins(), _boxes[i].lo);
        copy(_order[i]->leaf->volume.Maxs(), _boxes[i].hi);
    }
}

int QueryBroadphase::_build(int first, int count) {
    const int index = static_cast<int>(_nodes.size());
    _nodes.push_back({});
    btVector3 lo = _order[first]->leaf->volume.Mins(), hi = _order[first]->leaf->volume.Maxs();
    btVector3 clo = lo + hi, chi = lo + hi;
    for (int i = first + 1; i < first + count; ++i) {
        const btDbvtVolume& v = _order[i]->leaf->volume;
        lo.setMin(v.Mins());
        hi.setMax(v.Maxs());
        const btVector3 c = v.Mins() + v.Maxs();
        clo.setMin(c);
        chi.setMax(c);
    }
    copy(lo, _nodes[index].lo);
    copy(hi, _nodes[index].hi);
    if (count <= LEAF_BOXES) {
        _nodes[index].first = first;
        _nodes[index].count = count;
        return index;
    }
    // Split at the median centre along the widest spread of centres.
    const int axis = (chi - clo).maxAxis();
    const int half = count / 2;
    std::nth_element(_order.begin() + first, _order.begin() + first + half, _order.begin() + first + count,
                     [axis](const btDbvtProxy* a, const btDbvtProxy* b) {
                         const float ca = a->leaf->volume.Mins()[axis] + a->leaf->volume.Maxs()[axis];
                         const float cb = b->leaf->volume.Mins()[axis] + b->leaf->volume.Maxs()[axis];
                         return ca < cb || (ca == cb && a->m_uniqueId < b->m_uniqueId);
                     });
    _build(first, half);
    const int right = _build(first + half, count - half);
    _nodes[index].first = -1;
    _nodes[index].count = right;
    return index;
}

template <class NodeTest, class Test, class Visit>
void QueryBroadphase::_walk(const NodeTest& node_test, const Test& test, Visit&& visit) const {
    int stack[MAX_DEPTH];
    int depth = 0;
    if (!_nodes.empty()) stack[depth++] = 0;
    while (depth > 0) {
        const int at = stack[--depth];
        const Node& n = _nodes[static_cast<size_t>(at)];
        if (!node_test.meets(n.lo, n.hi)) continue;
        if (n.first < 0) {
            stack[depth++] = n.count;
            stack[depth++] = at + 1;
            continue;
        }
        for (int i = n.first; i < n.first + n.count; ++i) {
            const Box& b = _boxes[static_cast<size_t>(i)];
            if (!test.meets(b.lo, b.hi)) continue;
            btDbvtProxy* p = _order[static_cast<size_t>(i)];
            if (static_cast<uint32_t>(p->m_collisionFilterGroup) & _layers) visit(p);
        }
    }
    for (btDbvtProxy* p : _mobile) {
        if ((static_cast<uint32_t>(p->m_collisionFilterGroup) & _layers) == 0) continue;
        float lo[3], hi[3];
        copy(p->leaf->volume.Mins(), lo);
        copy(p->leaf->volume.Maxs(), hi);
        if (test.meets(lo, hi)) visit(p);
    }
}

void QueryBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
    if (!_quick() || !finite(rayFrom) || !finite(aabbMin) || !finite(aabbMax) ||
        !finite(rayCallback.m_rayDirectionInverse) || !std::isfinite(rayCallback.m_lambda_max)) {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        return;
    }
    if (_stale) _rebuild();
    const RayTest test(rayFrom, rayCallback, aabbMin, aabbMax);
    _walk(WideRayTest(test), test, [&](btDbvtProxy* p) { rayCallback.process(p); });
}

void QueryBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    if (!_quick() || !finite(aabbMin) || !finite(aabbMax)) {
        btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
        return;
    }
    if (_stale) _rebuild();
    const BoxTest test(aabbMin, aabbMax);
    _walk(test, test, [&](btDbvtProxy* p) { callback.process(p); });
}
