#pragma once

// Private to src/engine/physics.

#include <btBulletCollisionCommon.h>

// The box of a shape that is moved but never turned: its box at the origin, moved. The library
// gives an unturned shape's box as the centre less and plus one extent, so this is its own box
// bit for bit, without its per-call work on the basis.
class UprightBox {
public:
    explicit UprightBox(const btCollisionShape& shape) {
        btTransform origin;
        origin.setIdentity();
        btVector3 lo;
        shape.getAabb(origin, lo, _extent);
    }

    void at(const btVector3& center, btVector3& lo, btVector3& hi) const {
        lo = center - _extent;
        hi = center + _extent;
    }

private:
    btVector3 _extent;
};
