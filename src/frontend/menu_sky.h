#pragma once

#include <vector>

#include "engine/render/canvas_list.h"
#include "engine/ui/canvas_item.h"

class Node;

// The sky behind the 2D screens: a vertical gradient from blue to light blue, wider than the
// canvas so wide windows show no edge, under four still clouds.
class MenuSky final : public CanvasItem {
public:
    static constexpr glm::vec4 TOP{0.25f, 0.5f, 0.92f, 1.0f};
    static constexpr glm::vec4 BOTTOM{0.62f, 0.84f, 1.0f, 1.0f};
    static constexpr float MARGIN = 500.0f;

    MenuSky();

    // Adds the sky to `parent` on a layer of its own below everything else.
    static void add_to(Node& parent);

    void draw(CanvasPainter& painter, UiContext& ui) override;

private:
    std::vector<CanvasVertex> _mesh;
};
