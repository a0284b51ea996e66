#pragma once

#include <glm/glm.hpp>

// Where the interface's virtual canvas lies in the window. Its height is 480 units (its width
// 640 on screens narrower than 4:3); widened, it spans the whole window, else it keeps 640 x 480
// with bars around it.
struct CanvasView {
    static constexpr float WIDTH = 640.0f;
    static constexpr float HEIGHT = 480.0f;

    glm::vec2 size{WIDTH, HEIGHT};  // visible canvas units
    glm::ivec2 origin{0};           // top-left window pixel of the picture
    glm::ivec2 pixels{640, 480};    // window pixels the picture covers
    float scale = 1.0f;             // window pixels per canvas unit

    // The horizontal offset that centres a 640-wide layout.
    float dx() const { return size.x > WIDTH ? (size.x - WIDTH) * 0.5f : 0.0f; }

    static CanvasView fit(glm::ivec2 window, bool widen);
};
