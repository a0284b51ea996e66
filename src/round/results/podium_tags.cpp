#include "round/results/podium_tags.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/canvas_view.h"
#include "engine/render/label3d.h"
#include "round/hud/hud_view.h"
#include "round/hud/round_camera.h"

float PodiumTags::ceiling() {
    const glm::mat4 view = glm::lookAt(RoundCamera::PODIUM_EYE, RoundCamera::PODIUM_LOOK, glm::vec3(0.0f, 1.0f, 0.0f));
    // The vertical field of view fixes the height on screen whatever the window's shape.
    const glm::mat4 proj = glm::perspective(glm::radians(RoundCamera::FOV), 1.0f, RoundCamera::NEAR, RoundCamera::FAR);
    const float line = 1.0f - 2.0f * (HudView::RESULTS_TITLE_BOTTOM + TITLE_GAP) / CanvasView::HEIGHT;
    auto screen_y = [&](float h) {
        const glm::vec4 clip = proj * view * glm::vec4(0.0f, h, 0.0f, 1.0f);
        return clip.y / clip.w;
    };
    // The point climbs the screen as it rises: halve the interval toward the line.
    float lo = 0.0f;
    float hi = 20.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        (screen_y(mid) < line ? lo : hi) = mid;
    }
    return lo;
}

void PodiumTags::fit(Label3D& tag, glm::vec3 podium_pos) {
    glm::vec2 size = tag.world_size();
    if (size.x > MAX_WIDTH) {
        tag.set_pixel_size(tag.pixel_size() * MAX_WIDTH / size.x);
        size = tag.world_size();
    }
    const float top = tag.global_position().y - podium_pos.y + 0.5f * size.y;
    const float over = top - ceiling();
    if (over > 0.0f) tag.set_position(tag.position() - glm::vec3(0.0f, over, 0.0f));
}
