/*
 * Maps handle ids to GL textures and checks images before their pixels reach GL. create() fixes
 * filtering and wrapping for the texture's lifetime, while update() replaces only pixels and
 * mipmaps. name() turns a handle into something that can be bound, falling back to a shared white
 * texel that is made on first need.
 */
#include "engine/render/gl_textures.h"

#include "engine/core/log.h"

namespace {

constexpr int MAX_EDGE = 8192;

}  // namespace

GlTextures::~GlTextures() {
    for (auto& [id, e] : _textures) glDeleteTextures(1, &e.name);
    if (_white) glDeleteTextures(1, &_white);
}

// The edge limits are tested before the size product, and the byte count has to match exactly, as
// GL reads that many from the pointer: a 2 by 2 image needs 16.
bool GlTextures::_is_sound(const Image& image) {
    return !image.is_empty() && image.width <= MAX_EDGE && image.height <= MAX_EDGE &&
           image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

void GlTextures::_upload(const Entry& e, const Image& image) {
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    if (e.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

TextureHandle GlTextures::create(const Image& image, bool filter, bool repeat) {
    if (!_is_sound(image)) {
        zlog::warn("render", strf("texture refused: %dx%d with %zu bytes", image.width, image.height, image.rgba.size()));
        return {};
    }
    Entry e;
    // Only smooth, repeating textures get mipmaps. The flag is kept in the entry so that update()
    // rebuilds the levels too.
    e.mipmaps = filter && repeat;
    glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    const GLint mag = filter ? GL_LINEAR : GL_NEAREST;
    // A mipmap filter on a texture without its levels would leave it incomplete, so the others
    // reuse the magnification filter.
    const GLint min = e.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (e.mipmaps && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.0f);
    }
    _upload(e, image);
    // Ids count up and are not given back on release, so a stale handle finds no entry instead of
    // a newer texture.
    const uint32_t id = _next_id++;
    _textures[id] = e;
    return TextureHandle{id, image.width, image.height};
}

// Unknown handles and unsound images are ignored, leaving the old pixels. The size may change, but
// handles already given out keep the width and height from create().
void GlTextures::update(TextureHandle texture, const Image& image) {
    const auto it = _textures.find(texture.id);
    if (it == _textures.end() || !_is_sound(image)) return;
    _upload(it->second, image);
}

void GlTextures::release(TextureHandle texture) {
    const auto it = _textures.find(texture.id);
    if (it == _textures.end()) return;
    glDeleteTextures(1, &it->second.name);
    _textures.erase(it);
}

GLuint GlTextures::name(TextureHandle texture) {
    if (texture.is_valid()) {
        const auto it = _textures.find(texture.id);
        if (it != _textures.end()) return it->second.name;
    }
    // Creating the texel rebinds GL_TEXTURE_2D on the active unit, so a caller should get the name
    // before binding.
    if (!_white) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &_white);
        glBindTexture(GL_TEXTURE_2D, _white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return _white;
}
