#pragma once

// Private to src/engine/physics: query pairs whose answer is "nothing" without running them.

#include <btBulletCollisionCommon.h>

// Whether a capsule at `from`, moved along `motion` (zero for a standing test), surely stays
// farther from `other`'s shape than both margins plus `slack` all the way. The library's tests
// see rounded shapes (a core grown by its margin) and its distances are never below the true
// one by more than its rounding, so such a pair gives no contact (slack 0) and no sweep hit
// (slack: the distance at which the sweep stops). Told only for a capsule against a box or a
// cylinder (or a compound of them, apart from every child), by separating axes of the cores,
// and only beyond the sure gap; anything else, or anything near the edge, is false: the pair
// is then tested as before.
bool sure_apart(const btConvexShape& shape, const btTransform& from, const btVector3& motion,
                const btCollisionObject& other, double slack);

// The sweep's stopping distance (btContinuousConvexCollision): a hit is a distance at or
// under it.
constexpr double SWEEP_SLACK = 0.001;  // m
