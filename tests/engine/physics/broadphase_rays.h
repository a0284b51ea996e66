#pragma once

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
