/*
 * Computes the whole screen arrangement from the canvas size, touch flag and insets, with no state
 * of its own. Landscape uses fixed camera places and returns early; portrait scales the columns
 * and derives the camera so that the board fits the width and starts below the upper HUD panels.
 */
#include "bubble/bubble_layout.h"

#include <cmath>

#include "bubble/bubble_tuning.h"

namespace {

constexpr float HALF_FOV = 26.0f;
constexpr float SIDE_SPARE = 1.3f;  // metres beside the board in portrait
constexpr float HUD_BOTTOM = 272.0f;  // the upper HUD panels end at 266, and 6 more

}  // namespace

float BubbleLayout::to_canvas(float inset, float canvas_h, float window_h) {
    // Without a window height there is no ratio to convert with, so the inset counts as 0.
    if (window_h <= 0.0f || !std::isfinite(inset)) return 0.0f;
    return inset * canvas_h / window_h;
}

LayoutResult BubbleLayout::compute(const LayoutInput& in) {
    LayoutResult out;
    const float w = in.canvas.x, h = in.canvas.y;
    out.portrait = h > 1.1f * w;
    const glm::vec2 sides = in.touch ? in.side_insets : glm::vec2(0.0f);
    const float y = in.touch ? TOUCH_TOP : 0.0f;
    if (!out.portrait) {
        out.column_scale = 1.0f;
        out.left_pos = {sides.x, y};
        out.right_pos = {w - 640.0f - sides.y, y};
        out.power_panel_y = 170.0f;
        out.hint_visible = true;
        out.hint_pos = {(w - 640.0f) * 0.5f, 458.0f};
        out.camera_fov = 2.0f * HALF_FOV;
        if (w < NARROW) {
            out.camera_pos = {0.0f, 7.9f, 19.6f};
            out.camera_target = {0.0f, 7.0f, 0.0f};
        } else {
            out.camera_pos = {0.0f, 7.6f, 16.4f};
            out.camera_target = {0.0f, 6.7f, 0.0f};
        }
        return out;
    }
    const float k = PORTRAIT_SCALE;
    const float top = in.top_inset, bottom = in.bottom_inset;
    out.column_scale = k;
    out.left_pos = {0.0f, top + y};
    out.right_pos = {w - 636.0f * k, top + y};
    // Measured in the column's own units, hence the division by its scale. With h = 1280, y = 44
    // and no insets: 1228 / 1.35 - 92, about 818.
    out.power_panel_y = (h - top - y - bottom - 8.0f) / k - 92.0f;
    out.hint_visible = false;
    const float tan_half = std::tan(glm::radians(HALF_FOV));
    // The distance at which half the board plus the spare just fills 26 degrees to each side.
    const float d = (HALF_W + SIDE_SPARE) / tan_half;
    const float half_h = (HALF_W + SIDE_SPARE) * h / w;
    const float f = (top + y + HUD_BOTTOM * k) / h;
    // Puts the height TOP_Y + 1.1 at the fraction `f` from the top of the screen. With f = 0.25
    // that point lies half of `half_h` above the centre, so the camera sits that much lower.
    const float cy = TOP_Y + 1.1f - (0.5f - f) * 2.0f * half_h;
    out.camera_pos = {0.0f, cy, d};
    out.camera_target = {0.0f, cy, 0.0f};
    // Keeps the horizontal angle at 52 degrees by widening the vertical one: a canvas twice as
    // tall as wide gets about 88.6.
    out.camera_fov = glm::degrees(2.0f * std::atan(tan_half * h / w));
    return out;
}
