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
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

class Area;
class CharacterBody;
class CollisionBody;
class StaticBody;

inline btVector3 to_bt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 to_glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

inline bool is_finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One shape and the collision object that places it. The shape is built at the size the
// owner's scale gives it, and rebuilt when that scale changes.
struct ShapeSlot {
    ShapeDesc desc;
    glm::vec3 built_scale{0.0f};
    std::unique_ptr<btCollisionShape> shape;  // convex, or a row of boxes for a long box
    btCollisionObject object;
    bool in_world = false;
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
    btDbvtBroadphase broadphase;
    btCollisionWorld world;

    std::vector<CollisionBody*> bodies;  // registered, in join order
    std::vector<StaticBody*> moving;
    std::vector<CollisionBody*> fresh;  // joined since the last refresh: re-read once
    std::vector<CharacterBody*> characters;
    std::vector<Area*> areas;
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
    uint64_t next_serial = 1;
    bool moving_stale = false;

    void add_body(CollisionBody* body);
    void remove_body(CollisionBody* body);
    void apply_deferred();
    // Before a query: re-reads bodies that joined since, and moving bodies once after sync().
    void refresh_before_query();
    void refresh_areas();
    void fire_events();
};
