#pragma once

// Private to src/engine/physics: one shape of a body or area and where it stands.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/physics_types.h"

// How far a slot's scale may drift from the one its shape was built at before it is rebuilt:
// this much of the largest of the built scale's components and 1.
inline constexpr float SAME_SCALE = 1e-5f;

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
    // Sizes placing never changes, for bounds on where the shape can be (moved_apart.h).
    struct Reach {
        double column[3];    // lengths of desc.local's columns
        double shape = -1;   // the shape's own box: half diagonal plus its centre's distance; < 0: not known
    } reach;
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
