#pragma once

#include <glm/glm.hpp>

#include "engine/core/node.h"

// A node placed in 3D: position, Euler rotation (applied as Ry * Rx * Rz) and scale.
class Node3D : public Node {
public:
    explicit Node3D(std::string name = {}) : Node(std::move(name)) {}

    glm::vec3 position() const { return _position; }
    void set_position(glm::vec3 p) { _position = p; }
    glm::vec3 rotation() const { return _rotation; }
    void set_rotation(glm::vec3 r) { _rotation = r; }
    glm::vec3 scale() const { return _scale; }
    void set_scale(glm::vec3 s) { _scale = s; }

    bool is_visible() const { return _visible; }
    void set_visible(bool v) { _visible = v; }
    void show() { _visible = true; }
    void hide() { _visible = false; }
    // Visible itself and every 3D ancestor visible.
    bool is_visible_in_tree() const;

    glm::mat4 transform() const;
    glm::mat4 global_transform() const;
    glm::mat4 global_inverse() const { return glm::inverse(global_transform()); }
    glm::vec3 global_position() const;
    void set_global_position(glm::vec3 p);
    // Basis columns of the global transform (x, y, z axes, scaled).
    glm::mat3 global_basis() const { return glm::mat3(global_transform()); }

    // The first ancestor that is a Node3D, or null.
    Node3D* parent_3d() const;

    static glm::mat4 compose(glm::vec3 position, glm::vec3 rotation, glm::vec3 scale);
    static glm::mat3 euler_basis(glm::vec3 rotation);

private:
    glm::vec3 _position{0.0f};
    glm::vec3 _rotation{0.0f};
    glm::vec3 _scale{1.0f};
    bool _visible = true;
};
