/*
 * Turns a node's position, rotation and scale into matrices, working each out only when it is read
 * after a change. A setter marks what depends on its value as stale, and world_moved hands the
 * mark on through the base class. Reads go the other way: a world matrix first asks the nearest 3D
 * ancestor for its own, then multiplies in the local one. The caches are mutable, so const reads
 * write to them.
 */
#include "engine/core/node3d.h"

#include <cmath>
#include <cstring>

glm::mat3 Node3D::euler_basis(glm::vec3 r) {
    const float cx = std::cos(r.x), sx = std::sin(r.x);
    const float cy = std::cos(r.y), sy = std::sin(r.y);
    const float cz = std::cos(r.z), sz = std::sin(r.z);
    // Column-major: glm::mat3(col0, col1, col2).
    const glm::mat3 ry(glm::vec3(cy, 0, -sy), glm::vec3(0, 1, 0), glm::vec3(sy, 0, cy));
    const glm::mat3 rx(glm::vec3(1, 0, 0), glm::vec3(0, cx, sx), glm::vec3(0, -sx, cx));
    const glm::mat3 rz(glm::vec3(cz, sz, 0), glm::vec3(-sz, cz, 0), glm::vec3(0, 0, 1));
    // On a vector the z turn acts first, then x, then y. With only r.y set, to a quarter turn, the
    // z axis (0, 0, 1) lands on (1, 0, 0).
    return ry * rx * rz;
}

namespace {

glm::mat4 compose_basis(glm::vec3 position, const glm::mat3& basis, glm::vec3 scale) {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(basis[0] * scale.x, 0.0f);
    m[1] = glm::vec4(basis[1] * scale.y, 0.0f);
    m[2] = glm::vec4(basis[2] * scale.z, 0.0f);
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

// Bit for bit: any change, even 0 to -0, must reach what is read back.
bool same(glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

glm::mat4 Node3D::compose(glm::vec3 position, glm::vec3 rotation, glm::vec3 scale) {
    return compose_basis(position, euler_basis(rotation), scale);
}

void Node3D::set_position(glm::vec3 p) {
    if (same(p, _position)) return;
    _position = p;
    _local_changed();
}

void Node3D::set_rotation(glm::vec3 r) {
    if (same(r, _rotation)) return;
    _rotation = r;
    // Only the rotation feeds the basis, so the other setters leave it alone and spare the sines
    // and cosines.
    _basis_stale = true;
    _local_changed();
}

void Node3D::set_scale(glm::vec3 s) {
    if (same(s, _scale)) return;
    _scale = s;
    _local_changed();
}

void Node3D::_local_changed() {
    _local_stale = true;
    world_moved();
}

void Node3D::world_moved() {
    if (_global_stale) return;
    _global_stale = true;
    Node::world_moved();
}

const glm::mat3& Node3D::basis() const {
    if (_basis_stale) {
        _basis = euler_basis(_rotation);
        _basis_stale = false;
    }
    return _basis;
}

const glm::mat4& Node3D::_local_matrix() const {
    if (_local_stale) {
        _local = compose_basis(_position, basis(), _scale);
        _local_stale = false;
    }
    return _local;
}

void Node3D::_rebuild_global() const {
    const Node3D* up = parent_3d();
    if (up) {
        // Recurses upwards until an ancestor's matrix is current or has no 3D parent.
        const glm::mat4& parent = up->_global_matrix();
        _global = parent * _local_matrix();
        // The parent's matrix times the position, not this node's matrix: the same rounding
        // as ever, so races replay exactly.
        _global_position = glm::vec3(parent * glm::vec4(_position, 1.0f));
    } else {
        _global = _local_matrix();
        _global_position = _position;
    }
    _global_stale = false;
    ++_stamp;
}

Node3D* Node3D::parent_3d() const {
    for (Node* p = parent(); p; p = p->parent()) {
        if (Node3D* n = as_3d(p)) return n;
    }
    return nullptr;
}

glm::mat4 Node3D::global_inverse() const {
    // Must come before _global is read: asking for the stamp rebuilds a stale matrix, and an
    // unchanged stamp means the kept inverse still fits.
    const uint64_t stamp = global_stamp();
    if (!_inverse) {
        _inverse = std::make_unique<Inverse>(Inverse{stamp, glm::inverse(_global)});
    } else if (_inverse->stamp != stamp) {
        *_inverse = {stamp, glm::inverse(_global)};
    }
    return _inverse->matrix;
}

void Node3D::set_global_position(glm::vec3 p) {
    const Node3D* up = parent_3d();
    // Stored in the parent's space: under an unturned, unscaled parent at x = 10, a world x of 12
    // becomes 2.
    set_position(up ? glm::vec3(up->global_inverse() * glm::vec4(p, 1.0f)) : p);
}

bool Node3D::is_visible_in_tree() const {
    for (const Node3D* n = this; n; n = n->parent_3d()) {
        if (!n->_visible) return false;
    }
    return true;
}
