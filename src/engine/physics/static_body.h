#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/physics/collision_body.h"

// A solid body placed by its node: level geometry, posts, and the bodies that levels and
// hazards move by setting their transform (movers, lifts, doors, tiles on a wheel).
class StaticBody : public CollisionBody {
public:
    explicit StaticBody(PhysicsWorld& world, std::string name = {});
    ~StaticBody() override;

    // Shapes may be added before or after the body joins the world.
    void add_shape(const ShapeDesc& shape);
    void add_box(glm::vec3 half_extents, const glm::mat4& local = glm::mat4(1.0f));
    void add_cylinder(float radius, float height, const glm::mat4& local = glm::mat4(1.0f));
    void add_capsule(float radius, float middle, const glm::mat4& local = glm::mat4(1.0f));
    void clear_shapes();
    size_t shape_count() const { return slots().size(); }

    void update_transform() override;
    // A moving body is re-read from its node at every step (PhysicsWorld::sync); others only
    // when they join and on update_transform().
    void set_moving(bool on);
    bool is_moving() const { return _moving; }

private:
    uint64_t _placed_stamp = 0;  // the node's global stamp when the shapes were last placed
    bool _moving = false;
};
