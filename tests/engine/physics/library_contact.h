#pragma once

// The physics library's own contact test on two objects, as the sure-answer tests are held
// against it.

#include <btBulletCollisionCommon.h>

namespace physics_test {

class LibraryContact {
public:
    // Whether the library finds the two inside each other: a contact closer than zero.
    bool inside(btCollisionObject& a, btCollisionObject& b) {
        Deepest r;
        _world.contactPairTest(&a, &b, r);
        return r.inside;
    }

private:
    struct Deepest : btCollisionWorld::ContactResultCallback {
        bool inside = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() < 0.0f) inside = true;
            return 0.0f;
        }
    };

    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world{&_dispatcher, &_broadphase, &_config};
};

}  // namespace physics_test
