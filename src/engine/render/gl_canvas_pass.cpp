/*
 * Draws the canvas list as blended triangles in the order the list gives. The batches are joined
 * into one vertex array and uploaded once, then drawn range by range with their own textures. It
 * sets the depth, culling and blend state it needs and leaves depth testing and culling off
 * afterwards.
 */
#include "engine/render/gl_canvas_pass.h"

#include <cstddef>

#include "engine/render/gl_shader_sources.h"
#include "engine/render/gl_textures.h"
#include "engine/render/renderer.h"

bool GlCanvasPass::init() {
    if (!_program.build(gl_shaders::CANVAS_VS, gl_shaders::CANVAS_FS)) return false;
    _u_canvas_size = _program.uniform("u_canvas_size");
    _program.use();
    glUniform1i(_program.uniform("u_texture"), 0);
    constexpr GlVertexAttribute LAYOUT[] = {
        {2, offsetof(CanvasVertex, position)},
        {2, offsetof(CanvasVertex, uv)},
        {4, offsetof(CanvasVertex, color)},
    };
    _stream.init(LAYOUT, sizeof(CanvasVertex));
    return true;
}

void GlCanvasPass::draw(const CanvasList& canvas, glm::vec2 canvas_size, GlTextures& textures, FrameCounters& counters) {
    if (canvas.batches().empty()) return;
    const auto ordered = canvas.ordered();
    _vertices.clear();
    for (const CanvasBatch* b : ordered) _vertices.insert(_vertices.end(), b->vertices.begin(), b->vertices.end());
    if (_vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so coverage adds up properly: 0.5 over an opaque 1 stays 1, where
    // GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.use();
    glUniform2f(_u_canvas_size, canvas_size.x, canvas_size.y);
    _stream.upload(_vertices);
    glActiveTexture(GL_TEXTURE0);
    GLint first = 0;
    for (const CanvasBatch* b : ordered) {
        // Leftover vertices that make no whole triangle are not drawn: 8 vertices draw 6.
        const auto count = static_cast<GLsizei>(b->vertices.size() - b->vertices.size() % 3);
        if (count > 0) {
            glBindTexture(GL_TEXTURE_2D, textures.name(b->texture));
            glDrawArrays(GL_TRIANGLES, first, count);
            ++counters.draw_calls;
        }
        // Advances by the full size, leftovers included, because those were uploaded too;
        // otherwise later batches would start at the wrong vertex.
        first += static_cast<GLint>(b->vertices.size());
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth clears obey this mask too, so it must be on again before the next one.
    glDepthMask(GL_TRUE);
}
