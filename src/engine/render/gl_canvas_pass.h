#pragma once

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/canvas_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_stream_buffer.h"

class GlTextures;
struct FrameCounters;

// The interface over the finished 3D picture: every batch of the canvas list, layer by layer,
// alpha blended, from one upload of all vertices.
class GlCanvasPass {
public:
    GlCanvasPass() = default;
    GlCanvasPass(const GlCanvasPass&) = delete;
    GlCanvasPass& operator=(const GlCanvasPass&) = delete;

    [[nodiscard]] bool init();
    // Draws into the bound framebuffer; `canvas_size` is the visible canvas in units.
    void draw(const CanvasList& canvas, glm::vec2 canvas_size, GlTextures& textures, FrameCounters& counters);

private:
    GlProgram _program;
    GLint _u_canvas_size = -1;
    GlStreamBuffer _stream;
    std::vector<CanvasVertex> _vertices;
};
