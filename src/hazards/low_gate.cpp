/*
 * Builds a solid striped bar that leaves a low opening beneath it, and tells whether a racer is
 * close to its front. setup has to run before is_ahead_of, which relies on the width and rotation
 * it leaves.
 */
#include "hazards/low_gate.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "round/racer/racer.h"

namespace {

// 2.9 - 0.95 = 1.95, so the bar fills 0.95 to 2.9 and its centre is at GAP + H / 2 = 1.925.
constexpr float H = LowGate::TOP - LowGate::GAP;
constexpr glm::vec4 YELLOW{1.0f, 0.8f, 0.15f, 1.0f};
constexpr glm::vec4 DARK{0.12f, 0.12f, 0.16f, 1.0f};
constexpr glm::vec4 POST_COLOR{0.85f, 0.2f, 0.25f, 1.0f};
constexpr glm::vec4 WHITE{1.0f};
constexpr float MAX_WIDTH = 100.0f;
constexpr float STRIPE_W = 0.8f;

}  // namespace

// Stripes are about 0.8 wide with at least four of them: 8 m gives 10, while 1 m rounds to 1 and
// is raised to 4.
int LowGate::stripe_count(float w) { return std::max(4, static_cast<int>(std::lround(std::clamp(w, 0.0f, MAX_WIDTH) / STRIPE_W))); }

void LowGate::setup(float w, float yaw) {
    const bool ok = std::isfinite(w) && w > 0.0f && w <= MAX_WIDTH && std::isfinite(yaw);
    if (!ok) zlog::warn("hazard", "low gate: bad setup values replaced");
    width = std::isfinite(w) && w > 0.0f ? std::min(w, MAX_WIDTH) : 8.0f;
    set_rotation({0.0f, std::isfinite(yaw) ? yaw : 0.0f, 0.0f});
    add_to_group(GROUP);
    add_box({width * 0.5f, H * 0.5f, 0.2f}, glm::translate(glm::mat4(1.0f), {0.0f, GAP + H * 0.5f, 0.0f}));
    const int n = stripe_count(width);
    // Taken from the rounded count so whole stripes fill the bar exactly: 5 m gives 6 stripes of
    // about 0.833.
    const float sw = width / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float x = -width * 0.5f + (static_cast<float>(i) + 0.5f) * sw;
        hazard_parts::shared_cube(env(), *this, {x, GAP + H * 0.5f, 0.0f}, {sw, H, 0.3f}, i % 2 == 0 ? YELLOW : DARK);
    }
    for (float side : {-1.0f, 1.0f}) {
        hazard_parts::shared_cube(env(), *this, {side * (width * 0.5f + 0.15f), TOP * 0.5f, 0.0f}, {0.3f, TOP, 0.4f},
                                  POST_COLOR);
    }
    // The drawn bar ends at 0.15, so an arrow 0.02 thick at 0.17 stands 0.01 clear of it and is
    // not hidden inside.
    for (float face : {-0.17f, 0.17f}) _build_arrow(face, GAP + 0.55f * H);
    if (is_registered()) update_transform();
}

void LowGate::_build_arrow(float face_z, float y) {
    hazard_parts::shared_cube(env(), *this, {0.0f, y + 0.2f, face_z}, {0.18f, 0.6f, 0.02f}, WHITE, glm::vec3(0.0f),
                              true);
    // The wings meet in a point at the bottom.
    for (float side : {-1.0f, 1.0f}) {
        hazard_parts::shared_cube(env(), *this, {side * 0.15f, y - 0.12f, face_z}, {0.5f, 0.16f, 0.02f}, WHITE,
                                  {0.0f, 0.0f, side * 0.75f}, true);
    }
}

bool LowGate::is_ahead_of(const Racer& r, float ahead) const {
    // In the gate's own frame the yaw drops out and the tests become plain ranges. For width 8 the
    // racer needs x within 4.6 of the middle and z between -0.6 and `ahead`; height is not tested.
    const glm::vec3 p = glm::vec3(global_inverse() * glm::vec4(r.global_position(), 1.0f));
    return std::abs(p.x) < width * 0.5f + SIDE_MARGIN && p.z > -BEHIND && p.z < ahead;
}
