#include "engine/ui/texture_rect.h"

#include "engine/ui/canvas_painter.h"

void TextureRect::draw(CanvasPainter& painter, UiContext& /*ui*/) {
    // Without a texture nothing is drawn: an empty handle would paint a plain box.
    if (!_texture.is_valid() || size().x <= 0.0f || size().y <= 0.0f) return;
    painter.quad(_texture, {0.0f, 0.0f}, size(), _color, _uv0, _uv1);
}
