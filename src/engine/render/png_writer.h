#pragma once

#include <string>

#include "engine/render/texture.h"

// Writes RGBA images as PNG files (screenshots).
class PngWriter {
public:
    // False when the image is empty or inconsistent, or the file cannot be written.
    [[nodiscard]] static bool write(const std::string& path, const Image& image);
};
