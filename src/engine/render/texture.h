#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A texture owned by the renderer, named by an id (0 = none). The null renderer hands out ids too,
// so game code never asks whether drawing happens.
struct TextureHandle {
    uint32_t id = 0;
    int width = 0;
    int height = 0;
    bool is_valid() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

// RGBA8 pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool is_empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};
