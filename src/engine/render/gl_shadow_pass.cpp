#include "engine/render/gl_shadow_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_mesh_buffers.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/srgb.h"

namespace {

// Casters up to this far behind a slice (toward the sun) still throw shadows into it.
constexpr float CASTER_REACH = 80.0f;

}  // namespace

GlShadowPass::~GlShadowPass() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_map) glDeleteTextures(1, &_map);
}

bool GlShadowPass::init() {
    if (!_depth.build(gl_shaders::DEPTH_VS, gl_shaders::DEPTH_FS)) return false;
    _u_model = _depth.uniform("u_model");
    _u_light = _depth.uniform("u_light_view_proj");
    return true;
}

bool GlShadowPass::_ensure(int map_size) {
    map_size = std::clamp(map_size, 256, 4096);
    if (map_size == _map_size && _fbo) return true;
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_map) glDeleteTextures(1, &_map);
    _map_size = map_size;
    glGenTextures(1, &_map);
    glBindTexture(GL_TEXTURE_2D, _map);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, map_size * 2, map_size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _map, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        zlog::error("render", "shadow framebuffer incomplete; shadows off");
        _map_size = 0;
    }
    return ok;
}

glm::mat4 GlShadowPass::_fit(const RenderScene& scene, float aspect, float from, float to, float& texel_world) const {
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
    float radius = 0.0f;
    for (const auto& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius * 4.0f) / 4.0f;  // steady size while the camera turns
    texel_world = 2.0f * radius / static_cast<float>(_map_size);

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

bool GlShadowPass::render(const RenderScene& scene, float aspect, int map_size, GlMeshBuffers& buffers,
                          FrameCounters& counters) {
    const DirectionalLight* sun = scene.sun;
    if (!scene.camera || !sun || !_depth.is_valid() || !_ensure(map_size)) return false;
    const int splits = sun->shadow_splits();
    const float far = std::min(sun->shadow_max_distance(), scene.camera->far());
    const float first = splits > 1 ? far * sun->shadow_split() : far;
    const float zone = splits > 1 && sun->shadow_blend_splits() ? first * 0.1f : 0.0f;
    const float ranges[2][2] = {{scene.camera->near(), first}, {first - zone, far}};

    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    _depth.use();
    const glm::mat4 to_atlas_base = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    for (int i = 0; i < splits; ++i) {
        float texel_world = 0.0f;
        const glm::mat4 light = _fit(scene, aspect, ranges[i][0], ranges[i][1], texel_world);
        glViewport(i * _map_size, 0, _map_size, _map_size);
        glUniformMatrix4fv(_u_light, 1, GL_FALSE, &light[0][0]);
        const Frustum frustum(light);
        for (const auto& d : scene.casters) {
            if (!frustum.intersects(d.bounds)) continue;
            const auto& b = buffers.get(*d.mesh);
            glUniformMatrix4fv(_u_model, 1, GL_FALSE, &d.model[0][0]);
            glBindVertexArray(b.vao);
            glDrawElements(GL_TRIANGLES, b.index_count, GL_UNSIGNED_INT, nullptr);
            ++counters.draw_calls;
        }
        // Into the atlas half of this split.
        const glm::mat4 half = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f * static_cast<float>(i), 0.0f, 0.0f)) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(0.5f, 1.0f, 1.0f));
        _lookup.matrix[static_cast<size_t>(i)] = half * to_atlas_base * light;
        _lookup.normal_offset[i] = texel_world * (1.0f + 4.0f * sun->shadow_bias());
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    _lookup.splits = glm::vec4(first, far, zone, static_cast<float>(splits));
    _lookup.texel = glm::vec2(1.0f / static_cast<float>(2 * _map_size), 1.0f / static_cast<float>(_map_size));
    _lookup.color = srgb_to_linear(sun->shadow_color());
    _lookup.texture = _map;
    return true;
}
