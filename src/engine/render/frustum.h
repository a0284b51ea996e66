#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

// The six planes of a view-projection (normals inward), for culling boxes.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& view_proj);

    // False only when the box lies wholly outside one plane.
    bool intersects(const Aabb& box) const;
    // The box swept along `sweep` (the hull of the box and the box moved by it): false only when
    // both ends lie wholly outside one plane.
    bool intersects_swept(const Aabb& box, glm::vec3 sweep) const;

private:
    std::array<glm::vec4, 6> _planes{};
};
