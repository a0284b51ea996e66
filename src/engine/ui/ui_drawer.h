#pragma once

#include <glm/glm.hpp>

#include "engine/ui/canvas_painter.h"

class CanvasList;
class Node;
class UiContext;

// Walks a subtree in pre-order and draws every shown canvas item into the frame's canvas list,
// each on the layer of its nearest canvas layer, shifted by that layer's offset. Hidden items and
// layers hide their whole subtree. Keep one across frames: its buffers are reused.
class UiDrawer {
public:
    explicit UiDrawer(UiContext& ui) : _ui(ui) {}

    // Adds to `list`; clearing it between frames is the caller's.
    void draw(Node& root, CanvasList& list);

private:
    void _walk(Node& node, const glm::mat3& parent, glm::vec4 modulate, int layer);

    UiContext& _ui;
    CanvasPainter _painter;
};
