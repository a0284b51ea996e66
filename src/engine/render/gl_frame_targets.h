#pragma once

#include <array>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

// The frame's off-screen images: the scene in floating point (multisampled when asked, then
// resolved), two glow levels (8-bit, scaled by GLOW_RANGE in the shaders), and the final 8-bit
// picture that the canvas is drawn over and that is shown and captured. Plain targets have
// neither float nor glow images: the scene is drawn into the final picture itself, which then
// holds sRGB (see is_plain).
class GlFrameTargets {
public:
    GlFrameTargets() = default;
    ~GlFrameTargets();
    GlFrameTargets(const GlFrameTargets&) = delete;
    GlFrameTargets& operator=(const GlFrameTargets&) = delete;

    // Rebuilds the images when the size, sample count or kind changed; false when GL refuses them.
    [[nodiscard]] bool ensure(glm::ivec2 size, int samples, bool plain = false);
    glm::ivec2 size() const { return _size; }
    // The scene goes straight into the final picture with GL_FRAMEBUFFER_SRGB on, so linear
    // results are stored as sRGB and blended in linear light; no post pass runs.
    bool is_plain() const { return _plain; }

    GLuint scene_fbo() const { return _scene_fbo; }
    // Copies the multisampled scene into the texture the post pass reads (plain: the final one).
    void resolve() const;
    GLuint scene_texture() const { return _scene_tex; }

    // Glow images: 0 and 1 at half size, 2 and 3 at quarter size.
    GLuint glow_fbo(int i) const { return _glow_fbo[static_cast<size_t>(i)]; }
    GLuint glow_texture(int i) const { return _glow_tex[static_cast<size_t>(i)]; }
    glm::ivec2 glow_size(int i) const { return i < 2 ? _half : _quarter; }

    GLuint final_fbo() const { return _final_fbo; }

private:
    void _release();
    [[nodiscard]] bool _build_scene(GLuint color_tex, GLenum color_format);
    [[nodiscard]] bool _build_glow();
    static GLuint _color_texture(glm::ivec2 size, GLenum format, GLenum filter);

    glm::ivec2 _size{0};
    glm::ivec2 _half{0};
    glm::ivec2 _quarter{0};
    int _samples = 0;
    bool _plain = false;
    GLuint _scene_fbo = 0;
    GLuint _scene_color_rb = 0;  // multisampled colour, when samples > 1
    GLuint _scene_depth_rb = 0;
    GLuint _resolve_fbo = 0;
    GLuint _scene_tex = 0;
    std::array<GLuint, 4> _glow_fbo{};
    std::array<GLuint, 4> _glow_tex{};
    GLuint _final_fbo = 0;
    GLuint _final_tex = 0;
};
