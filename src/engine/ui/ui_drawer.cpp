/*
 * Draws a subtree depth first, passing transform, modulate and layer down by value so that
 * siblings do not affect each other. When the root is itself a canvas item, the state it would
 * have inherited from its ancestors is rebuilt first, and the walk then goes on as if it had come
 * from above.
 */
#include "engine/ui/ui_drawer.h"

#include "engine/core/node.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/canvas_layer.h"

void UiDrawer::draw(Node& root, CanvasList& list) {
    _painter.set_target(list);
    glm::mat3 start(1.0f);
    glm::vec4 modulate(1.0f);
    int layer = 0;
    // A subtree below a layer keeps that layer and its offset.
    if (auto* item = dynamic_cast<CanvasItem*>(&root)) {
        if (const CanvasLayer* l = item->canvas_layer()) {
            layer = l->layer();
            start[2] = glm::vec3(l->offset(), 1.0f);
        }
        if (Node* p = root.parent()) {
            // Stops at the nearest layer, where modulate starts afresh. The root's own modulate is
            // left out because _walk applies it.
            for (Node* n = p; n && !dynamic_cast<CanvasLayer*>(n); n = n->parent()) {
                if (auto* up = dynamic_cast<CanvasItem*>(n)) modulate *= up->modulate();
            }
            if (auto* up = dynamic_cast<CanvasItem*>(p)) start = start * up->global_transform();
        }
    }
    _walk(root, start, modulate, layer);
    _painter.flush();
}

void UiDrawer::_walk(Node& node, const glm::mat3& parent, glm::vec4 modulate, int layer) {
    glm::mat3 xf = parent;
    if (auto* canvas_layer = dynamic_cast<CanvasLayer*>(&node)) {
        if (!canvas_layer->is_visible()) return;
        // A layer cuts its subtree off from the transform and modulate above it.
        layer = canvas_layer->layer();
        xf = glm::mat3(1.0f);
        xf[2] = glm::vec3(canvas_layer->offset(), 1.0f);
        modulate = glm::vec4(1.0f);
    } else if (auto* item = dynamic_cast<CanvasItem*>(&node)) {
        if (!item->is_visible()) return;
        xf = parent * item->transform();
        modulate *= item->modulate();
        _painter.begin(layer, xf, modulate);
        item->draw(_painter, _ui);
        _painter.flush();
    }
    // Plain nodes draw nothing and pass the inherited state on unchanged.
    for (const auto& child : node.children()) _walk(*child, xf, modulate, layer);
}
