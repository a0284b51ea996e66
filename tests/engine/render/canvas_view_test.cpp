/*
 * Checks how a 640 by 480 canvas is fitted into windows of other shapes, either by widening the
 * canvas or by leaving bars. Each case gives the canvas size, the window area it fills and the
 * sideways shift `dx`.
 */
#include "engine/render/canvas_view.h"

#include <gtest/gtest.h>

TEST(CanvasView, FitsWindowsWidenedOrLetterboxed) {
    struct Case {
        const char* what;
        glm::ivec2 window;
        bool widen;
        glm::vec2 size;
        glm::ivec2 origin;
        glm::ivec2 pixels;
        float dx;
    };
    // At 1280x720 the scale is 720 / 480 = 1.5. Widened, the canvas is 1280 / 1.5 = 853.333 across
    // and dx is half the extra 213.333. With bars it covers 640 * 1.5 = 960 pixels, leaving 160 on
    // each side. An empty window still gets one pixel.
    const Case cases[] = {
        {"wide screen, widened", {1280, 720}, true, {853.333f, 480.0f}, {0, 0}, {1280, 720}, 106.667f},
        {"4:3 widened", {1024, 768}, true, {640, 480}, {0, 0}, {1024, 768}, 0.0f},
        {"narrower than 4:3 grows taller", {480, 640}, true, {640, 853.333f}, {0, 0}, {480, 640}, 0.0f},
        {"wide screen, bars left and right", {1280, 720}, false, {640, 480}, {160, 0}, {960, 720}, 0.0f},
        {"tall screen, bars above and below", {640, 960}, false, {640, 480}, {0, 240}, {640, 480}, 0.0f},
        {"empty window", {0, 0}, false, {640, 480}, {0, 0}, {1, 1}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CanvasView v = CanvasView::fit(c.window, c.widen);
        EXPECT_NEAR(v.size.x, c.size.x, 1e-2);
        EXPECT_NEAR(v.size.y, c.size.y, 1e-2);
        EXPECT_EQ(v.origin, c.origin);
        EXPECT_EQ(v.pixels, c.pixels);
        EXPECT_NEAR(v.dx(), c.dx, 1e-2);
    }
}
