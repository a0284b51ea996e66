#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

struct CanvasVertex {
    glm::vec2 position{0.0f};  // virtual canvas pixels (640 x 480, y down)
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// One run of triangles on one canvas layer with one texture (none: plain colour).
struct CanvasBatch {
    int layer = 0;
    TextureHandle texture;
    std::vector<CanvasVertex> vertices;  // three per triangle
};

// The interface drawing of one frame, filled by the UI layer and drawn by the renderer over the
// 3D image, layer by layer (lower first), in submission order within a layer.
class CanvasList {
public:
    // Keeps the batches' vertex storage for the next frame.
    void clear();
    void add_triangles(int layer, TextureHandle texture, const std::vector<CanvasVertex>& vertices);
    // An axis-aligned rectangle with texture coordinates uv0 (top left) to uv1.
    void add_rect(int layer, TextureHandle texture, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                  glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1});
    // Batches ordered by layer, stable within a layer.
    std::vector<const CanvasBatch*> ordered() const;
    const std::vector<CanvasBatch>& batches() const { return _batches; }

private:
    CanvasBatch& _batch(int layer, TextureHandle texture);
    std::vector<CanvasBatch> _batches;
    std::vector<std::vector<CanvasVertex>> _spare;  // emptied vertex lists of earlier frames
};
