#pragma once

#include <map>
#include <memory>

#include <epoxy/gl.h>

#include "engine/render/gl_program.h"

class GlFrameTargets;
struct Environment;
struct FrameCounters;

// From the linear scene image to the final 8-bit picture: glow (bright parts blurred at half and
// quarter size), exposure and tone mapping, soft-light or added glow, sRGB encoding, then
// saturation and contrast.
class GlPostPass {
public:
    GlPostPass() = default;
    ~GlPostPass();
    GlPostPass(const GlPostPass&) = delete;
    GlPostPass& operator=(const GlPostPass&) = delete;

    [[nodiscard]] bool init();
    // Reads the resolved scene texture of `targets`, writes their final framebuffer.
    void run(const GlFrameTargets& targets, const Environment& env, FrameCounters& counters);

private:
    // The final pass for one set of effects (see POST_FS), built on first use.
    struct FinalProgram {
        GlProgram program;
        GLint tone = -1, glow = -1, adjust = -1;
    };
    FinalProgram* _final_for(const Environment& env);
    void _glow(const GlFrameTargets& targets, const Environment& env, FrameCounters& counters);
    void _blur(const GlFrameTargets& targets, int from, int to, bool horizontal, FrameCounters& counters);
    void _fullscreen(FrameCounters& counters);

    GlProgram _bright;
    GlProgram _blur_program;
    std::map<int, std::unique_ptr<FinalProgram>> _finals;
    GLint _u_bright_params = -1;
    GLint _u_blur_step = -1;
    GLuint _vao = 0;
};
