#pragma once

#include <glm/glm.hpp>

#include "engine/core/node3d.h"

// A perspective camera looking down its own -z axis. Game code follows nodes by placing it
// each frame; the renderer draws through the first current camera of the scene.
class Camera3D : public Node3D {
public:
    explicit Camera3D(std::string name = {}) : Node3D(std::move(name)) {}

    // Vertical field of view in degrees.
    float fov() const { return _fov; }
    void set_fov(float degrees);
    float near() const { return _near; }
    float far() const { return _far; }
    // Ignored unless 0 < near < far.
    void set_clip(float near, float far);

    bool is_current() const { return _current; }
    void set_current(bool on) { _current = on; }

    // Turns the camera so that it faces `target` (world space) with `up` as nearly up as can be.
    void look_at(glm::vec3 target, glm::vec3 up = {0.0f, 1.0f, 0.0f});

    glm::mat4 projection(float aspect) const;
    // World to camera, scale taken out of the camera's own transform.
    static glm::mat4 view_from(const glm::mat4& world);

private:
    float _fov = 70.0f;
    float _near = 0.1f;
    float _far = 1000.0f;
    bool _current = false;
};
