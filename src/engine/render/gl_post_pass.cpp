/*
 * Turns the linear scene texture into the final picture: an optional glow is built in small
 * images, then one full-screen draw applies tone, glow and adjustment. The final shader has a
 * variant per set of effects, compiled on first need and cached. init must succeed before run, and
 * a multisampled scene must be resolved by then. Its passes share one empty vertex array and pass
 * images on through the frame targets.
 */
#include "engine/render/gl_post_pass.h"

#include <algorithm>
#include <string>

#include "engine/render/environment.h"
#include "engine/render/gl_frame_targets.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/renderer.h"

namespace {

// Separate bits, so their sum is both the cache key and the list of defines for a variant.
enum Effects { FILMIC = 1, GLOW = 2, SOFT_LIGHT = 4, ADJUST = 8 };

int effects_of(const Environment& env) {
    int e = 0;
    if (env.tonemap == Environment::Tonemap::FILMIC) e |= FILMIC;
    if (env.glow_enabled) e |= GLOW;
    // Set only together with glow; otherwise the blend mode would make a second, identical variant
    // while glow is off.
    if (env.glow_enabled && env.glow_blend == Environment::GlowBlend::SOFT_LIGHT) e |= SOFT_LIGHT;
    if (env.adjustment_enabled) e |= ADJUST;
    return e;
}

// The filmic curve of POST_FS, for the white point's scale once per frame.
float filmic(float x) {
    const float a = 0.22f, b = 0.30f, c = 0.10f, d = 0.20f, e = 0.01f, f = 0.30f;
    // Subtracting e / f makes an input of 0 give 0, so black stays black. An input of 1 gives
    // about 0.401.
    return ((x * (a * x + c * b) + d * e) / (x * (a * x + b) + d * f)) - e / f;
}

}  // namespace

GlPostPass::~GlPostPass() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool GlPostPass::BlurProgram::build(const std::vector<BlurTap>& taps) {
    // The number of taps is compiled in, so a program serves only the tap list it was built with.
    if (!program.build(gl_shaders::FULLSCREEN_VS, gl_shaders::BLUR_FS, "#define TAPS " + std::to_string(taps.size()) + "\n")) {
        return false;
    }
    step = program.uniform("u_step");
    program.use();
    glUniform1i(program.uniform("u_source"), 0);
    // Offset and weight lie side by side to match the vec2 upload: 5 taps make 10 floats. A
    // program keeps its uniforms, so this is done once and only the step changes per pass.
    std::vector<float> packed;
    for (const BlurTap& t : taps) {
        packed.push_back(t.offset);
        packed.push_back(t.weight);
    }
    glUniform2fv(program.uniform("u_taps"), static_cast<GLsizei>(taps.size()), packed.data());
    return true;
}

bool GlPostPass::init() {
    using namespace blur_taps;
    const Texels nine = texels(nine_texels(), false);
    // The quarter-size image is the half-size glow halved across by the nine taps (read between
    // two half-size texels), then blurred by nine texels across and twice down: as one pass each way.
    const Texels halving = texels(nine_texels(), true);
    if (!_bright.build(gl_shaders::FULLSCREEN_VS, gl_shaders::BRIGHT_FS) || !_blur_nine.build(nine_texels()) ||
        !_blur_wide_h.build(taps(then(halving, nine, 2))) || !_blur_wide_v.build(taps(then(nine, nine, 1)))) {
        return false;
    }
    _u_bright_params = _bright.uniform("u_params");
    _bright.use();
    glUniform1i(_bright.uniform("u_source"), 0);
    // A core profile refuses to draw without a vertex array bound, even when no attributes are
    // read.
    glGenVertexArrays(1, &_vao);
    // The full set of effects must build, or high quality would show nothing.
    Environment all;
    // Soft light is the default glow blend, so these three settings turn on all four bits, key 15.
    all.tonemap = Environment::Tonemap::FILMIC;
    all.glow_enabled = true;
    all.adjustment_enabled = true;
    return _final_for(all) != nullptr;
}

// May return null. A failed build is cached as null too, so a broken variant is not compiled again
// every frame.
GlPostPass::FinalProgram* GlPostPass::_final_for(const Environment& env) {
    const int effects = effects_of(env);
    auto it = _finals.find(effects);
    if (it != _finals.end()) return it->second.get();
    std::string defines;
    if (effects & FILMIC) defines += "#define FILMIC\n";
    if (effects & GLOW) defines += "#define GLOW\n";
    if (effects & SOFT_LIGHT) defines += "#define SOFT_LIGHT\n";
    if (effects & ADJUST) defines += "#define ADJUST\n";
    auto p = std::make_unique<FinalProgram>();
    if (p->program.build(gl_shaders::FULLSCREEN_VS, gl_shaders::POST_FS, defines)) {
        p->tone = p->program.uniform("u_tone");
        p->glow = p->program.uniform("u_glow");
        p->adjust = p->program.uniform("u_adjust");
        p->program.use();
        // These units match the order in which run binds its textures: scene, half-size glow,
        // quarter-size glow.
        glUniform1i(p->program.uniform("u_scene"), 0);
        glUniform1i(p->program.uniform("u_glow_a"), 1);
        glUniform1i(p->program.uniform("u_glow_b"), 2);
    } else {
        p.reset();
    }
    return _finals.emplace(effects, std::move(p)).first->second.get();
}

void GlPostPass::_fullscreen(FrameCounters& counters) {
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counters.draw_calls;
}

// Images from and to must differ. The viewport follows the target, but the step is one texel of
// the source, since the taps are measured there: from a 640-wide image it is 1/640, even when
// drawing into a 320-wide one.
void GlPostPass::_blur(const BlurProgram& blur, const GlFrameTargets& targets, int from, int to, bool horizontal,
                       FrameCounters& counters) {
    blur.program.use();
    const glm::ivec2 size = targets.glow_size(to);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.glow_fbo(to));
    glViewport(0, 0, size.x, size.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.glow_texture(from));
    const glm::ivec2 src = targets.glow_size(from);
    glUniform2f(blur.step, horizontal ? 1.0f / static_cast<float>(src.x) : 0.0f,
                horizontal ? 0.0f : 1.0f / static_cast<float>(src.y));
    _fullscreen(counters);
}

void GlPostPass::_glow(const GlFrameTargets& targets, const Environment& env, FrameCounters& counters) {
    // Bright parts at half size, blurred there, then taken down to quarter size for a wider halo.
    // Images 0 and 1 are the half size's, 2 and 3 the quarter size's; the glow reads 0 and 3.
    const glm::ivec2 half = targets.glow_size(0);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.glow_fbo(0));
    glViewport(0, 0, half.x, half.y);
    _bright.use();
    glUniform3f(_u_bright_params, env.glow_threshold, env.glow_strength, env.glow_bloom);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.scene_texture());
    _fullscreen(counters);
    // Across into image 1, then down back into 0. The wide blur must come after, as it starts from
    // this result.
    _blur(_blur_nine, targets, 0, 1, true, counters);
    _blur(_blur_nine, targets, 1, 0, false, counters);
    // The pass across also halves the height: from 640x360 to 320x180, each target row's centre
    // falls between two source rows and linear filtering averages them.
    _blur(_blur_wide_h, targets, 0, 2, true, counters);
    _blur(_blur_wide_v, targets, 2, 3, false, counters);
}

void GlPostPass::run(const GlFrameTargets& targets, const Environment& env, FrameCounters& counters) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (env.glow_enabled) _glow(targets, env, counters);
    // Bound only now, because the glow passes change both framebuffer and viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, targets.final_fbo());
    glViewport(0, 0, targets.size().x, targets.size().y);
    FinalProgram* final = _final_for(env);
    // Without a program the final picture keeps its earlier contents, but depth writes are still
    // turned back on.
    if (!final) {
        glDepthMask(GL_TRUE);
        return;
    }
    final->program.use();
    // The second value scales the curve so that white maps to 1: for white = 1 it is about 2.49.
    // The lower limit avoids dividing by filmic(0), which is 0.
    glUniform2f(final->tone, env.exposure, 1.0f / filmic(std::max(env.white, 0.001f)));
    glUniform1f(final->glow, env.glow_intensity);
    glUniform2f(final->adjust, env.saturation, env.contrast);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.scene_texture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets.glow_texture(0));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, targets.glow_texture(3));
    _fullscreen(counters);
    // Makes unit 0 active again, so that later texture binds that do not choose a unit go there.
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
}
