#pragma once

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/texture.h"

// The renderer's textures by handle id, plus a white texel that stands in for "no texture".
class GlTextures {
public:
    GlTextures() = default;
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // Invalid handle when the image is empty or its pixels do not match its size.
    TextureHandle create(const Image& image, bool filter, bool repeat);
    void update(TextureHandle texture, const Image& image);
    void release(TextureHandle texture);
    // The GL name of a handle; the white texel for none or an unknown one.
    GLuint name(TextureHandle texture);
    size_t count() const { return _textures.size(); }

private:
    struct Entry {
        GLuint name = 0;
        bool mipmaps = false;
    };
    static bool _is_sound(const Image& image);
    static void _upload(const Entry& e, const Image& image);

    std::unordered_map<uint32_t, Entry> _textures;
    uint32_t _next_id = 1;
    GLuint _white = 0;
};
