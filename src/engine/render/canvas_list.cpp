/*
 * Gathers a frame's 2D triangles into batches and hands them back sorted by layer. Both add calls
 * append through _batch, which looks only at the newest batch, so textures A, B, A on one layer
 * give three batches. Vertex storage circulates: clear moves emptied lists into _spare and _batch
 * takes them out again.
 */
#include "engine/render/canvas_list.h"

#include <algorithm>

// The reference holds only until the next batch is added or the list is cleared, as growing
// _batches may move its elements.
CanvasBatch& CanvasList::_batch(int layer, TextureHandle texture) {
    // Join the last batch when it has the same layer and texture, keeping submission order.
    if (!_batches.empty() && _batches.back().layer == layer && _batches.back().texture == texture) {
        return _batches.back();
    }
    CanvasBatch& b = _batches.emplace_back(CanvasBatch{layer, texture, {}});
    if (!_spare.empty()) {
        b.vertices = std::move(_spare.back());
        _spare.pop_back();
    }
    return b;
}

void CanvasList::clear() {
    // The interface is rebuilt every frame: reusing the lists saves their regrowth each time.
    for (CanvasBatch& b : _batches) {
        // Clearing the vector keeps its capacity, which the move then carries into _spare.
        b.vertices.clear();
        _spare.push_back(std::move(b.vertices));
    }
    _batches.clear();
}

void CanvasList::add_triangles(int layer, TextureHandle texture, const std::vector<CanvasVertex>& vertices) {
    auto& b = _batch(layer, texture);
    b.vertices.insert(b.vertices.end(), vertices.begin(), vertices.end());
}

void CanvasList::add_rect(int layer, TextureHandle texture, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                          glm::vec2 uv0, glm::vec2 uv1) {
    auto& b = _batch(layer, texture);
    const CanvasVertex tl{pos, uv0, color};
    const CanvasVertex tr{{pos.x + size.x, pos.y}, {uv1.x, uv0.y}, color};
    const CanvasVertex bl{{pos.x, pos.y + size.y}, {uv0.x, uv1.y}, color};
    const CanvasVertex br{pos + size, uv1, color};
    b.vertices.insert(b.vertices.end(), {tl, tr, br, tl, br, bl});
}

std::vector<const CanvasBatch*> CanvasList::ordered() const {
    std::vector<const CanvasBatch*> out;
    out.reserve(_batches.size());
    for (const auto& b : _batches) out.push_back(&b);
    // Only pointers are sorted, so they go stale once _batches grows or is cleared.
    std::stable_sort(out.begin(), out.end(), [](const CanvasBatch* a, const CanvasBatch* b) { return a->layer < b->layer; });
    return out;
}
