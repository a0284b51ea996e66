#pragma once

// Private to src/engine/physics.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/query_lanes.h"

// The tree broadphase, with a quicker walk for queries that do not depend on the order in which
// they meet boxes. The tree is built by insertion only and grows deep; this keeps the boxes that
// stay put in a balanced tree of its own, four boxes a node tested at once, and tests the moving
// ones four at a time. Each box is tested exactly as the tree tests it, and a box the tree
// reaches is one whose own test passes (every node's box holds its children's, and the tests
// round the same way: a bigger box passes whatever a box inside it passes), so both walks meet
// the same boxes: only the order differs.
class QueryBroadphase final : public btDbvtBroadphase {
public:
    explicit QueryBroadphase(btOverlappingPairCache* cache) : btDbvtBroadphase(cache) {}

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;

    // While on, queries take the quick walk; their callbacks must give the same result in any
    // order (or notice when they would not and ask again with it off).
    void set_unordered(bool on) { _unordered = on; }
    bool unordered() const { return _unordered; }
    // The quick walk leaves out boxes on no layer of `mask`: for callbacks that would skip them.
    void set_layers(uint32_t mask) { _layers = mask; }
    uint32_t layers() const { return _layers; }

    // Whether queries now take the quick walk (a box that is not finite turns it off).
    bool is_quick() const { return _quick(); }
    // Off: every query walks the tree (to compare both ways).
    void set_enabled(bool on) { _enabled = on; }
    // Queries whose result hung on the order and were asked again in the tree's order.
    uint64_t retries() const { return _retries; }
    void count_retry() { ++_retries; }

    // Boxes in the balanced tree and boxes tested one by one.
    size_t fixed_count() const { return _fixed.size(); }
    size_t mobile_count() const { return _mobile.size(); }

private:
    // Four lanes, each a box of _order or a child node's box (which holds all of the child's).
    struct Node {
        FourBoxes box;
        int child[4];  // a node's index, or ~i for _order[i]
        int lanes;     // one bit a lane in use
    };
    bool _quick() const;
    void _rebuild();
    int _build(int first, int count);
    void _split(int first, int count, int parts, int* ends);
    void _forget(btBroadphaseProxy* proxy);
    void _note_finite(btDbvtProxy* proxy, bool& was);
    // Visits every box on the layers asked for that `test` meets: the balanced tree's (a node's
    // box passes whatever its boxes pass), then the moving ones.
    template <class Test4, class Visit>
    void _walk(const Test4& test, Visit&& visit) const;

    struct Track {
        int moves = 0;
        bool mobile = false;
        bool finite = true;
    };
    std::unordered_map<const btBroadphaseProxy*, Track> _tracks;  // every proxy made here
    std::vector<btDbvtProxy*> _fixed;   // moved at most once (placed) since they were made
    std::vector<btDbvtProxy*> _mobile;  // moved again
    std::vector<btDbvtProxy*> _order;   // _fixed as the balanced tree holds them
    std::vector<Node> _nodes;
    uint64_t _retries = 0;
    size_t _not_finite = 0;  // proxies whose tree box is not finite: the tree's walk then
    bool _stale = true;
    bool _unordered = false;
    bool _enabled = true;
    uint32_t _layers = ~0u;
};

// Turns the quick walk on for one query, whose callback skips boxes on no layer of `mask`.
class UnorderedScope {
public:
    explicit UnorderedScope(QueryBroadphase& broadphase, uint32_t mask = ~0u)
        : _broadphase(broadphase), _was(broadphase.unordered()), _was_layers(broadphase.layers()) {
        _broadphase.set_unordered(true);
        _broadphase.set_layers(mask);
    }
    ~UnorderedScope() {
        _broadphase.set_unordered(_was);
        _broadphase.set_layers(_was_layers);
    }
    UnorderedScope(const UnorderedScope&) = delete;
    UnorderedScope& operator=(const UnorderedScope&) = delete;

private:
    QueryBroadphase& _broadphase;
    bool _was;
    uint32_t _was_layers;
};

// The nearest hit of a query walked in any order. Every hit must be reported (the caller puts
// the fraction to beat back to 1 after each); a second hit exactly as near as the nearest is
// noted, since the tree's order decides which of the two stands: the query is then asked again
// in that order.
struct NearestHit {
    float best = 1.0f;
    bool tied = false;

    // Whether the hit at `fraction` is the nearest so far.
    bool offer(float fraction) {
        if (fraction < best) {
            best = fraction;
            tied = false;
            return true;
        }
        if (fraction == best && fraction < 1.0f) tied = true;
        return false;
    }
};
