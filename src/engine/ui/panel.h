#pragma once

#include <vector>

#include "engine/render/canvas_list.h"
#include "engine/ui/canvas_item.h"

// A filled box on the canvas with rounded corners and a border drawn inside its edge: a
// translucent pill behind a text, a board panel, or a circle (a square with half its side as
// radius). Its triangles are kept until its shape or colours change.
class Panel : public CanvasItem {
public:
    explicit Panel(std::string name = {}) : CanvasItem(std::move(name)) {}

    glm::vec4 fill_color() const { return _fill; }
    void set_fill_color(glm::vec4 c) { _fill = c; }
    glm::vec4 border_color() const { return _border; }
    void set_border_color(glm::vec4 c) { _border = c; }
    float border_width() const { return _border_width; }
    void set_border_width(float w) { _border_width = w; }
    // Clamped to half the smaller side when drawn.
    float corner_radius() const { return _radius; }
    void set_corner_radius(float r) { _radius = r; }
    // A circle of `radius` whose box starts at the item's position.
    void make_circle(float radius);

    void draw(CanvasPainter& painter, UiContext& ui) override;
    // The triangles in local coordinates, as drawn.
    const std::vector<CanvasVertex>& mesh();

private:
    struct Shape {
        glm::vec2 size{-1.0f};
        float radius = 0.0f;
        float border = 0.0f;
        glm::vec4 fill{0.0f};
        glm::vec4 border_color{0.0f};
        bool operator==(const Shape&) const = default;
    };
    void _build(const Shape& shape);

    glm::vec4 _fill{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec4 _border{1.0f};
    float _border_width = 0.0f;
    float _radius = 0.0f;
    Shape _built;
    std::vector<CanvasVertex> _mesh;
    std::vector<glm::vec2> _outer;  // scratch outlines, kept for their capacity
    std::vector<glm::vec2> _inner;
};
