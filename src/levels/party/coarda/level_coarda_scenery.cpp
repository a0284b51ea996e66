// The scenery of the jump rope: pale marks on the strip, the two turners on their pedestals
// holding the axle ends, a fence on the ground below and the world's decor round it. Nothing here
// collides; every random draw is made even when the decor is switched off.
#include <cmath>

#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/coarda/level_coarda.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 PINK{0.95f, 0.45f, 0.6f, 1.0f};
constexpr glm::vec4 BLUE{0.4f, 0.7f, 1.0f, 1.0f};
constexpr glm::vec4 STEEL{0.6f, 0.62f, 0.66f, 1.0f};
constexpr float MARK = 1.4f;
constexpr float JELLY = 1.7f;
constexpr float PED_R = 0.9f;
constexpr float FENCE_X = 13.5f;
constexpr float FENCE_Z = 9.0f;
constexpr int PIECES = 18;

glm::vec4 mix(glm::vec4 a, glm::vec4 b, float k) { return a + (b - a) * k; }

}  // namespace

void LevelCoarda::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _marks(p);
        _turners(p);
        const ThemeColors& t = Themes::pick(v);
        const float below = -GROUND_BELOW;
        fence(p, FENCE_Z, -FENCE_Z, below, below, FENCE_X, t.wood, lightened(t.wood, 0.2f));
        // After the second rope's moment, from the level's own generator.
        Themes::scatter(p, glow, v, 14.0f, 9.0f, rng, PIECES, 1.0f, 8.0f, below);
    });
}

void LevelCoarda::_marks(Props& p) const {
    const glm::vec4 pale = mix(C_FLOOR, WHITE, 0.45f);
    for (int i = 0; i < 8; ++i) {
        p.box({-7.0f + 2.0f * static_cast<float>(i), 0.012f, 0.0f}, {MARK, 0.024f, MARK}, pale);
    }
}

void LevelCoarda::_turners(Props& p) const {
    const glm::vec4 stone = darkened(Themes::pick(v).wall, 0.1f);
    for (const float s : {-1.0f, 1.0f}) {
        const float x = s * JELLY_X;
        const glm::vec4 body = s < 0.0f ? PINK : BLUE;
        p.cyl({x, -GROUND_BELOW, 0.0f}, PED_R + 0.15f, PED_R, PED_TOP + GROUND_BELOW, stone, 14);
        p.cyl({x, PED_TOP - 0.12f, 0.0f}, PED_R + 0.12f, PED_R + 0.12f, 0.12f, lightened(stone, 0.25f), 14);
        // Facing the strip.
        p.jelly({x, PED_TOP, 0.0f}, body, JELLY, s < 0.0f ? PI * 0.5f : -PI * 0.5f);
        const glm::vec3 hand{s * HAND_X, HUB_Y, 0.0f};
        for (const float side : {-1.0f, 1.0f}) {
            p.segment({x - s * 0.55f, PED_TOP + 1.05f, side * 0.8f}, hand + glm::vec3(0.0f, 0.0f, side * 0.12f), 0.12f,
                      body);
        }
        p.sphere(hand, 0.2f, lightened(body, 0.2f), 8, 5);
        // A short axle stub through the hands.
        p.segment(hand - glm::vec3(s * 0.25f, 0.0f, 0.0f), hand + glm::vec3(s * 0.35f, 0.0f, 0.0f), 0.07f, STEEL);
    }
}
