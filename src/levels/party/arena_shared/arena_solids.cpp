/*
 * Adds static colliders without a mesh to a level as its children, and adds nothing when the
 * level's context has no physics world.
 */
#include "levels/party/arena_shared/arena_solids.h"

#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "round/level/level_base.h"

void ArenaSolids::box(LevelBase& level, glm::vec3 centre, glm::vec3 size, float yaw, std::string name) {
    PhysicsWorld* physics = level.context().physics;
    if (!physics) return;
    auto* body = level.make_child<StaticBody>(*physics, std::move(name));
    body->set_collision_layer(LAYER_WORLD);
    body->set_position(centre);
    body->set_rotation({0.0f, yaw, 0.0f});
    // Takes half extents: a wall 4 m long passes 2.
    body->add_box(size * 0.5f);
}

void ArenaSolids::cylinder(LevelBase& level, glm::vec3 centre, float radius, float height, std::string name) {
    PhysicsWorld* physics = level.context().physics;
    if (!physics) return;
    auto* body = level.make_child<StaticBody>(*physics, std::move(name));
    body->set_collision_layer(LAYER_WORLD);
    body->set_position(centre);
    // Height goes in whole, unlike the halved box size.
    body->add_cylinder(radius, height);
}
