#pragma once

// Private to src/engine/physics: the tree broadphase's box tests on four boxes at a time, for
// the quick walk (query_broadphase.*).

#include <cmath>

#include <xmmintrin.h>

#include <btBulletCollisionCommon.h>

static_assert(sizeof(btScalar) == 4, "the lanes hold floats");

// Four boxes side by side: v[0] their lows, v[1] their highs, per axis one lane a box.
struct alignas(16) FourBoxes {
    float v[2][3][4];

    void put(int lane, const btDbvtAabbMm& box) {
        for (int a = 0; a < 3; ++a) {
            v[0][a][lane] = box.Mins()[a];
            v[1][a][lane] = box.Maxs()[a];
        }
    }
};

namespace lanes {

inline __m128 load(const btVector3& v) { return _mm_loadu_ps(static_cast<const btScalar*>(v)); }

template <int A>
__m128 splat(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(A, A, A, A));
}

// x - x is 0 for a finite x only: one lane a vector's component, x, y and z looked at.
inline bool finite(__m128 zeros) { return (_mm_movemask_ps(_mm_cmpeq_ps(zeros, _mm_setzero_ps())) & 7) == 7; }
inline __m128 zero_if_finite(const btVector3& v) { return _mm_sub_ps(load(v), load(v)); }

}  // namespace lanes

// The tree's ray test of a box (btDbvt::rayTestInternal with btRayAabb2: the box less the swept
// shape's box, then the slab test) on four boxes at once, lane by lane the same float operations
// in the same order; max_ps and min_ps pick as its ifs do, NaN included.
struct RayTest4 {
    __m128 from[3], inv[3], near_less[3], far_less[3], lambda_max;
    int near_at[3], far_at[3];  // where in FourBoxes::v each axis's near and far sides are
    // The inputs are finite and each axis's side is the one its inverse direction points to:
    // only then does a bigger box pass whatever a box inside it passes.
    bool usable;

    RayTest4(const btVector3& ray_from, const btBroadphaseRayCallback& ray, const btVector3& aabb_min,
             const btVector3& aabb_max)
        : lambda_max(_mm_set1_ps(ray.m_lambda_max)) {
        const __m128 f = lanes::load(ray_from), i = lanes::load(ray.m_rayDirectionInverse);
        const __m128 lo = lanes::load(aabb_min), hi = lanes::load(aabb_max);
        const __m128 zeros = _mm_add_ps(_mm_add_ps(_mm_sub_ps(f, f), _mm_sub_ps(i, i)),
                                        _mm_add_ps(_mm_sub_ps(lo, lo), _mm_sub_ps(hi, hi)));
        const unsigned int* s = ray.m_signs;
        const int signs = static_cast<int>(s[0] | s[1] << 1 | s[2] << 2);
        const __m128 back = _mm_cmplt_ps(i, _mm_setzero_ps());
        const int ahead = _mm_movemask_ps(_mm_cmpgt_ps(i, _mm_setzero_ps())) & 7;
        usable = lanes::finite(zeros) && std::isfinite(ray.m_lambda_max) && (s[0] | s[1] | s[2]) <= 1 &&
                 (_mm_movemask_ps(back) & 7) == signs && ahead == (signs ^ 7);
        // Side 1 (inverse below 0) is hi less shape_lo, side 0 lo less shape_hi.
        const __m128 nl = _mm_or_ps(_mm_and_ps(back, lo), _mm_andnot_ps(back, hi));
        const __m128 fl = _mm_or_ps(_mm_and_ps(back, hi), _mm_andnot_ps(back, lo));
        set<0>(f, i, nl, fl, s[0] & 1);
        set<1>(f, i, nl, fl, s[1] & 1);
        set<2>(f, i, nl, fl, s[2] & 1);
    }

    template <int A>
    void set(__m128 f, __m128 i, __m128 nl, __m128 fl, unsigned int side) {
        from[A] = lanes::splat<A>(f);
        inv[A] = lanes::splat<A>(i);
        near_less[A] = lanes::splat<A>(nl);
        far_less[A] = lanes::splat<A>(fl);
        near_at[A] = static_cast<int>(side * 3 + A) * 4;
        far_at[A] = static_cast<int>((1 - side) * 3 + A) * 4;
    }

    __m128 t(const FourBoxes& b, int at, int a, __m128 less) const {
        const __m128 bound = _mm_sub_ps(_mm_load_ps(&b.v[0][0][0] + at), less);
        return _mm_mul_ps(_mm_sub_ps(bound, from[a]), inv[a]);
    }

    // One bit a lane whose box the tree's test passes.
    int meets(const FourBoxes& b) const {
        __m128 tmin = t(b, near_at[0], 0, near_less[0]);
        __m128 tmax = t(b, far_at[0], 0, far_less[0]);
        const __m128 tymin = t(b, near_at[1], 1, near_less[1]);
        const __m128 tymax = t(b, far_at[1], 1, far_less[1]);
        __m128 out = _mm_or_ps(_mm_cmpgt_ps(tmin, tymax), _mm_cmpgt_ps(tymin, tmax));
        tmin = _mm_max_ps(tymin, tmin);
        tmax = _mm_min_ps(tymax, tmax);
        const __m128 tzmin = t(b, near_at[2], 2, near_less[2]);
        const __m128 tzmax = t(b, far_at[2], 2, far_less[2]);
        out = _mm_or_ps(out, _mm_or_ps(_mm_cmpgt_ps(tmin, tzmax), _mm_cmpgt_ps(tzmin, tmax)));
        tmin = _mm_max_ps(tzmin, tmin);
        tmax = _mm_min_ps(tzmax, tmax);
        const __m128 in = _mm_and_ps(_mm_cmplt_ps(tmin, lambda_max), _mm_cmpgt_ps(tmax, _mm_setzero_ps()));
        return _mm_movemask_ps(_mm_andnot_ps(out, in));
    }
};

// The tree's box overlap test (Intersect of two btDbvtAabbMm) on four boxes at once.
struct BoxTest4 {
    __m128 lo[3], hi[3];
    bool usable;  // the box is finite

    BoxTest4(const btVector3& aabb_min, const btVector3& aabb_max)
        : usable(lanes::finite(_mm_add_ps(lanes::zero_if_finite(aabb_min), lanes::zero_if_finite(aabb_max)))) {
        const __m128 l = lanes::load(aabb_min), h = lanes::load(aabb_max);
        lo[0] = lanes::splat<0>(l);
        lo[1] = lanes::splat<1>(l);
        lo[2] = lanes::splat<2>(l);
        hi[0] = lanes::splat<0>(h);
        hi[1] = lanes::splat<1>(h);
        hi[2] = lanes::splat<2>(h);
    }

    int meets(const FourBoxes& b) const {
        __m128 in = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(b.v[0][0]), hi[0]), _mm_cmpge_ps(_mm_load_ps(b.v[1][0]), lo[0]));
        for (int a = 1; a < 3; ++a) {
            in = _mm_and_ps(in, _mm_cmple_ps(_mm_load_ps(b.v[0][a]), hi[a]));
            in = _mm_and_ps(in, _mm_cmpge_ps(_mm_load_ps(b.v[1][a]), lo[a]));
        }
        return _mm_movemask_ps(in);
    }
};
