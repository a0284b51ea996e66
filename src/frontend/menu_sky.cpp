/*
 * Builds the sky backdrop on a canvas layer of its own under a parent node: an item drawing a
 * two-triangle gradient, then translucent circles grouped into clouds. The mesh is computed once
 * in the constructor and only handed to the painter on each draw.
 */
#include "frontend/menu_sky.h"

#include <array>

#include "engine/ui/canvas_layer.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/panel.h"

namespace {

// The middle of each cloud and its scale.
struct Cloud {
    glm::vec2 at;
    float s;
};
constexpr std::array<Cloud, 4> CLOUDS = {{{{90, 70}, 1.0f}, {{520, 50}, 1.2f}, {{330, 300}, 0.8f}, {{600, 380}, 1.0f}}};

constexpr glm::vec4 PUFF{1.0f, 1.0f, 1.0f, 0.55f};

void add_puff(Node& layer, glm::vec2 centre, float radius) {
    auto* puff = layer.make_child<Panel>("puff");
    puff->make_circle(radius);
    // The position is the top left corner: a centre of (90, 64) with radius 26 goes to (64, 38).
    puff->set_position(centre - glm::vec2(radius));
    puff->set_fill_color(PUFF);
}

}  // namespace

MenuSky::MenuSky() : CanvasItem("sky") {
    const float x0 = -MARGIN;
    const float x1 = 640.0f + MARGIN;
    const float y1 = 480.0f;
    _mesh = {
        {{x0, 0.0f}, {}, TOP}, {{x1, 0.0f}, {}, TOP}, {{x1, y1}, {}, BOTTOM},
        {{x0, 0.0f}, {}, TOP}, {{x1, y1}, {}, BOTTOM}, {{x0, y1}, {}, BOTTOM},
    };
}

void MenuSky::add_to(Node& parent) {
    auto* layer = parent.make_child<CanvasLayer>(SKY_LAYER, "sky_layer");
    // The gradient goes in before the puffs, so that they lie over it.
    layer->make_child<MenuSky>();
    for (const Cloud& c : CLOUDS) {
        // Three puffs, the middle one larger and higher.
        add_puff(*layer, c.at + glm::vec2(-26.0f, 4.0f) * c.s, 18.0f * c.s);
        add_puff(*layer, c.at + glm::vec2(26.0f, 4.0f) * c.s, 18.0f * c.s);
        add_puff(*layer, c.at + glm::vec2(0.0f, -6.0f) * c.s, 26.0f * c.s);
    }
}

void MenuSky::draw(CanvasPainter& painter, UiContext& /*ui*/) { painter.triangles({}, _mesh); }
