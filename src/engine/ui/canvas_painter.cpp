/*
 * Gathers transformed, tinted vertices in a scratch buffer and hands them to the list in batches.
 * The buffer holds one layer and one texture at a time, so a change of item, texture or target
 * flushes first. Destruction flushes what is left.
 */
#include "engine/ui/canvas_painter.h"

void CanvasPainter::begin(int layer, const glm::mat3& transform, glm::vec4 modulate) {
    flush();
    _layer = layer;
    _transform = transform;
    _modulate = modulate;
}

void CanvasPainter::flush() {
    if (_scratch.empty()) return;
    // Without a target the batch is dropped, yet the buffer is still emptied.
    if (_list) _list->add_triangles(_layer, _texture, _scratch);
    _scratch.clear();
}

void CanvasPainter::_use(TextureHandle texture) {
    if (texture == _texture) return;
    flush();
    _texture = texture;
}

CanvasVertex CanvasPainter::_vertex(glm::vec2 p, glm::vec2 uv, glm::vec4 color) const {
    return CanvasVertex{glm::vec2(_transform * glm::vec3(p, 1.0f)), uv, color * _modulate};
}

void CanvasPainter::quad(TextureHandle texture, glm::vec2 p0, glm::vec2 p1, glm::vec4 color, glm::vec2 uv0,
                         glm::vec2 uv1) {
    // Returning before _use keeps an invisible quad from breaking the current batch.
    if (color.a * _modulate.a <= 0.0f) return;
    _use(texture);
    const CanvasVertex tl = _vertex(p0, uv0, color);
    const CanvasVertex tr = _vertex({p1.x, p0.y}, {uv1.x, uv0.y}, color);
    const CanvasVertex bl = _vertex({p0.x, p1.y}, {uv0.x, uv1.y}, color);
    const CanvasVertex br = _vertex(p1, uv1, color);
    // Two triangles share the diagonal from top left to bottom right.
    _scratch.insert(_scratch.end(), {tl, tr, br, tl, br, bl});
}

void CanvasPainter::triangles(TextureHandle texture, std::span<const CanvasVertex> local) {
    _use(texture);
    for (const CanvasVertex& v : local) _scratch.push_back(_vertex(v.position, v.uv, v.color));
}
