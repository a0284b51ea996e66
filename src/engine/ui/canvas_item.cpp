/*
 * Answers where an item lies on the canvas, whether it shows and whether a point falls on it, by
 * walking up the parent chain on each call. Transforms multiply upward and stop at the nearest
 * CanvasLayer, whose number and offset are looked up separately. Nothing is cached, so a changed
 * field counts from the next query on.
 */
#include "engine/ui/canvas_item.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas_layer.h"

namespace {

glm::mat3 translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

}  // namespace

glm::mat3 CanvasItem::transform() const {
    const float c = std::cos(_rotation);
    const float s = std::sin(_rotation);
    // With y down, this turns clockwise on screen for a positive angle.
    glm::mat3 rs(1.0f);
    rs[0] = glm::vec3(c * _scale.x, s * _scale.x, 0.0f);
    rs[1] = glm::vec3(-s * _scale.y, c * _scale.y, 0.0f);
    // Read right to left: the pivot goes to the origin, the item is scaled and turned there, then
    // put back and moved. With position (10, 0), pivot (5, 5) and scale 2, local (0, 0) becomes
    // (-5, -5), (-10, -10) and finally (5, -5).
    return translation(_position + _pivot) * rs * translation(-_pivot);
}

glm::mat3 CanvasItem::global_transform() const {
    glm::mat3 m = transform();
    for (const Node* p = parent(); p; p = p->parent()) {
        if (dynamic_cast<const CanvasLayer*>(p)) break;
        // Ancestors multiply on the left so that the outermost applies last; nodes that are not
        // canvas items add nothing.
        if (const auto* item = dynamic_cast<const CanvasItem*>(p)) m = item->transform() * m;
    }
    return m;
}

glm::vec2 CanvasItem::global_position() const { return apply(global_transform(), {0.0f, 0.0f}); }

CanvasRect CanvasItem::global_rect() const {
    const glm::mat3 m = global_transform();
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared.
    const glm::vec2 corners[4] = {apply(m, {0, 0}), apply(m, {_size.x, 0}), apply(m, {0, _size.y}), apply(m, _size)};
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo, hi - lo};
}

bool CanvasItem::is_visible_in_tree() const {
    if (!_visible) return false;
    for (const Node* p = parent(); p; p = p->parent()) {
        // Unlike global_transform, this walk goes on past the first layer, up to the root.
        if (const auto* layer = dynamic_cast<const CanvasLayer*>(p)) {
            if (!layer->is_visible()) return false;
        } else if (const auto* item = dynamic_cast<const CanvasItem*>(p); item && !item->is_visible()) {
            return false;
        }
    }
    return true;
}

CanvasLayer* CanvasItem::canvas_layer() const {
    for (Node* p = parent(); p; p = p->parent()) {
        if (auto* layer = dynamic_cast<CanvasLayer*>(p)) return layer;
    }
    return nullptr;
}

int CanvasItem::layer() const {
    const CanvasLayer* l = canvas_layer();
    return l ? l->layer() : 0;
}

glm::vec2 CanvasItem::layer_offset() const {
    const CanvasLayer* l = canvas_layer();
    return l ? l->offset() : glm::vec2(0.0f);
}

bool CanvasItem::hit(const CanvasItem* item, glm::vec2 pos) {
    if (!item || !item->is_visible_in_tree()) return false;
    // The rectangle lacks the layer's offset, so the point is moved instead: with offset (100, 0),
    // x = 120 is tested as 20.
    return item->global_rect().contains(pos - item->layer_offset());
}
