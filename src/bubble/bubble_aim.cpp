/*
 * Maps canvas points to world rays and back, and turns a pointer position into an aim angle on the
 * plane z = 0. aim_at cuts the pointer's ray with that plane, or measures a sling pull directly in
 * canvas pixels. ray and project use the same view-projection matrix, so each undoes the other.
 * Angles are radians from straight up, positive toward +x.
 */
#include "bubble/bubble_aim.h"

#include <algorithm>
#include <cmath>

#include "bubble/bubble_tuning.h"
#include "engine/render/camera3d.h"

namespace {

glm::mat4 view_proj(const Camera3D& cam, glm::vec2 canvas) {
    const float aspect = canvas.y > 0.0f ? canvas.x / canvas.y : 4.0f / 3.0f;
    return cam.projection(aspect) * Camera3D::view_from(cam.global_transform());
}

}  // namespace

BubbleAim::Ray BubbleAim::ray(const Camera3D& cam, glm::vec2 canvas, glm::vec2 point) {
    const glm::mat4 inv = glm::inverse(view_proj(cam, canvas));
    const glm::vec2 ndc{2.0f * point.x / std::max(1.0f, canvas.x) - 1.0f, 1.0f - 2.0f * point.y / std::max(1.0f, canvas.y)};
    glm::vec4 near = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 far = inv * glm::vec4(ndc, 1.0f, 1.0f);
    near /= near.w;
    far /= far.w;
    Ray r;
    r.origin = glm::vec3(near);
    const glm::vec3 d = glm::vec3(far) - glm::vec3(near);
    r.dir = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(0.0f, 0.0f, -1.0f);
    return r;
}

glm::vec2 BubbleAim::project(const Camera3D& cam, glm::vec2 canvas, glm::vec3 world) {
    const glm::vec4 clip = view_proj(cam, canvas) * glm::vec4(world, 1.0f);
    if (std::abs(clip.w) < 1e-6f) return glm::vec2(-1.0e6f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * canvas.x, (0.5f - ndc.y * 0.5f) * canvas.y};
}

std::optional<float> BubbleAim::aim_at(const Camera3D& cam, glm::vec2 canvas, glm::vec2 point, bool sling) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return std::nullopt;
    const Ray r = ray(cam, canvas, point);
    if (std::abs(r.dir.z) < 0.0001f) return std::nullopt;
    const float t = -r.origin.z / r.dir.z;
    const glm::vec3 p = r.origin + r.dir * t;
    glm::vec3 v = p - CANNON;
    const glm::vec2 cannon = project(cam, canvas, CANNON);
    // Canvas y grows downward, and a pull shoots the opposite way: 100 px below and 100 px left of
    // the cannon gives atan2(100, 100), 45 degrees to the right before the clamp.
    if (sling && point.y > cannon.y + SLING_BELOW) {
        const glm::vec2 dv = cannon - point;
        return std::clamp(std::atan2(dv.x, -dv.y), -MAX_AIM, MAX_AIM);
    }
    // The floor keeps the aim upward when the pointer is level with the cannon or slightly below
    // it.
    v.y = std::max(v.y, 0.3f);
    return std::clamp(std::atan2(v.x, v.y), -MAX_AIM, MAX_AIM);
}
