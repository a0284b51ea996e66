#pragma once

// Private to src/engine/physics: an area's overlap test told from the shapes' distance.

#include <cstdint>

#include <btBulletCollisionCommon.h>

// What the contact test of two collision objects says about their overlap, when it can be
// told without running it; UNSURE when it cannot.
enum class QuickOverlap : uint8_t { OUTSIDE, INSIDE, UNSURE };

// The contact test sees rounded shapes: a capsule is a segment grown by its radius, a box or a
// cylinder a smaller core grown by its margin; two overlap when their cores are nearer than
// the sum of the margins. For a capsule against a box or a cylinder that distance is worked out
// here and answered only when it is clear of the sum by the sure gap, far above the contact
// test's own rounding; any other pair, or one near the edge, is UNSURE.
QuickOverlap quick_overlap(const btCollisionObject& a, const btCollisionObject& b);

// The sure gap in m for shapes at the given distance from the world's origin: the contact test
// works in single precision, so its rounding grows with the coordinates.
double quick_sure_gap(double reach);
