#pragma once

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/gl_program.h"
#include "engine/render/gl_stream_buffer.h"
#include "engine/render/texture.h"

class GlTextures;
class Label3D;
class Particles;
class Renderer;
struct FrameCounters;
struct RenderScene;

// Camera-facing textured quads: a particle emitter in one draw call, a 3D label in one per
// glyph texture. Vertices are built on the CPU into one reused stream buffer.
class GlBillboards {
public:
    GlBillboards() = default;
    GlBillboards(const GlBillboards&) = delete;
    GlBillboards& operator=(const GlBillboards&) = delete;

    [[nodiscard]] bool init();
    // Camera, fog and program for the blended part of the frame.
    void begin(const RenderScene& scene, glm::vec4 fog_color, glm::vec2 fog_range);
    void draw_particles(const Particles& particles, const glm::mat4& world, GlTextures& textures, FrameCounters& counters);
    void draw_label(Label3D& label, const glm::mat4& world, Renderer& renderer, GlTextures& textures,
                    FrameCounters& counters);

private:
    struct BillboardVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    void _quad(glm::vec3 centre, glm::vec3 right, glm::vec3 up, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color);
    void _flush(GLuint texture, FrameCounters& counters);

    GlProgram _program;
    GLint _u_view_proj = -1;
    GLint _u_camera_pos = -1;
    GLint _u_alpha_cut = -1;
    GLint _u_fog_color = -1;
    GLint _u_fog_range = -1;
    GlStreamBuffer _stream;
    std::vector<BillboardVertex> _vertices;
    glm::vec3 _right{1, 0, 0};
    glm::vec3 _up{0, 1, 0};
};
