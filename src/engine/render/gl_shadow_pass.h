#pragma once

#include <array>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/gl_program.h"
#include "engine/render/shadow_splits.h"

class GlMeshBuffers;
struct FrameCounters;
struct RenderScene;

// The sun's shadow map: up to two splits of the view's depth side by side in one depth texture,
// each an orthographic view from the sun fitted around its slice of the camera frustum.
class GlShadowPass {
public:
    // What the lit mesh program needs to look shadows up.
    struct Lookup {
        std::array<glm::mat4, 2> matrix{glm::mat4(1.0f), glm::mat4(1.0f)};
        glm::vec4 splits{0.0f};  // end of split 0, end of split 1, blend zone, split count
        glm::vec2 normal_offset{0.0f};
        glm::vec2 texel{0.0f};
        glm::vec3 color{0.0f};  // linear
        GLuint texture = 0;
    };

    GlShadowPass() = default;
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    [[nodiscard]] bool init();
    // Draws the casters (with `cull`, only those each split needs); false when the frame has no
    // sun shadow.
    bool render(const RenderScene& scene, float aspect, int map_size, bool cull, GlMeshBuffers& buffers,
                FrameCounters& counters);
    const Lookup& lookup() const { return _lookup; }

private:
    [[nodiscard]] bool _ensure(int map_size);

    GlProgram _depth;
    GLint _u_model = -1;
    GLint _u_light = -1;
    GLuint _fbo = 0;
    GLuint _map = 0;
    int _map_size = 0;
    Lookup _lookup;
    ShadowSplits _splits;
};
