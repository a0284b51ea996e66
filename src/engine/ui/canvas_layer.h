#pragma once

#include <glm/glm.hpp>

#include "engine/core/node.h"

inline constexpr int SKY_LAYER = -100;
inline constexpr int TOUCH_LAYER = 90;

// A numbered drawing layer of the interface canvas: items below it draw in its layer (lower
// numbers first), shifted by its offset. Full-width layers are left alone when the canvas is
// centred on a wide window.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(int layer = 0, std::string name = {}) : Node(std::move(name)), _layer(layer) {}

    int layer() const { return _layer; }
    void set_layer(int layer) { _layer = layer; }
    glm::vec2 offset() const { return _offset; }
    void set_offset(glm::vec2 offset) { _offset = offset; }
    bool is_full_width() const { return _full_width; }
    void set_full_width(bool on) { _full_width = on; }
    bool is_visible() const { return _visible; }
    void set_visible(bool on) { _visible = on; }

private:
    int _layer;
    glm::vec2 _offset{0.0f};
    bool _full_width = false;
    bool _visible = true;
};
