// Building and structure props of the builder.
#include "kit/props.h"

#include <cmath>

#include "kit/prop_catalogue.h"

using namespace prop_kit;

void Props::house(glm::vec3 pos, glm::vec3 size, glm::vec4 wall, glm::vec4 roof_col, float yaw) {
    box(pos + up(size.y * 0.5f), size, wall, yawed(yaw));
    roof(pos + up(size.y), size.x, size.z, 0.4f * size.x, roof_col, yaw);
}

void Props::roof(glm::vec3 pos, float width, float depth, float height, glm::vec4 col, float yaw) {
    const float ang = std::atan2(height, width * 0.5f);
    // Each slab overshoots ridge and eave by 0.15 along the slope and the walls by 0.2 in depth.
    const glm::vec3 slab(std::sqrt(width * width / 4.0f + height * height) + 0.3f, 0.25f, depth + 0.4f);
    for (const float sx : {-1.0f, 1.0f}) {
        box(pos + turned({sx * width / 4.0f, height * 0.5f, 0.0f}, yaw), slab, col, {0.0f, yaw, -sx * ang});
    }
}

void Props::pyramid(glm::vec3 pos, float side, float h, glm::vec4 col, float yaw) {
    // Four sides turned by a quarter of a right angle put the base edges along the yawed axes.
    cyl(pos, side * 0.7071f, 0.0f, h, col, 4, yawed(yaw + PI / 4.0f));
}

void Props::column(glm::vec3 pos, float h, glm::vec4 col, bool broken) {
    cyl(pos, 0.75f, 0.75f, 0.35f, col);
    cyl(pos + up(0.35f), 0.55f, 0.5f, broken ? h : h - 0.7f, col, 10);
    if (!broken) box(pos + up(h - 0.17f), {1.5f, 0.35f, 1.5f}, col);
}

void Props::lighthouse(glm::vec3 pos, float h, Props* g) {
    const glm::vec4 red = rgb(0.95f, 0.2f, 0.2f);
    for (int k = 0; k < 5; ++k) {
        const float kf = static_cast<float>(k);
        cyl(pos + up(kf * h / 5.0f), (0.14f - 0.012f * kf) * h, (0.14f - 0.012f * (kf + 1.0f)) * h, h / 5.0f,
            k % 2 == 0 ? red : glm::vec4(1.0f), 10);
    }
    cyl(pos + up(h), 0.1f * h, 0.1f * h, 0.1f * h, rgb(0.2f, 0.2f, 0.25f));
    cyl(pos + up(1.1f * h), 0.11f * h, 0.0f, 0.1f * h, red);
    if (g) g->sphere(pos + up(1.05f * h), 0.06f * h, rgb(1.0f, 0.95f, 0.6f), 8, 4);
}

void Props::lamp_post(glm::vec3 pos, float h, Props* g, glm::vec4 col) {
    cyl(pos, 0.12f, 0.08f, h, col, 6);
    const glm::vec3 lantern = pos + up(h + 0.3f);
    box(lantern, {0.5f, 0.6f, 0.5f}, col);
    if (!g) return;
    // A light the size of the case's inside could never be seen: the panes stand out of its sides.
    g->box(lantern, {0.54f, 0.45f, 0.42f}, rgb(1.0f, 0.9f, 0.55f));
    g->box(lantern, {0.42f, 0.45f, 0.54f}, rgb(1.0f, 0.9f, 0.55f));
}

void Props::tombstone(glm::vec3 pos, float s, float yaw, float tilt) {
    const glm::vec4 stone = rgb(0.55f, 0.55f, 0.6f);
    box(pos + up(0.6f * s), glm::vec3(0.9f, 1.2f, 0.25f) * s, stone, {tilt, yaw, 0.0f});
    // The rounded top is a disc lying along the forward axis on the slab's top edge.
    cyl(pos + up(1.2f * s), 0.45f * s, 0.45f * s, 0.25f * s, stone, 10, {PI / 2.0f, yaw, 0.0f});
    box(pos + up(0.05f), glm::vec3(1.2f, 0.1f, 0.5f) * s, rgb(0.4f, 0.4f, 0.42f), yawed(yaw));
}

void Props::flag(glm::vec3 pos, float h, glm::vec4 col, float yaw) {
    cyl(pos, 0.06f, 0.06f, h, rgb(0.9f, 0.9f, 0.9f), 5);
    box(pos + up(h - 0.4f) + right_of(yaw) * 0.6f, {1.2f, 0.7f, 0.04f}, col, yawed(yaw));
}

void Props::torch(glm::vec3 pos, float h, Props* g) {
    cyl(pos, 0.08f, 0.12f, h, rgb(0.4f, 0.28f, 0.18f), 6);
    cyl(pos + up(h), 0.2f, 0.25f, 0.25f, rgb(0.3f, 0.3f, 0.32f), 6);
    if (!g) return;
    g->cyl(pos + up(h + 0.2f), 0.22f, 0.0f, 0.7f, rgb(1.0f, 0.6f, 0.15f), 6);
    g->cyl(pos + up(h + 0.25f), 0.12f, 0.0f, 0.45f, rgb(1.0f, 0.95f, 0.5f));
}
