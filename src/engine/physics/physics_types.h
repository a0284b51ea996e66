#pragma once

#include <cstdint>

#include <glm/glm.hpp>

class CollisionBody;
class Node;

// Collision layers as bits: layer n is bit n - 1.
inline constexpr uint32_t LAYER_WORLD = 1u;   // level geometry and the solid parts of hazards
inline constexpr uint32_t LAYER_RACERS = 2u;  // character bodies

// One shape of a body or area, in the owner's local frame (before the node's scale).
enum class ShapeKind : uint8_t { BOX, CYLINDER, CAPSULE };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::BOX;
    glm::vec3 half_extents{0.5f};  // box
    float radius = 0.5f;           // cylinder, capsule
    float height = 1.0f;           // cylinder: full height; capsule: middle length
    glm::mat4 local{1.0f};         // offset and turn within the owner; upright = along local y
};

// Shape rows by kind, for add_shape.
inline ShapeDesc box_shape(glm::vec3 half_extents, const glm::mat4& local = glm::mat4(1.0f)) {
    return {.kind = ShapeKind::BOX, .half_extents = half_extents, .local = local};
}
inline ShapeDesc cylinder_shape(float radius, float height, const glm::mat4& local = glm::mat4(1.0f)) {
    return {.kind = ShapeKind::CYLINDER, .radius = radius, .height = height, .local = local};
}
inline ShapeDesc capsule_shape(float radius, float middle, const glm::mat4& local = glm::mat4(1.0f)) {
    return {.kind = ShapeKind::CAPSULE, .radius = radius, .height = middle, .local = local};
}

// A vertical capsule of a character: radius, middle length, centre height above the feet.
struct CapsuleSpec {
    float radius = 0.4f;
    float middle = 0.45f;
    float center_y = 0.65f;
    float bottom() const { return center_y - middle * 0.5f - radius; }
    float top() const { return center_y + middle * 0.5f + radius; }
};

// What a ray met. `node` and `body` stay valid while the body is registered (this step).
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    CollisionBody* body = nullptr;
    Node* node = nullptr;   // the body's node (the hazard itself for scripted bodies)
    bool scripted = false;  // the body is an object with behaviour of its own
};
