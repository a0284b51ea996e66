/*
 * Owns the framebuffers and images a frame is drawn through, and rebuilds them as one set. ensure
 * compares the request with what exists, releases everything on a difference and builds the final
 * picture, the scene and, unless plain, the glow images. If one framebuffer is incomplete the
 * whole set is released, so a half-built set is not kept. After the scene is drawn, resolve must
 * run before its texture is read. All of it, the destructor included, needs the GL context
 * current.
 */
#include "engine/render/gl_frame_targets.h"

#include "engine/core/log.h"

namespace {

bool complete(GLuint fbo, const char* what) {
    // Leaves the framebuffer bound; ensure binds the default one again at its end.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    zlog::error("render", strf("%s framebuffer incomplete (0x%x)", what, status));
    return false;
}

}  // namespace

GlFrameTargets::~GlFrameTargets() { _release(); }

// Zeroes each name after deleting it, so calling this twice is harmless. The size goes to zero as
// well, which no clamped request can equal, so the next ensure builds anew.
void GlFrameTargets::_release() {
    auto fbo = [](GLuint& f) {
        if (f) glDeleteFramebuffers(1, &f);
        f = 0;
    };
    auto tex = [](GLuint& t) {
        if (t) glDeleteTextures(1, &t);
        t = 0;
    };
    auto rb = [](GLuint& r) {
        if (r) glDeleteRenderbuffers(1, &r);
        r = 0;
    };
    fbo(_scene_fbo);
    fbo(_resolve_fbo);
    fbo(_final_fbo);
    rb(_scene_color_rb);
    rb(_scene_depth_rb);
    tex(_scene_tex);
    tex(_final_tex);
    for (auto& f : _glow_fbo) fbo(f);
    for (auto& t : _glow_tex) tex(t);
    _size = glm::ivec2(0);
}

GLuint GlFrameTargets::_color_texture(glm::ivec2 size, GLenum format, GLenum filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    const GLenum type = format == GL_RGBA16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), size.x, size.y, 0, GL_RGBA, type, nullptr);
    // The default minifying filter needs mipmaps, and without them the texture would be
    // incomplete; only level 0 is made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
    // Blur taps that fall outside the image repeat its edge rather than bringing in light from the
    // opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

bool GlFrameTargets::ensure(glm::ivec2 size, int samples, bool plain) {
    // Clamped before the comparison, so a request of 800x0 becomes 800x1, and one beyond 8192 does
    // not rebuild on each call.
    size = glm::clamp(size, glm::ivec2(1), glm::ivec2(8192));
    // Sample counts of 1 and below all become 0, so changing between them rebuilds nothing.
    samples = samples > 1 ? samples : 0;
    // The framebuffer check catches the first call and the one after a failure, when nothing is
    // built.
    if (size == _size && samples == _samples && plain == _plain && _scene_fbo) return true;
    _release();
    _size = size;
    _samples = samples;
    _plain = plain;
    // Integer halves, at least 1: 1281x721 gives 640x360 and 320x180.
    _half = glm::max(size / 2, glm::ivec2(1));
    _quarter = glm::max(size / 4, glm::ivec2(1));

    _final_tex = _color_texture(size, plain ? GL_SRGB8_ALPHA8 : GL_RGBA8, GL_LINEAR);
    glGenFramebuffers(1, &_final_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _final_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _final_tex, 0);
    bool ok = complete(_final_fbo, "final");
    if (plain) {
        // The call stands before && so that it runs even when an earlier step failed, and each
        // incomplete framebuffer gets logged.
        ok = _build_scene(_final_tex, GL_SRGB8_ALPHA8) && ok;
    } else {
        _scene_tex = _color_texture(size, GL_RGBA16F, GL_LINEAR);
        ok = _build_scene(_scene_tex, GL_RGBA16F) && ok;
        ok = _build_glow() && ok;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) _release();
    return ok;
}

// The scene framebuffer: colour into color_tex, or a multisampled colour of the same format
// that resolve() copies into it.
bool GlFrameTargets::_build_scene(GLuint color_tex, GLenum color_format) {
    glGenFramebuffers(1, &_scene_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _scene_fbo);
    glGenRenderbuffers(1, &_scene_depth_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, _scene_depth_rb);
    if (_samples > 1) {
        // Depth must have the same sample count as colour, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _size.x, _size.y);
        glGenRenderbuffers(1, &_scene_color_rb);
        glBindRenderbuffer(GL_RENDERBUFFER, _scene_color_rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, color_format, _size.x, _size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _scene_color_rb);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _size.x, _size.y);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_tex, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _scene_depth_rb);
    bool ok = complete(_scene_fbo, "scene");
    // Multisampled renderbuffers cannot be sampled as ordinary textures, so a second framebuffer
    // around color_tex receives the resolved picture. It exists only in this case, which is how
    // resolve knows whether there is work.
    if (_samples > 1) {
        glGenFramebuffers(1, &_resolve_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolve_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_tex, 0);
        ok = complete(_resolve_fbo, "resolve") && ok;
    }
    return ok;
}

bool GlFrameTargets::_build_glow() {
    bool ok = true;
    // Two images per size let a blur read one while writing the other; sampling the image being
    // drawn to is undefined.
    for (size_t i = 0; i < _glow_fbo.size(); ++i) {
        _glow_tex[i] = _color_texture(glow_size(static_cast<int>(i)), GL_RGBA8, GL_LINEAR);
        glGenFramebuffers(1, &_glow_fbo[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, _glow_fbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _glow_tex[i], 0);
        ok = complete(_glow_fbo[i], "glow") && ok;
    }
    return ok;
}

void GlFrameTargets::resolve() const {
    // Without multisampling the scene was drawn straight into the texture.
    if (!_resolve_fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _scene_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolve_fbo);
    // A multisampled blit requires source and destination rectangles of equal size, so no scaling
    // can happen here.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
