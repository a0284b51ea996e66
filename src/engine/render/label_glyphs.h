#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

class Renderer;

// One textured rectangle of a laid-out text, in pixels (x right, y down).
struct LabelQuad {
    TextureHandle texture;
    glm::vec2 pos{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 uv0{0.0f};
    glm::vec2 uv1{1.0f};
    glm::vec4 color{1.0f};
};

// Lays out one line of text as glyph quads for 3D labels; the interface font offers it.
class LabelGlyphs {
public:
    virtual ~LabelGlyphs() = default;
    // Replaces `quads` with the text's glyphs, pen starting at (0, 0) on the baseline; false when
    // nothing can be drawn. Textures come from `renderer`.
    [[nodiscard]] virtual bool layout(std::string_view text, Renderer& renderer, std::vector<LabelQuad>& quads) = 0;
    // The text's width and line height in pixels, without a renderer; zero when unknown.
    [[nodiscard]] virtual glm::vec2 measure(std::string_view /*text*/) { return glm::vec2(0.0f); }
};
