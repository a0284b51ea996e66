#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

class Font;

// One line of text rasterised into an image (outline below, fill on top), for texts the 3D view
// shows on camera-facing quads such as name tags.
class TextImage {
public:
    static constexpr int MAX_WIDTH = 2048;

    // Empty for text that draws nothing; the width is capped at MAX_WIDTH.
    static Image render(Font& font, std::string_view text, glm::vec4 color);
};
