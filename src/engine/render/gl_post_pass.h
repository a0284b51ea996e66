#pragma once

#include <map>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/blur_taps.h"
#include "engine/render/gl_program.h"

class GlFrameTargets;
struct Environment;
struct FrameCounters;

// From the linear scene image to the final 8-bit picture: glow (bright parts blurred at half size,
// then once more, wider, at quarter size: two blurs a direction folded into one pass), exposure and tone mapping, soft-light or added glow, sRGB encoding, then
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
    struct BlurProgram {
        GlProgram program;
        GLint step = -1;
        [[nodiscard]] bool build(const std::vector<BlurTap>& taps);
    };
    void _blur(const BlurProgram& blur, const GlFrameTargets& targets, int from, int to, bool horizontal,
               FrameCounters& counters);
    void _fullscreen(FrameCounters& counters);

    GlProgram _bright;
    BlurProgram _blur_nine;    // the nine-texel blur at one size
    BlurProgram _blur_wide_h;  // half to quarter size, then the nine-texel blur there, across
    BlurProgram _blur_wide_v;  // the nine-texel blur twice, down
    std::map<int, std::unique_ptr<FinalProgram>> _finals;
    GLint _u_bright_params = -1;
    GLuint _vao = 0;
};
