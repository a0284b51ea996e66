#include <algorithm>
#include <cmath>

#include "engine/physics/physics_local.h"

namespace {

constexpr float MIN_SIZE = 0.001f;
constexpr float BOX_MARGIN = 0.04f;

float sane(float v) { return std::isfinite(v) ? std::max(v, MIN_SIZE) : MIN_SIZE; }

glm::vec3 column_lengths(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// The rotation of m without its scale; a degenerate axis falls back to the world axis.
btMatrix3x3 rotation_of(const glm::mat4& m) {
    glm::vec3 x = glm::vec3(m[0]);
    glm::vec3 y = glm::vec3(m[1]);
    x = glm::length(x) > 1e-8f ? glm::normalize(x) : glm::vec3(1, 0, 0);
    y -= x * glm::dot(x, y);
    y = glm::length(y) > 1e-8f ? glm::normalize(y) : glm::normalize(glm::cross(glm::vec3(0, 0, 1), x));
    const glm::vec3 z = glm::cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

bool same_scale(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) <= 1e-5f * std::max({std::abs(b.x), std::abs(b.y), std::abs(b.z), 1.0f});
}

}  // namespace

std::unique_ptr<btConvexShape> make_shape(const ShapeDesc& desc, glm::vec3 scale) {
    const float round = std::max(scale.x, scale.z);
    switch (desc.kind) {
    case ShapeKind::BOX: {
        const btVector3 half(sane(desc.half_extents.x * scale.x), sane(desc.half_extents.y * scale.y),
                             sane(desc.half_extents.z * scale.z));
        auto box = std::make_unique<btBoxShape>(half);
        // Thin boxes keep their size: the rounded margin must not exceed them.
        box->setMargin(std::min(BOX_MARGIN, 0.25f * half.minAxis() * 2.0f));
        return box;
    }
    case ShapeKind::CYLINDER: {
        const float r = sane(desc.radius * round);
        return std::make_unique<btCylinderShape>(btVector3(r, sane(desc.height * 0.5f * scale.y), r));
    }
    case ShapeKind::CAPSULE:
        return std::make_unique<btCapsuleShape>(sane(desc.radius * round), sane(desc.height * scale.y));
    }
    return nullptr;
}

bool place_slot(ShapeSlot& slot, const glm::mat4& owner_global) {
    const glm::mat4 m = owner_global * slot.desc.local;
    const glm::vec3 scale = column_lengths(m);
    bool rebuilt = false;
    if (!slot.shape || !same_scale(scale, slot.built_scale)) {
        slot.shape = make_shape(slot.desc, scale);
        slot.built_scale = scale;
        slot.object.setCollisionShape(slot.shape.get());
        rebuilt = true;
    }
    btTransform t(rotation_of(m), btVector3(m[3].x, m[3].y, m[3].z));
    slot.object.setWorldTransform(t);
    return rebuilt;
}

std::unique_ptr<ShapeSlot> make_slot(const ShapeDesc& desc, int flags, const glm::mat4& owner_global) {
    auto slot = std::make_unique<ShapeSlot>();
    slot->desc = desc;
    slot->object.setCollisionFlags(flags);
    place_slot(*slot, owner_global);
    return slot;
}
