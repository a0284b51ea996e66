#pragma once

#include <glm/glm.hpp>

#include "engine/core/node.h"

class CanvasLayer;
class CanvasPainter;
class UiContext;

// An axis-aligned rectangle in canvas units.
struct CanvasRect {
    glm::vec2 pos{0.0f};
    glm::vec2 size{0.0f};
    bool contains(glm::vec2 p) const {
        return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
    }
};

// A 2D element of the interface canvas. Its position is relative to the nearest canvas item
// above it; scale and rotation turn about the pivot; modulate multiplies down the tree.
class CanvasItem : public Node {
public:
    explicit CanvasItem(std::string name = {}) : Node(std::move(name)) {}

    glm::vec2 position() const { return _position; }
    void set_position(glm::vec2 p) { _position = p; }
    glm::vec2 size() const { return _size; }
    void set_size(glm::vec2 s) { _size = s; }
    glm::vec2 pivot() const { return _pivot; }
    void set_pivot(glm::vec2 p) { _pivot = p; }
    glm::vec2 scale() const { return _scale; }
    void set_scale(glm::vec2 s) { _scale = s; }
    float rotation() const { return _rotation; }  // radians, positive turns clockwise on screen
    void set_rotation(float r) { _rotation = r; }
    glm::vec4 modulate() const { return _modulate; }
    void set_modulate(glm::vec4 c) { _modulate = c; }

    bool is_visible() const { return _visible; }
    void set_visible(bool v) { _visible = v; }
    void show() { _visible = true; }
    void hide() { _visible = false; }
    // Itself, every canvas item above it and its canvas layer visible.
    bool is_visible_in_tree() const;

    // Local to the parent item: translate(position + pivot) * rotate * scale * translate(-pivot).
    glm::mat3 transform() const;
    // Up to the canvas layer; the layer's offset is not included.
    glm::mat3 global_transform() const;
    glm::vec2 global_position() const;
    // The bounds of the item's rectangle after its global transform.
    CanvasRect global_rect() const;

    CanvasLayer* canvas_layer() const;
    int layer() const;
    glm::vec2 layer_offset() const;

    // True when the item exists, shows, and its global rectangle holds `pos` minus its layer's
    // offset; `pos` is in canvas coordinates.
    static bool hit(const CanvasItem* item, glm::vec2 pos);

    // Draws the item itself in its own coordinates; children are drawn after it.
    virtual void draw(CanvasPainter& /*painter*/, UiContext& /*ui*/) {}

private:
    glm::vec2 _position{0.0f};
    glm::vec2 _size{0.0f};
    glm::vec2 _pivot{0.0f};
    glm::vec2 _scale{1.0f};
    float _rotation = 0.0f;
    glm::vec4 _modulate{1.0f};
    bool _visible = true;
};
