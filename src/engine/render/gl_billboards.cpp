/*
 * Draws particles and labels as textured quads through one shared program and vertex list. After a
 * successful init, begin must run before the draw methods, since it selects the program, sets
 * camera and fog, and stores the camera axes they build quads from. Each draw method fills the
 * list with _quad and hands it to _flush, which uploads, draws, counts and empties it. The draw
 * methods choose alpha cut and depth writes themselves.
 */
#include "engine/render/gl_billboards.h"

#include <cmath>
#include <cstddef>

#include "engine/render/gl_shader_sources.h"
#include "engine/render/gl_textures.h"
#include "engine/render/label3d.h"
#include "engine/render/particles.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"

bool GlBillboards::init() {
    if (!_program.build(gl_shaders::BILLBOARD_VS, gl_shaders::BILLBOARD_FS)) return false;
    _u_view_proj = _program.uniform("u_view_proj");
    _u_camera_pos = _program.uniform("u_camera_pos");
    _u_alpha_cut = _program.uniform("u_alpha_cut");
    _u_fog_color = _program.uniform("u_fog_color");
    _u_fog_range = _program.uniform("u_fog_range");
    // glUniform calls act on the program in use, so it is selected before the sampler is tied to
    // unit 0, the unit _flush binds to.
    _program.use();
    glUniform1i(_program.uniform("u_texture"), 0);
    constexpr GlVertexAttribute LAYOUT[] = {
        {3, offsetof(BillboardVertex, position)},
        {2, offsetof(BillboardVertex, uv)},
        {4, offsetof(BillboardVertex, color)},
    };
    _stream.init(LAYOUT, sizeof(BillboardVertex));
    return true;
}

void GlBillboards::begin(const RenderScene& scene, glm::vec4 fog_color, glm::vec2 fog_range) {
    // The first two columns of the camera's world matrix are its right and up axes; normalising
    // keeps a scaled camera from resizing the quads.
    _right = glm::normalize(glm::vec3(scene.camera_world[0]));
    _up = glm::normalize(glm::vec3(scene.camera_world[1]));
    _program.use();
    glUniformMatrix4fv(_u_view_proj, 1, GL_FALSE, &scene.view_proj[0][0]);
    glUniform3fv(_u_camera_pos, 1, &scene.camera_pos[0]);
    glUniform4fv(_u_fog_color, 1, &fog_color[0]);
    glUniform2fv(_u_fog_range, 1, &fog_range[0]);
}

// Here right and up are half extents, so the quad spans twice each. uv0 lands at the top left and
// uv1 at the bottom right; the two triangles share the diagonal from top left to bottom right.
void GlBillboards::_quad(glm::vec3 c, glm::vec3 right, glm::vec3 up, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color) {
    const BillboardVertex tl{c - right + up, uv0, color}, tr{c + right + up, {uv1.x, uv0.y}, color};
    const BillboardVertex bl{c - right - up, {uv0.x, uv1.y}, color}, br{c + right - up, uv1, color};
    _vertices.insert(_vertices.end(), {tl, bl, br, tl, br, tr});
}

void GlBillboards::_flush(GLuint texture, FrameCounters& counters) {
    if (_vertices.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    _stream.upload(_vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    ++counters.draw_calls;
    counters.vertices += static_cast<int64_t>(_vertices.size());
    // Clearing keeps the capacity, so later quads reuse the memory, and lets draw_label start its
    // next texture with an empty list.
    _vertices.clear();
}

void GlBillboards::draw_particles(const Particles& particles, const glm::mat4& world, GlTextures& textures,
                                  FrameCounters& counters) {
    const ParticleSettings& s = particles.settings();
    const Material* m = s.material.get();
    const bool blended = !m || m->transparent;
    const glm::vec4 tint = m ? m->albedo : glm::vec4(1.0f);
    const bool local = s.local_coords;
    _vertices.clear();
    for (const auto& p : particles.particles()) {
        if (!p.alive || p.size <= 0.0f) continue;
        // The world matrix moves only the centre, and only for local coordinates; its rotation and
        // scale do not turn or resize the quad itself.
        const glm::vec3 c = local ? glm::vec3(world * glm::vec4(p.position, 1.0f)) : p.position;
        // The angle turns both axes together: at a quarter turn, right becomes up and up becomes
        // minus right.
        const float h = p.size * 0.5f, cs = std::cos(p.angle), sn = std::sin(p.angle);
        _quad(c, (_right * cs + _up * sn) * h, (_up * cs - _right * sn) * h, {0, 0}, {1, 1}, p.color * tint);
    }
    // Blended particles keep every alpha and leave depth unwritten, so they do not hide one
    // another. Opaque ones write depth and pass a cut of 0.5 instead. An emitter without a
    // material counts as blended.
    glUniform1f(_u_alpha_cut, blended ? 0.0f : 0.5f);
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    _flush(textures.name(m ? m->texture : TextureHandle{}), counters);
}

void GlBillboards::draw_label(Label3D& label, const glm::mat4& world, Renderer& renderer, GlTextures& textures,
                              FrameCounters& counters) {
    const auto& quads = label.quads(renderer);
    if (quads.empty()) return;
    const float ps = label.pixel_size();
    glm::vec3 right = _right, up = _up;
    if (!label.is_billboard()) {
        // These axes are not normalised, so a scaled node scales its text; a billboard label
        // ignores that scale.
        right = glm::vec3(world[0]);
        up = glm::vec3(world[1]);
    }
    const glm::vec3 origin(world[3]);
    glUniform1f(_u_alpha_cut, 0.0f);
    glDepthMask(GL_FALSE);
    if (!label.has_depth_test()) glDisable(GL_DEPTH_TEST);
    _vertices.clear();
    TextureHandle current = quads.front().texture;
    for (const auto& q : quads) {
        // One draw covers a run of quads with the same texture, so the quads of the old texture go
        // out before switching: textures A, A, B, A take three draws.
        if (!(q.texture == current)) {
            _flush(textures.name(current), counters);
            current = q.texture;
        }
        const glm::vec2 mid = q.pos + q.size * 0.5f;
        // Glyph y grows downward, hence the minus. With ps = 0.01, pos (10, 20) and size (8, 4),
        // the middle (14, 22) lands 0.14 right of and 0.22 below the origin, with half extents
        // 0.04 and 0.02.
        const glm::vec3 c = origin + right * (mid.x * ps) - up * (mid.y * ps);
        _quad(c, right * (q.size.x * 0.5f * ps), up * (q.size.y * 0.5f * ps), q.uv0, q.uv1, q.color * label.color());
    }
    _flush(textures.name(current), counters);
    glEnable(GL_DEPTH_TEST);
}
