#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/label_glyphs.h"

class Font;

// 3D labels in the interface font: outline quads first, fill quads over them.
class FontLabelGlyphs final : public LabelGlyphs {
public:
    FontLabelGlyphs(std::shared_ptr<Font> font, glm::vec4 fill = glm::vec4(1.0f));

    [[nodiscard]] bool layout(std::string_view text, Renderer& renderer, std::vector<LabelQuad>& quads) override;
    [[nodiscard]] glm::vec2 measure(std::string_view text) override;

private:
    std::shared_ptr<Font> _font;
    glm::vec4 _fill;
};
