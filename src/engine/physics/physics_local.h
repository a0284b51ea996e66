#pragma once

// Private to src/engine/physics: the Bullet side of the world and its bodies.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/physics/area_index.h"
#include "engine/physics/join_list.h"
#include "engine/physics/moved_boxes.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_broadphase.h"
#include "engine/physics/shape_slot.h"

class Area;
class CharacterBody;
class CollisionBody;
class StaticBody;

inline btVector3 to_bt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 to_glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

inline bool is_finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool is_finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

inline uint32_t filter_group(const btBroadphaseProxy* proxy) {
    return static_cast<uint32_t>(proxy->m_collisionFilterGroup);
}

inline CollisionBody* body_of(const btCollisionObject* object) {
    return static_cast<CollisionBody*>(object->getUserPointer());
}

struct PhysicsWorld::Local {
    Local();
    ~Local();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btNullPairCache pair_cache;  // detection on demand only: no pairs are kept
    QueryBroadphase broadphase;
    btCollisionWorld world;

    // In join order (serials); bodies and areas share one count.
    JoinList<CollisionBody> bodies;  // registered
    JoinList<StaticBody> moving;
    JoinList<CollisionBody> fresh;  // joined since the last refresh: re-read once
    JoinList<CharacterBody> characters;
    JoinList<Area> areas;
    struct Switch {
        CollisionBody* body;
        bool on;
    };
    std::vector<Switch> deferred;
    struct Event {
        NodeRef<Node> area;
        NodeRef<Node> body;
        bool entered;
    };
    std::vector<Event> events;
    MovedBoxes moved;  // of every body in the broadphase
    bool sure_miss = true;    // off: racers' queries test every pair (to compare both ways)
    uint64_t sure_skips = 0;  // pairs left out as surely clear
    bool sure_hits = true;        // off: ray_blocked() casts at every box (to compare both ways)
    uint64_t sure_hit_count = 0;  // boxes taken as hit without a cast
    uint64_t next_serial = 1;
    bool moving_stale = false;

    // The bodies an area with a given mask can meet, when they are few: testing an area
    // against each of them (the racers, mostly) is cheaper than a walk of the broadphase.
    static constexpr size_t FEW_SLOTS = 16;
    struct Box {
        btVector3 lo, hi;  // the broadphase's box of the slot
        btBroadphaseProxy* proxy;
        btCollisionObject* object;
        const ShapeSlot* slot;
    };
    struct Candidates {
        uint32_t mask = 0;
        uint64_t version = 0;  // of the filters, when `bodies` was listed
        uint64_t round = 0;    // of the area refreshes, when `boxes` was read
        bool few = false;
        std::vector<CollisionBody*> bodies;
        std::vector<Box> boxes;
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // around all the boxes
    };
    std::vector<Candidates> candidates;
    size_t last_candidates = 0;  // index of the last ones asked for
    uint64_t filter_version = 1;  // bumped when a body joins, leaves, or changes layer or shapes
    uint64_t refresh_round = 0;   // bumped at each refresh of the areas
    // The slots an area with this mask can meet, as they stand now; null when too many: the
    // area then asks the broadphase.
    const Candidates* few_candidates(uint32_t mask);

    // The still areas' boxes by mask: at the start of each round those near a candidate are
    // marked, and a still, empty area left unmarked is passed over (Area::_refresh).
    std::vector<AreaIndex> still_areas;
    bool still_stale = true;   // an area became still, moved, or left: listed anew next round
    bool pass_over = true;     // off: every area is refreshed in full (to compare both ways)
    uint64_t passed_over = 0;  // refreshes so left out
    // Areas passed over as still are parked in `areas` until an input of that choice changes:
    // the walk then skips them without touching them (a step after a sleep finds them out of cache).
    bool park = true;           // off: each is asked again every round (to compare both ways)
    uint64_t parked_skips = 0;  // refreshes so skipped (counted in passed_over too)
    bool is_parked(const Area& area) const;
    void wake_areas();
    std::vector<Area*> near_areas;
    void list_still_areas();
    void mark_near_areas();

    void add_body(CollisionBody* body);
    void remove_body(CollisionBody* body);
    void add_area(Area* area);
    void remove_area(Area* area);
    // Keeps each body's list of the areas that hold it.
    static void link(Area* area, CollisionBody* body);
    static void unlink(Area* area, CollisionBody* body);
    void refresh_fresh();
    void apply_deferred();
    // Before a query: re-reads bodies that joined since, and moving bodies once after sync().
    void refresh_before_query();
    void refresh_areas();
    void fire_events();
};
