#pragma once

#include <cstddef>  // texture.h uses size_t without including it

#include "engine/render/texture.h"
#include "engine/ui/canvas_item.h"

// An image over the item's box: icons painted in code and made into textures by the caller.
class TextureRect : public CanvasItem {
public:
    explicit TextureRect(std::string name = {}) : CanvasItem(std::move(name)) {}

    TextureHandle texture() const { return _texture; }
    void set_texture(TextureHandle t) { _texture = t; }
    // Multiplies the texture, on top of the item's modulate.
    glm::vec4 color() const { return _color; }
    void set_color(glm::vec4 c) { _color = c; }
    void set_uv(glm::vec2 uv0, glm::vec2 uv1) {
        _uv0 = uv0;
        _uv1 = uv1;
    }

    void draw(CanvasPainter& painter, UiContext& ui) override;

private:
    TextureHandle _texture;
    glm::vec4 _color{1.0f};
    glm::vec2 _uv0{0.0f};
    glm::vec2 _uv1{1.0f};
};
