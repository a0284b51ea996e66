#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/node.h"

// A node placed in 3D: position, Euler rotation (applied as Ry * Rx * Rz) and scale.
// The rotation's basis, the local matrix and the world matrix are kept and made again only
// after a change: moving a node drops the world matrices of its subtree, and a read rebuilds
// just the ones it needs.
class Node3D : public Node {
public:
    explicit Node3D(std::string name = {}) : Node(std::move(name)) { _is_3d = true; }
    // Children destroyed after this see a plain node, as dynamic_cast would.
    ~Node3D() override { _is_3d = false; }

    glm::vec3 position() const { return _position; }
    void set_position(glm::vec3 p);
    glm::vec3 rotation() const { return _rotation; }
    void set_rotation(glm::vec3 r);
    glm::vec3 scale() const { return _scale; }
    void set_scale(glm::vec3 s);

    bool is_visible() const { return _visible; }
    void set_visible(bool v) { _visible = v; }
    void show() { _visible = true; }
    void hide() { _visible = false; }
    // Visible itself and every 3D ancestor visible.
    bool is_visible_in_tree() const;

    // The rotation alone, as a matrix (columns: the turned x, y, z axes).
    const glm::mat3& basis() const;
    glm::mat4 transform() const { return _local_matrix(); }
    glm::mat4 global_transform() const { return _global_matrix(); }
    glm::mat4 global_inverse() const;
    glm::vec3 global_position() const {
        _global_matrix();
        return _global_position;
    }
    void set_global_position(glm::vec3 p);
    // Basis columns of the global transform (x, y, z axes, scaled).
    glm::mat3 global_basis() const { return glm::mat3(_global_matrix()); }
    // Whether the global transform is up to date: reading it would not work it out anew.
    bool is_global_current() const { return !_global_stale; }
    // Changes whenever the global transform may have changed; reading it brings that up to date.
    uint64_t global_stamp() const {
        _global_matrix();
        return _stamp;
    }

    // The first ancestor that is a Node3D, or null.
    Node3D* parent_3d() const;

    static glm::mat4 compose(glm::vec3 position, glm::vec3 rotation, glm::vec3 scale);
    static glm::mat3 euler_basis(glm::vec3 rotation);

protected:
    void world_moved() override;

private:
    void _local_changed();
    const glm::mat4& _local_matrix() const;
    const glm::mat4& _global_matrix() const {
        if (_global_stale) _rebuild_global();
        return _global;
    }
    void _rebuild_global() const;

    glm::vec3 _position{0.0f};
    glm::vec3 _rotation{0.0f};
    glm::vec3 _scale{1.0f};
    mutable glm::mat3 _basis{1.0f};
    mutable glm::mat4 _local{1.0f};
    mutable glm::mat4 _global{1.0f};
    mutable glm::vec3 _global_position{0.0f};
    mutable uint64_t _stamp = 0;
    // The world matrix's inverse as of a stamp: made on the first ask (mostly the parents of
    // bodies placed by world position each step).
    struct Inverse {
        uint64_t stamp;
        glm::mat4 matrix;
    };
    mutable std::unique_ptr<Inverse> _inverse;
    mutable bool _basis_stale = false;
    mutable bool _local_stale = false;
    // Stale world matrix: so is every 3D descendant's, so marking stops at a stale node.
    mutable bool _global_stale = true;
    bool _visible = true;
};

// The node as a Node3D when it is one, else null; no dynamic_cast.
inline Node3D* as_3d(Node* n) { return n && n->is_3d() ? static_cast<Node3D*>(n) : nullptr; }
inline const Node3D* as_3d(const Node* n) { return n && n->is_3d() ? static_cast<const Node3D*>(n) : nullptr; }
