#pragma once

// Private to src/engine/physics.

#include <cstdint>

#include <btBulletCollisionCommon.h>

#include "engine/physics/physics_local.h"
#include "engine/physics/sure_miss.h"

// Closest body on the mask's layers met by the sweep, the mover itself excepted. With
// `any_order`, the boxes may come in any order (see NearestHit).
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btCollisionObject* self, uint32_t mask, bool any_order = false)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
          self(self),
          mask(mask),
          any_order(any_order) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((filter_group(proxy) & mask) == 0 || proxy->m_clientObject == self) return false;
        // A box the sweep surely stays clear of cannot be hit: its test is left out.
        if (!cast || !sure_apart(*cast, from, motion, *static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                 SWEEP_SLACK)) {
            return true;
        }
        ++*skips;
        return false;
    }

    // Leaves out the boxes the sweep of `shape` from `start` to `end` surely misses, counted
    // in `count`.
    void skip_sure_misses(const btConvexShape* shape, const btTransform& start, const btTransform& end,
                          uint64_t& count) {
        cast = shape;
        from = start;
        motion = end.getOrigin() - start.getOrigin();
        skips = &count;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
        if (!any_order) return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
        if (nearest.offer(result.m_hitFraction)) ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
        m_closestHitFraction = 1.0f;
        return result.m_hitFraction;
    }

    // After the query: the nearest hit's fraction, as the ordered walk leaves it.
    void settle() {
        if (any_order && nearest.best < 1.0f) m_closestHitFraction = nearest.best;
    }

    const btCollisionObject* self;
    uint32_t mask;
    bool any_order;
    NearestHit nearest;
    const btConvexShape* cast = nullptr;
    btTransform from;
    btVector3 motion{0, 0, 0};
    uint64_t* skips = nullptr;
};
