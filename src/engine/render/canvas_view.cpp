/*
 * Works out how many canvas units are visible and which window pixels they cover, either filling
 * the window or centring a 4:3 picture in it.
 */
#include "engine/render/canvas_view.h"

#include <algorithm>
#include <cmath>

CanvasView CanvasView::fit(glm::ivec2 window, bool widen) {
    CanvasView v;
    const glm::ivec2 w = glm::max(window, glm::ivec2(1));
    const float aspect = static_cast<float>(w.x) / static_cast<float>(w.y);
    if (widen) {
        // A 1920 x 1080 window shows about 853 x 480 units at scale 2.25; 600 x 800 shows 640 x
        // 853 at 0.9375.
        v.size = aspect >= WIDTH / HEIGHT ? glm::vec2(HEIGHT * aspect, HEIGHT) : glm::vec2(WIDTH, WIDTH / aspect);
        v.origin = glm::ivec2(0);
        v.pixels = w;
        v.scale = static_cast<float>(w.y) / v.size.y;
        return v;
    }
    v.scale = std::min(static_cast<float>(w.x) / WIDTH, static_cast<float>(w.y) / HEIGHT);
    v.pixels = glm::ivec2(std::max(1L, std::lround(WIDTH * v.scale)), std::max(1L, std::lround(HEIGHT * v.scale)));
    v.pixels = glm::min(v.pixels, w);
    v.origin = (w - v.pixels) / 2;
    return v;
}
