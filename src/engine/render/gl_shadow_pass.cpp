/*
 * Draws the scene's casters into a depth atlas, one half per split, and records what a shader
 * needs to read it back. init() builds the depth program and has to succeed before render() will
 * draw. Each render() call then makes sure the atlas has the right size, fits the splits to the
 * camera, draws the casters split by split and fills the lookup. The lookup is written only on the
 * path that returns true, so after a false return it still holds values from an earlier frame.
 */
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
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/srgb.h"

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

// Keeps the atlas when the clamped size is unchanged, otherwise deletes and rebuilds both GL
// objects. Unbinds to framebuffer 0 after a rebuild.
bool GlShadowPass::_ensure(int map_size) {
    map_size = std::clamp(map_size, 256, 4096);
    if (map_size == _map_size && _fbo) return true;
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_map) glDeleteTextures(1, &_map);
    _map_size = map_size;
    glGenTextures(1, &_map);
    glBindTexture(GL_TEXTURE_2D, _map);
    // Twice as wide as high, for two square halves: at the upper limit of 4096 the texture is 8192
    // by 4096.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, map_size * 2, map_size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With a compare mode set, sampling yields the result of the depth comparison rather than the
    // depth, and linear filtering blends those results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _map, 0);
    // There is no colour attachment, so colour drawing and reading are switched off for the
    // framebuffer to count as complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        zlog::error("render", "shadow framebuffer incomplete; shadows off");
        // A clamped size is never 0, so the next call cannot take the early return and builds
        // again.
        _map_size = 0;
    }
    return ok;
}

// On success the shadow framebuffer stays bound with the viewport on the last split, so later
// passes have to set their own.
bool GlShadowPass::render(const RenderScene& scene, float aspect, int map_size, bool cull, GlMeshBuffers& buffers,
                          FrameCounters& counters) {
    const DirectionalLight* sun = scene.sun;
    if (!scene.camera || !sun || !_depth.is_valid() || !_ensure(map_size)) return false;
    // Uses the stored size, since the argument may have been clamped: a request for 100 is drawn
    // at 256.
    if (!_splits.fit(scene, aspect, _map_size)) return false;

    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);  // the meshes' front faces turn clockwise
    glCullFace(GL_BACK);
    // Mirrors GL's cull state, so both have to start out as off.
    bool culling = false;
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the sun, which keeps lit surfaces from shadowing
    // themselves.
    glPolygonOffset(1.5f, 3.0f);
    _depth.use();
    const glm::mat4 to_atlas_base = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    for (int i = 0; i < _splits.count(); ++i) {
        const ShadowSplits::Split& split = _splits.split(i);
        glViewport(i * _map_size, 0, _map_size, _map_size);
        glUniformMatrix4fv(_u_light, 1, GL_FALSE, &split.light[0][0]);
        for (const auto& d : scene.casters) {
            // With `cull` off, casters outside the split's light frustum are still skipped.
            if (cull ? !_splits.needs(i, d.bounds) : !split.light_frustum.intersects(d.bounds)) continue;
            // A closed mesh's faces toward the sun are the nearest to it: the others change no depth.
            if (culling == d.material->two_sided) {
                // Equal flags mean the state is wrong for this material: culling off with a
                // one-sided mesh turns it on. GL is touched only when the need changes.
                culling = !culling;
                if (culling) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
            }
            const auto& b = buffers.get(*d.mesh);
            glUniformMatrix4fv(_u_model, 1, GL_FALSE, &d.model[0][0]);
            glBindVertexArray(b.vao);
            glDrawElements(GL_TRIANGLES, b.index_count, GL_UNSIGNED_INT, nullptr);
            ++counters.draw_calls;
        }
        // Into the atlas half of this split.
        const glm::mat4 half = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f * static_cast<float>(i), 0.0f, 0.0f)) *
                               glm::scale(glm::mat4(1.0f), glm::vec3(0.5f, 1.0f, 1.0f));
        // Read right to left: light clip space, then 0 to 1, then this split's half. For split 1,
        // a clip x of 0 becomes 0.5, then 0.25 + 0.5 = 0.75.
        _lookup.matrix[static_cast<size_t>(i)] = half * to_atlas_base * split.light;
        _lookup.normal_offset[i] = split.normal_offset;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    _lookup.splits = _splits.ranges();
    _lookup.texel = glm::vec2(1.0f / static_cast<float>(2 * _map_size), 1.0f / static_cast<float>(_map_size));
    _lookup.color = srgb_to_linear(sun->shadow_color());
    _lookup.texture = _map;
    return true;
}
