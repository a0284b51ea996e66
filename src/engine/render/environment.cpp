/*
 * Builds the sky strip on the CPU, blending in float and rounding to 8 bits as each pixel is
 * stored.
 */
#include "engine/render/environment.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t to_byte(float v) {
    // Clamping lets NaN through and lround has no defined result for it, so non-finite channels
    // become 0.
    if (!std::isfinite(v)) return 0;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image vertical_gradient(glm::vec3 top, glm::vec3 horizon, int height, int blend_rows) {
    Image image;
    image.width = 1;
    image.height = std::clamp(height, 1, 4096);
    image.rgba.resize(static_cast<size_t>(image.height) * 4);
    // Kept at 1 or more so the division below is valid: with 20 blend rows, row 5 gives t = 0.25
    // and k = 0.15625.
    const float rows = static_cast<float>(std::max(blend_rows, 1));
    for (int y = 0; y < image.height; ++y) {
        const float t = std::clamp(static_cast<float>(y) / rows, 0.0f, 1.0f);
        const float k = t * t * (3.0f - 2.0f * t);
        const glm::vec3 c = top + (horizon - top) * k;
        uint8_t* p = image.pixel(0, y);
        p[0] = to_byte(c.r);
        p[1] = to_byte(c.g);
        p[2] = to_byte(c.b);
        p[3] = 255;
    }
    return image;
}
