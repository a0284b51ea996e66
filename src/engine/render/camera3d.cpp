#include "engine/render/camera3d.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

void Camera3D::set_fov(float degrees) {
    if (std::isfinite(degrees) && degrees > 1.0f && degrees < 179.0f) _fov = degrees;
}

void Camera3D::set_clip(float near, float far) {
    if (!std::isfinite(near) || !std::isfinite(far) || near <= 0.0f || far <= near) return;
    _near = near;
    _far = far;
}

void Camera3D::look_at(glm::vec3 target, glm::vec3 up) {
    // Work in the parent's space so the Euler angles are local ones.
    glm::vec3 local_target = target;
    if (const Node3D* p = parent_3d()) local_target = glm::vec3(p->global_inverse() * glm::vec4(target, 1.0f));
    glm::vec3 f = local_target - position();
    if (glm::dot(f, f) < 1e-12f || !std::isfinite(f.x + f.y + f.z)) return;
    f = glm::normalize(f);
    // Node3D turns as Ry * Rx * Rz; its z axis is (sin y cos x, -sin x, cos y cos x), which must be -f.
    const float pitch = std::asin(glm::clamp(f.y, -1.0f, 1.0f));
    float yaw = std::atan2(-f.x, -f.z);
    if (std::abs(f.y) > 0.9999f) yaw = std::atan2(up.x, up.z) * (f.y > 0 ? 1.0f : -1.0f);
    set_rotation({pitch, yaw, 0.0f});
}

glm::mat4 Camera3D::projection(float aspect) const {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 4.0f / 3.0f;
    return glm::perspective(glm::radians(_fov), aspect, _near, _far);
}

glm::mat4 Camera3D::view_from(const glm::mat4& world) {
    glm::mat4 rigid(1.0f);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis(world[i]);
        const float len = glm::length(axis);
        rigid[i] = glm::vec4(len > 0.0f ? axis / len : glm::vec3(0.0f), 0.0f);
    }
    rigid[3] = world[3];
    return glm::inverse(rigid);
}
