#pragma once

// Private to src/engine/physics: rays whose answer is "blocked" without running the library's casts.

#include <btBulletCollisionCommon.h>

// Whether the segment from `from` to `to` surely starts outside `other`'s box and passes
// through the inside of its core (the box less its margin) before its end, so that the
// library's ray cast meets the box: its default cast or, failing that, its exact one. Told only
// for a box, and only beyond the sure gap on every side; anything else, or anything near an
// edge, is false: the ray is then cast as before.
bool sure_hit(const btVector3& from, const btVector3& to, const btCollisionObject& other);
