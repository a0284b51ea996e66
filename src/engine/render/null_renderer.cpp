/*
 * Numbers textures from 1 and counts live ones and frames without drawing.
 */
#include "engine/render/null_renderer.h"

TextureHandle NullRenderer::create_texture(const Image& image, bool /*filter*/, bool /*repeat*/) {
    ++_live;
    return TextureHandle{_next_id++, image.width, image.height};
}

void NullRenderer::update_texture(TextureHandle /*texture*/, const Image& /*image*/) {}

void NullRenderer::release_texture(TextureHandle texture) {
    // An invalid handle is ignored, and surplus releases stop at zero.
    if (texture.is_valid() && _live > 0) --_live;
}

void NullRenderer::draw_frame(Node& /*scene*/, const CanvasList& /*canvas*/) { ++_frames; }
