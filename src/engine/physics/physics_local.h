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
#include "engine/physics/join_list.h"
#include "engine/physics/moved_boxes.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_broadphase.h"

class Area;
class CharacterBody;
class CollisionBody;
class StaticBody;

inline btVector3 to_bt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 to_glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

inline bool is_finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A new id for a slot's shape: never given twice, so a slot freed and another made at the same
// address, or a shape rebuilt, are never taken for what was there before.
uint64_t next_shape_uid();

// An area slot's overlap test against one body slot, as it came out last refresh.
struct PairMemo {
    uint64_t uid;  // of the body slot
    const btCollisionShape* shape;
    btTransform at;  // the body slot's, compared bit for bit
    bool inside;
};

// One shape and the collision object that places it. The shape is built at the size the
// owner's scale gives it, and rebuilt when that scale changes.
struct ShapeSlot {
    ShapeDesc desc;
    uint64_t uid = next_shape_uid();
    glm::vec3 built_scale{0.0f};
    std::unique_ptr<btCollisionShape> shape;  // convex, or a row of boxes for a long box
    btCollisionObject object;
    btVector3 box_lo{0, 0, 0}, box_hi{0, 0, 0};  // the shape's world box as last placed
    bool in_world = false;
    // An area's slot only: its tests of the last refresh, and where it stood for them.
    std::vector<PairMemo> memo, memo_next;
    uint64_t memo_uid = 0;
    const btCollisionShape* memo_shape = nullptr;
    btTransform memo_at;
};

// Builds a Bullet shape for desc at the given scale; sizes are kept above a floor.
std::unique_ptr<btCollisionShape> make_shape(const ShapeDesc& desc, glm::vec3 scale);

// A slot for desc with the given collision flags, placed from its owner's global transform.
std::unique_ptr<ShapeSlot> make_slot(const ShapeDesc& desc, int flags, const glm::mat4& owner_global);

// Places slot from its owner's global transform, rebuilding the shape when the scale changed.
// Returns true when the shape object was replaced.
bool place_slot(ShapeSlot& slot, const glm::mat4& owner_global);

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
