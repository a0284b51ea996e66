#include "engine/render/shadow_splits.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/render_scene.h"

namespace {

// Map texels a lookup may reach past the caster's own edge (filtering, snapping).
constexpr float EDGE_TEXELS = 2.0f;

}  // namespace

glm::mat4 ShadowSplits::_light(const RenderScene& scene, float aspect, float from, float to, int map_size,
                               float& radius, float& texel_world) {
    const glm::mat4& cam = scene.camera_world;
    const glm::vec3 pos(cam[3]);
    const glm::vec3 fwd = scene.camera_forward;
    const glm::vec3 right = glm::normalize(glm::vec3(cam[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(cam[1]));
    const float tv = std::tan(glm::radians(scene.camera->fov()) * 0.5f), th = tv * aspect;
    glm::vec3 corners[8];
    glm::vec3 centre(0.0f);
    for (int i = 0; i < 8; ++i) {
        const float d = (i & 4) ? to : from;
        corners[i] = pos + fwd * d + right * (d * th * ((i & 1) ? 1.0f : -1.0f)) + up * (d * tv * ((i & 2) ? 1.0f : -1.0f));
        centre += corners[i] * 0.125f;
    }
    radius = 0.0f;
    for (const auto& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius * 4.0f) / 4.0f;  // steady size while the camera turns
    texel_world = 2.0f * radius / static_cast<float>(map_size);

    const glm::vec3 dir = scene.sun_direction;
    const glm::vec3 light_up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, light_up);
    // Snap the centre to whole texels so edges do not crawl as the camera moves.
    glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
    c.x = std::floor(c.x / texel_world) * texel_world;
    c.y = std::floor(c.y / texel_world) * texel_world;
    view[3] -= glm::vec4(c.x, c.y, 0.0f, 0.0f);
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, -c.z - radius - CASTER_REACH, -c.z + radius);
    return proj * view;
}

bool ShadowSplits::fit(const RenderScene& scene, float aspect, int map_size) {
    _count = 0;
    const DirectionalLight* sun = scene.sun;
    if (!scene.camera || !sun || map_size <= 0) return false;
    const int splits = sun->shadow_splits() > 1 ? 2 : 1;
    const float far = std::min(sun->shadow_max_distance(), scene.camera->far());
    const float first = splits > 1 ? far * sun->shadow_split() : far;
    const float zone = splits > 1 && sun->shadow_blend_splits() ? first * 0.1f : 0.0f;
    const float ranges[2][2] = {{scene.camera->near(), first}, {first - zone, far}};
    for (int i = 0; i < splits; ++i) {
        Split& s = _splits[static_cast<size_t>(i)];
        float radius = 0.0f;
        s.light = _light(scene, aspect, ranges[i][0], ranges[i][1], map_size, radius, s.texel_world);
        s.light_frustum = Frustum(s.light);
        s.normal_offset = s.texel_world * (1.0f + 4.0f * sun->shadow_bias());
        // The camera's own view cut to the slice's depths: the pixels that look this split up.
        const float fov = glm::radians(scene.camera->fov());
        s.receivers = Frustum(glm::perspective(fov, aspect, std::max(ranges[i][0], 0.001f), ranges[i][1]) * scene.view);
        s.sweep = scene.sun_direction * (2.0f * radius + CASTER_REACH);
    }
    _count = splits;
    _ranges = glm::vec4(first, far, zone, static_cast<float>(splits));
    return true;
}

bool ShadowSplits::needs(int i, const Aabb& bounds) const {
    const Split& s = _splits[static_cast<size_t>(i)];
    if (!s.light_frustum.intersects(bounds)) return false;
    // A lookup lands a push and a filter's reach away from the receiving point: grow the caster
    // by that much rather than the slice.
    Aabb grown = bounds;
    const float margin = s.normal_offset + EDGE_TEXELS * s.texel_world;
    grown.min -= glm::vec3(margin);
    grown.max += glm::vec3(margin);
    return s.receivers.intersects_swept(grown, s.sweep);
}
