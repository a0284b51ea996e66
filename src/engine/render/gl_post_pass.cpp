#include "engine/render/gl_post_pass.h"

#include "engine/render/environment.h"
#include "engine/render/gl_frame_targets.h"
#include "engine/render/gl_shader_sources.h"
#include "engine/render/renderer.h"

GlPostPass::~GlPostPass() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool GlPostPass::init() {
    if (!_bright.build(gl_shaders::FULLSCREEN_VS, gl_shaders::BRIGHT_FS) ||
        !_blur_program.build(gl_shaders::FULLSCREEN_VS, gl_shaders::BLUR_FS) ||
        !_post.build(gl_shaders::FULLSCREEN_VS, gl_shaders::POST_FS)) {
        return false;
    }
    _u_bright_params = _bright.uniform("u_params");
    _u_blur_step = _blur_program.uniform("u_step");
    _u_tone = _post.uniform("u_tone");
    _u_glow = _post.uniform("u_glow");
    _u_adjust = _post.uniform("u_adjust");
    _bright.use();
    glUniform1i(_bright.uniform("u_source"), 0);
    _blur_program.use();
    glUniform1i(_blur_program.uniform("u_source"), 0);
    _post.use();
    glUniform1i(_post.uniform("u_scene"), 0);
    glUniform1i(_post.uniform("u_glow_a"), 1);
    glUniform1i(_post.uniform("u_glow_b"), 2);
    glGenVertexArrays(1, &_vao);
    return true;
}

void GlPostPass::_fullscreen(FrameCounters& counters) {
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counters.draw_calls;
}

void GlPostPass::_blur(const GlFrameTargets& targets, int from, int to, bool horizontal, FrameCounters& counters) {
    const glm::ivec2 size = targets.glow_size(to);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.glow_fbo(to));
    glViewport(0, 0, size.x, size.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.glow_texture(from));
    const glm::ivec2 src = targets.glow_size(from);
    glUniform2f(_u_blur_step, horizontal ? 1.0f / static_cast<float>(src.x) : 0.0f,
                horizontal ? 0.0f : 1.0f / static_cast<float>(src.y));
    _fullscreen(counters);
}

void GlPostPass::_glow(const GlFrameTargets& targets, const Environment& env, FrameCounters& counters) {
    // Bright parts at half size, blurred there, then taken down to quarter size for a wider halo.
    const glm::ivec2 half = targets.glow_size(0);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.glow_fbo(0));
    glViewport(0, 0, half.x, half.y);
    _bright.use();
    glUniform3f(_u_bright_params, env.glow_threshold, env.glow_strength, env.glow_bloom);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.scene_texture());
    _fullscreen(counters);
    _blur_program.use();
    _blur(targets, 0, 1, true, counters);
    _blur(targets, 1, 0, false, counters);
    _blur(targets, 0, 2, true, counters);
    _blur(targets, 2, 3, false, counters);
    _blur(targets, 3, 2, true, counters);
    _blur(targets, 2, 3, false, counters);
}

void GlPostPass::run(const GlFrameTargets& targets, const Environment& env, FrameCounters& counters) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (env.glow_enabled) _glow(targets, env, counters);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.final_fbo());
    glViewport(0, 0, targets.size().x, targets.size().y);
    _post.use();
    glUniform4f(_u_tone, env.tonemap == Environment::Tonemap::FILMIC ? 1.0f : 0.0f, env.exposure, env.white, 0.0f);
    glUniform4f(_u_glow, env.glow_enabled ? 1.0f : 0.0f, env.glow_intensity,
                env.glow_blend == Environment::GlowBlend::SOFT_LIGHT ? 1.0f : 0.0f, 0.0f);
    glUniform3f(_u_adjust, env.adjustment_enabled ? 1.0f : 0.0f, env.saturation, env.contrast);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets.scene_texture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, targets.glow_texture(0));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, targets.glow_texture(3));
    _fullscreen(counters);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
}
