#include "engine/physics/shape_slot.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace {

constexpr float MIN_SIZE = 0.001f;
constexpr float BOX_MARGIN = 0.04f;
constexpr float SPLIT_HALF = 15.0f;   // m: longest half extent of one piece of a split box
constexpr float SPLIT_RATIO = 8.0f;   // longest half extent over the next one beyond which boxes split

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
    return std::max({d.x, d.y, d.z}) <= SAME_SCALE * std::max({std::abs(b.x), std::abs(b.y), std::abs(b.z), 1.0f});
}

std::unique_ptr<btBoxShape> make_box(const btVector3& half) {
    auto box = std::make_unique<btBoxShape>(half);
    // Thin boxes keep their size: the rounded margin must not exceed them.
    box->setMargin(std::min(BOX_MARGIN, 0.5f * half[half.minAxis()]));
    return box;
}

// The axis along which a box is too long for Bullet's convex casts and contacts, which sink a
// capsule into (and at last through) long thin walls; -1 when it is not.
int long_axis(const btVector3& half) {
    const int axis = half.maxAxis();
    const float second = std::max(half[(axis + 1) % 3], half[(axis + 2) % 3]);
    return half[axis] > SPLIT_HALF && half[axis] > SPLIT_RATIO * second ? axis : -1;
}

// A long box as a row of shorter ones along `axis`. Neighbours overlap by their rounded margin,
// so the seams leave no groove; the ends stay where the whole box ends.
class SplitBox final : public btCompoundShape {
public:
    SplitBox(const btVector3& half, int axis) : btCompoundShape(false) {
        const float length = half[axis];
        const int count = static_cast<int>(std::ceil(length / SPLIT_HALF));
        const float step = 2.0f * length / static_cast<float>(count);
        const float overlap = std::min(BOX_MARGIN, 0.5f * half[half.minAxis()]);
        for (int i = 0; i < count; ++i) {
            const float lo = std::max(-length, -length + step * static_cast<float>(i) - overlap);
            const float hi = std::min(length, -length + step * static_cast<float>(i + 1) + overlap);
            btVector3 piece = half;
            piece[axis] = (hi - lo) * 0.5f;
            btTransform at;
            at.setIdentity();
            btVector3 centre(0, 0, 0);
            centre[axis] = (hi + lo) * 0.5f;
            at.setOrigin(centre);
            _pieces.push_back(make_box(piece));
            addChildShape(at, _pieces.back().get());
        }
    }

private:
    std::vector<std::unique_ptr<btBoxShape>> _pieces;
};

}  // namespace

uint64_t next_shape_uid() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

std::unique_ptr<btCollisionShape> make_shape(const ShapeDesc& desc, glm::vec3 scale) {
    const float round = std::max(scale.x, scale.z);
    switch (desc.kind) {
    case ShapeKind::BOX: {
        const btVector3 half(sane(desc.half_extents.x * scale.x), sane(desc.half_extents.y * scale.y),
                             sane(desc.half_extents.z * scale.z));
        if (const int axis = long_axis(half); axis >= 0) return std::make_unique<SplitBox>(half, axis);
        return make_box(half);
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
        slot.uid = next_shape_uid();
        slot.reach.shape = -1.0;
        rebuilt = true;
    }
    btTransform t(rotation_of(m), btVector3(m[3].x, m[3].y, m[3].z));
    slot.object.setWorldTransform(t);
    slot.shape->getAabb(t, slot.box_lo, slot.box_hi);
    return rebuilt;
}

std::unique_ptr<ShapeSlot> make_slot(const ShapeDesc& desc, int flags, const glm::mat4& owner_global) {
    auto slot = std::make_unique<ShapeSlot>();
    slot->desc = desc;
    slot->object.setCollisionFlags(flags);
    place_slot(*slot, owner_global);
    return slot;
}
