// The winter village's scenery: snowy hills with trees, houses and snowmen beside the track, the
// start's Christmas tree, lamp posts, the sleigh, the houses of the drop zones, the chimney at the
// finish and the falling snow. Nothing here collides; every draw happens even with the decor off,
// so the peers' generators stay in step.
#include <array>
#include <cmath>

#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/xmas/level_xmas.h"

namespace {

using prop_kit::darkened;
using prop_kit::PI;

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 HILL{0.92f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 BRICK{0.62f, 0.26f, 0.2f, 1.0f};
constexpr glm::vec4 SOOT{0.2f, 0.18f, 0.18f, 1.0f};
constexpr glm::vec4 HOUSE{0.72f, 0.5f, 0.34f, 1.0f};
constexpr glm::vec4 WINDOW{1.0f, 0.82f, 0.45f, 1.0f};
constexpr glm::vec4 LAMP{0.16f, 0.16f, 0.2f, 1.0f};
constexpr glm::vec4 SIGN{0.55f, 0.36f, 0.2f, 1.0f};

constexpr int HILL_ROWS = 25;
constexpr float ROW_EVERY = 11.5f;
constexpr int SNOWFLAKES = 180;
constexpr std::array<float, 7> LAMP_Z = {-8.0f, -52.0f, -60.0f, -78.0f, -172.0f, -180.0f, -198.0f};
constexpr float LAMP_X = 7.6f;
constexpr float LAMP_H = 3.2f;

}  // namespace

void LevelXmas::_story() {
    Props p = props();
    Props g = props();
    _village_style(p, g);
    _hill_rows(p, g);
    _start_decor(p, g);
    for (float z : LAMP_Z) {
        for (float side : SIDES_BOTH) {
            const glm::vec3 foot{side * LAMP_X, _hgt(z), z};
            p.lamp_post(foot, LAMP_H, nullptr, LAMP);
            // Window-coloured panes instead of the kit's lamp light.
            const glm::vec3 lantern = foot + glm::vec3(0.0f, LAMP_H + 0.3f, 0.0f);
            g.box(lantern, {0.54f, 0.42f, 0.4f}, WINDOW);
            g.box(lantern, {0.4f, 0.42f, 0.54f}, WINDOW);
        }
    }
    // A sleigh with two reindeer on a hill right of the first pickup square.
    for (float z : {-48.5f, -55.5f}) p.hill({19.0f, -14.0f, z}, 7.0f, 18.6f, HILL);
    p.sleigh({19.0f, 4.6f, -48.5f}, 1.0f, PI);
    for (float z : {-53.0f, -55.8f}) p.reindeer({19.0f, 4.6f, z}, 0.8f, PI);
    _houses(p, g);
    _finish_decor(p);
    p.commit(*this);
    g.commit(*this, true);
    snow(WHITE, SNOWFLAKES);
}

void LevelXmas::_hill_rows(Props& p, Props& g) const {
    for (int row = 0; row < HILL_ROWS; ++row) {
        const float z = -2.0f - ROW_EVERY * static_cast<float>(row);
        const float top = _hgt(z) - 0.8f;
        int k = 0;
        for (float side : SIDES_BOTH) {
            const float x = side * _rand(12.0f, 14.5f);
            const float r = _rand(3.4f, 4.2f);
            p.hill({x, -14.0f, z}, r, top + 14.0f, HILL);
            const glm::vec3 at{x, top, z};
            const float face = -side * PI * 0.5f;  // toward the track
            switch ((row + k++) % 4) {
                case 0: p.xmas_tree(at, _rand(3.5f, 5.0f), &g); break;
                case 1: p.gingerbread(at, 0.55f, face, &g); break;
                case 2:
                    p.snowman(at, 0.6f, face);
                    p.pine(at + glm::vec3(side * 0.7f, 0.0f, -0.9f), _rand(1.8f, 2.6f));
                    break;
                default:
                    p.pine(at, _rand(3.0f, 4.5f));
                    p.gift(at + glm::vec3(-side * 0.8f, 0.0f, 0.7f), {0.6f, 0.5f, 0.6f},
                           GIFTS[static_cast<size_t>(row) % GIFTS.size()]);
                    break;
            }
        }
    }
}

void LevelXmas::_start_decor(Props& p, Props& g) const {
    // A hill left of the start with a big tree and its gifts.
    const glm::vec3 tree{-22.0f, 0.0f, -4.0f};
    p.hill({tree.x, -14.0f, tree.z}, 9.0f, 14.0f, HILL);
    p.xmas_tree(tree, 9.0f, &g);
    for (int i = 0; i < 3; ++i) {
        const float a = 0.9f + 1.6f * static_cast<float>(i);
        p.gift(tree + glm::vec3(2.4f * std::sin(a), 0.0f, 2.4f * std::cos(a)), {1.0f, 0.8f, 1.0f},
               GIFTS[static_cast<size_t>(i)], WHITE, a);
    }
    for (float side : SIDES_BOTH) {
        for (float z : {1.5f, -5.0f, -11.5f}) p.candy_cane({side * 8.4f, 0.0f, z}, 1.6f, -side * PI * 0.5f);
    }
}

void LevelXmas::_houses(Props& p, Props& g) const {
    const glm::vec3 size{4.0f, 3.2f, 6.0f};
    for (const auto& zone : DROP_Z) {
        const float zc = (zone[0] + zone[1]) * 0.5f;
        const float y = gift_base(zc);
        // The ridge of the snowy roof is level with the track.
        const float base = y - size.y - 0.4f * size.x;
        for (float side : SIDES_BOTH) {
            const float x = side * 10.6f;
            p.hill({x, -14.0f, zc}, 6.5f, base + 14.0f, HILL);
            p.house({x, base, zc}, size, HOUSE, C_SNOW);
            const float face = x - side * (size.x * 0.5f + 0.03f);
            for (float dz : {-1.8f, 0.0f, 1.8f}) {
                p.box({face, base + 1.9f, zc + dz}, {0.06f, 1.1f, 1.0f}, darkened(C_WOOD, 0.3f));
                g.box({face - side * 0.02f, base + 1.9f, zc + dz}, {0.05f, 0.9f, 0.8f}, WINDOW);
            }
        }
    }
}

void LevelXmas::_finish_decor(Props& p) const {
    const float top = 13.0f;
    const float z = -278.5f;
    // The chimney on the right, its snowy top a little wider than the bricks.
    const glm::vec3 ch{3.2f, top, z};
    p.box(ch + glm::vec3(0.0f, 1.75f, 0.0f), {1.6f, 3.5f, 1.6f}, BRICK);
    for (int i = 1; i < 5; ++i)
        p.box(ch + glm::vec3(0.0f, 0.7f * static_cast<float>(i), 0.0f), {1.64f, 0.06f, 1.64f}, darkened(BRICK, 0.3f));
    p.box(ch + glm::vec3(0.0f, 3.6f, 0.0f), {1.8f, 0.2f, 1.8f}, darkened(BRICK, 0.15f));
    p.box(ch + glm::vec3(0.0f, 3.71f, 0.0f), {1.2f, 0.04f, 1.2f}, SOOT);
    for (float dx : {-0.65f, 0.65f})
        p.sphere(ch + glm::vec3(dx, 3.75f, 0.0f), 0.32f, C_SNOW, 8, 4, {1.0f, 0.5f, 2.6f});
    // The striped pole on the left with its sign.
    const glm::vec3 pole{-3.2f, top, z};
    p.cyl(pole, 0.14f, 0.14f, 4.4f, WHITE, 10);
    for (int i = 0; i < 5; ++i)
        p.cyl(pole + glm::vec3(0.0f, 0.5f + 0.75f * static_cast<float>(i), 0.0f), 0.15f, 0.15f, 0.35f, C_RED, 10);
    p.sphere(pole + glm::vec3(0.0f, 4.5f, 0.0f), 0.22f, GIFTS[3], 8, 5);
    p.box(pole + glm::vec3(0.0f, 3.7f, 0.12f), {1.8f, 0.7f, 0.08f}, SIGN);
    p.box(pole + glm::vec3(0.0f, 3.7f, 0.17f), {1.5f, 0.45f, 0.02f}, C_SNOW);
}
