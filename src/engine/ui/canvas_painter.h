#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/canvas_list.h"

// Turns an item's drawing in its own coordinates into canvas triangles: applies the item's
// global transform and modulate colour and batches consecutive quads of one texture. The
// scratch buffer is kept between items, so steady drawing allocates nothing.
class CanvasPainter {
public:
    CanvasPainter() = default;
    explicit CanvasPainter(CanvasList& list) : _list(&list) {}
    ~CanvasPainter() { flush(); }
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    // Where the triangles go from now on.
    void set_target(CanvasList& list) {
        flush();
        _list = &list;
    }
    // Starts an item: what follows lands on `layer`, transformed and modulated.
    void begin(int layer, const glm::mat3& transform, glm::vec4 modulate);
    void flush();

    // A rectangle from p0 (top left) to p1 with texture coordinates uv0 to uv1.
    void quad(TextureHandle texture, glm::vec2 p0, glm::vec2 p1, glm::vec4 color, glm::vec2 uv0 = {0, 0},
              glm::vec2 uv1 = {1, 1});
    // Triangles in local coordinates, three vertices each.
    void triangles(TextureHandle texture, std::span<const CanvasVertex> local);

    int layer() const { return _layer; }
    const glm::mat3& transform() const { return _transform; }
    glm::vec4 modulate() const { return _modulate; }

private:
    void _use(TextureHandle texture);
    CanvasVertex _vertex(glm::vec2 p, glm::vec2 uv, glm::vec4 color) const;

    CanvasList* _list = nullptr;
    int _layer = 0;
    glm::mat3 _transform{1.0f};
    glm::vec4 _modulate{1.0f};
    TextureHandle _texture;
    std::vector<CanvasVertex> _scratch;
};
