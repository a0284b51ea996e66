#include "engine/core/node3d.h"

#include <cmath>

glm::mat3 Node3D::euler_basis(glm::vec3 r) {
    const float cx = std::cos(r.x), sx = std::sin(r.x);
    const float cy = std::cos(r.y), sy = std::sin(r.y);
    const float cz = std::cos(r.z), sz = std::sin(r.z);
    // Column-major: glm::mat3(col0, col1, col2).
    const glm::mat3 ry(glm::vec3(cy, 0, -sy), glm::vec3(0, 1, 0), glm::vec3(sy, 0, cy));
    const glm::mat3 rx(glm::vec3(1, 0, 0), glm::vec3(0, cx, sx), glm::vec3(0, -sx, cx));
    const glm::mat3 rz(glm::vec3(cz, sz, 0), glm::vec3(-sz, cz, 0), glm::vec3(0, 0, 1));
    return ry * rx * rz;
}

glm::mat4 Node3D::compose(glm::vec3 position, glm::vec3 rotation, glm::vec3 scale) {
    const glm::mat3 basis = euler_basis(rotation);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(basis[0] * scale.x, 0.0f);
    m[1] = glm::vec4(basis[1] * scale.y, 0.0f);
    m[2] = glm::vec4(basis[2] * scale.z, 0.0f);
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::mat4 Node3D::transform() const { return compose(_position, _rotation, _scale); }

Node3D* Node3D::parent_3d() const {
    for (Node* p = parent(); p; p = p->parent()) {
        if (auto* n = dynamic_cast<Node3D*>(p)) return n;
    }
    return nullptr;
}

glm::mat4 Node3D::global_transform() const {
    const Node3D* up = parent_3d();
    return up ? up->global_transform() * transform() : transform();
}

glm::vec3 Node3D::global_position() const {
    const Node3D* up = parent_3d();
    return up ? glm::vec3(up->global_transform() * glm::vec4(_position, 1.0f)) : _position;
}

void Node3D::set_global_position(glm::vec3 p) {
    const Node3D* up = parent_3d();
    _position = up ? glm::vec3(up->global_inverse() * glm::vec4(p, 1.0f)) : p;
}

bool Node3D::is_visible_in_tree() const {
    for (const Node3D* n = this; n; n = n->parent_3d()) {
        if (!n->_visible) return false;
    }
    return true;
}
