/*
 * Keeps a body's collision shapes standing at its global transform: each added shape becomes a
 * slot placed at once, and later updates place all slots again only when the transform's stamp has
 * changed.
 */
#include "engine/physics/static_body.h"

#include <algorithm>

#include "engine/physics/physics_local.h"

StaticBody::StaticBody(PhysicsWorld& world, std::string name)
    : CollisionBody(world, std::move(name), LAYER_WORLD, LAYER_WORLD) {}

StaticBody::~StaticBody() { leave_world(); }

void StaticBody::add_shape(const ShapeDesc& shape) {
    add_slot(make_slot(shape, btCollisionObject::CF_STATIC_OBJECT, global_transform()));
}

void StaticBody::add_box(glm::vec3 half_extents, const glm::mat4& local) { add_shape(box_shape(half_extents, local)); }

void StaticBody::add_cylinder(float radius, float height, const glm::mat4& local) {
    add_shape(cylinder_shape(radius, height, local));
}

void StaticBody::add_capsule(float radius, float middle, const glm::mat4& local) {
    add_shape(capsule_shape(radius, middle, local));
}

void StaticBody::clear_shapes() { clear_slots(); }

void StaticBody::update_transform() {
    if (slots().empty()) return;
    // Moving bodies are re-read twice a step, mostly standing still between.
    const uint64_t stamp = global_stamp();
    // A slot added since the last placing loses nothing by this return, as make_slot already
    // placed it from the transform of that moment.
    if (stamp == _placed_stamp) return;
    _placed_stamp = stamp;
    const glm::mat4 g = global_transform();
    for (auto& s : slots()) {
        // Comes before refresh_bounds because it rewrites the slot's world box and may replace its
        // shape.
        place_slot(*s, g);
        refresh_bounds(*s);
    }
}

void StaticBody::set_moving(bool on) {
    if (on == _moving) return;
    _moving = on;
    // Without registration or a world only the flag changes; the moving list is left alone.
    if (!is_registered() || !world()) return;
    auto& moving = world()->local().moving;
    if (on) {
        moving.add(serial(), this);
    } else {
        moving.remove(serial());
    }
}
