/*
 * Dresses the yard with scenery that no other build step depends on: a school house behind the
 * spiral, a snail on the sand, a fence and scattered theme props. _decor gathers the shapes in two
 * batches and commits both at the end, gl with the extra flag set. It relies on v and rng from
 * _world, so it has to run after that.
 */
#include "levels/courses/curte/level_curte.h"

#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"

namespace {

constexpr glm::vec4 CREAM{0.95f, 0.88f, 0.75f, 1.0f};
constexpr glm::vec4 ROOF{0.75f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 WINDOW{0.45f, 0.65f, 0.95f, 1.0f};
constexpr glm::vec4 SHELL{0.85f, 0.55f, 0.3f, 1.0f};
constexpr glm::vec4 SHELL_DARK{0.65f, 0.38f, 0.2f, 1.0f};
constexpr glm::vec4 SNAIL_BODY{0.75f, 0.8f, 0.55f, 1.0f};
constexpr glm::vec4 EYE{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec3 HOUSE{30.0f, 9.0f, 8.0f};
constexpr float HOUSE_Z = -128.0f;

}  // namespace

void LevelCurte::_decor() {
    Props p = props();
    // The school house, its front toward the yard.
    const glm::vec3 house{0.0f, PIT_Y, HOUSE_Z};
    p.house(house, HOUSE, CREAM, ROOF);
    for (int i = 0; i < 6; ++i) {
        const float x = -12.5f + 5.0f * static_cast<float>(i);
        // The panes' backs stand 0.01 in front of the wall so the two faces do not share a plane.
        p.box({x, PIT_Y + 5.0f, HOUSE_Z + HOUSE.z * 0.5f + 0.06f}, {2.2f, 2.0f, 0.1f}, WINDOW);
    }
    // A snail figure on the sand.
    const glm::vec3 snail = SNAIL_C + glm::vec3(21.0f, PIT_Y, 2.0f);
    p.sphere(snail + glm::vec3(0.0f, 0.6f, 0.0f), 1.0f, SNAIL_BODY, 10, 6, {1.2f, 0.6f, 3.2f});
    p.sphere(snail + glm::vec3(0.0f, 2.6f, 0.6f), 2.0f, SHELL, 12, 8, {0.8f, 1.0f, 1.0f});
    p.sphere(snail + glm::vec3(0.0f, 2.6f, 0.6f), 1.0f, SHELL_DARK, 10, 6, {0.85f, 1.05f, 1.05f});
    for (float s : {-0.4f, 0.4f}) {
        p.segment(snail + glm::vec3(s, 0.9f, -2.6f), snail + glm::vec3(s * 1.6f, 2.3f, -3.1f), 0.08f, SNAIL_BODY);
        p.sphere(snail + glm::vec3(s * 1.6f, 2.4f, -3.15f), 0.18f, EYE, 6, 4);
    }
    const ThemeColors& t = Themes::pick(v);
    fence(p, 6.0f, -120.0f, PIT_Y, PIT_Y, 24.0f, t.wood, prop_kit::lightened(t.wood, 0.2f));
    Props gl = props();
    // Uses the level's generator after the draws in _world, so an added draw there could also
    // rearrange these props.
    Themes::scatter(p, gl, v, 26.0f, 70.0f, rng, 22, 1.0f, 10.0f, PIT_Y, -55.0f);
    p.commit(*this);
    gl.commit(*this, true);
}
