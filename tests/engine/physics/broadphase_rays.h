#pragma once

#include <set>

#include <btBulletCollisionCommon.h>

// The ray set-up of Bullet's sweeps and casts: a unit direction, huge inverses on zero axes.
inline void aim(btBroadphaseRayCallback& ray, const btVector3& from, const btVector3& to) {
    const btVector3 d = to - from;
    const btVector3 dir = d.fuzzyZero() ? btVector3(0, 0, 0) : d.normalized();
    for (int a = 0; a < 3; ++a) {
        ray.m_rayDirectionInverse[a] = dir[a] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[a];
        ray.m_signs[a] = ray.m_rayDirectionInverse[a] < 0.0f;
    }
    ray.m_lambda_max = dir.dot(d);
}

// The boxes a broadphase query met, in any order.
struct SeenRay : btBroadphaseRayCallback {
    std::set<const btBroadphaseProxy*> seen;
    bool process(const btBroadphaseProxy* proxy) override {
        seen.insert(proxy);
        return true;
    }
};

struct SeenBox : btBroadphaseAabbCallback {
    std::set<const btBroadphaseProxy*> seen;
    bool process(const btBroadphaseProxy* proxy) override {
        seen.insert(proxy);
        return true;
    }
};
