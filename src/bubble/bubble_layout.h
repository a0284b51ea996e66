#pragma once

#include <glm/glm.hpp>

// Where the bubble screen puts its HUD columns, hint line, camera and jellies for the screen's
// shape: landscape, or portrait when the canvas is more than 1.1 times taller than wide.
struct LayoutInput {
    glm::vec2 canvas{640.0f, 480.0f};  // the visible canvas (640 x 480 unless capable)
    bool touch = false;
    glm::vec2 side_insets{0.0f};  // left, right (touch only)
    float top_inset = 0.0f;       // portrait: the window's safe area, already in canvas pixels
    float bottom_inset = 0.0f;
};

struct LayoutResult {
    bool portrait = false;
    float column_scale = 1.0f;
    glm::vec2 left_pos{0.0f};
    glm::vec2 right_pos{0.0f};
    float power_panel_y = 170.0f;
    bool hint_visible = true;
    glm::vec2 hint_pos{0.0f, 458.0f};
    glm::vec3 camera_pos{0.0f};
    glm::vec3 camera_target{0.0f};  // portrait: straight along -z from the position
    float camera_fov = 52.0f;       // vertical, degrees
};

class BubbleLayout {
public:
    static constexpr float PORTRAIT_SCALE = 1.35f;
    static constexpr float TOUCH_TOP = 44.0f;
    static constexpr float NARROW = 760.0f;

    static LayoutResult compute(const LayoutInput& in);
    // Window safe-area insets (window pixels) in canvas pixels; 0 without heights.
    static float to_canvas(float inset, float canvas_h, float window_h);
};
