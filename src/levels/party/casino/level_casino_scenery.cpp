// The roulette's decor: carpet on the casino floor, the gold rim and its lights, marble columns
// and banners, chandeliers, and giant dice, chips, cards and a slot machine on the floor below.
#include <cmath>

#include "engine/core/random.h"
#include "kit/dressing.h"
#include "kit/props.h"
#include "levels/party/casino/level_casino.h"

namespace {

constexpr float TAU = 6.2831853f;
constexpr float PI = TAU * 0.5f;
constexpr float FLOOR = -6.0f;
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.28f, 1.0f};
constexpr glm::vec4 CARPET{0.55f, 0.08f, 0.12f, 1.0f};
constexpr glm::vec4 MARBLE{0.93f, 0.91f, 0.88f, 1.0f};
constexpr glm::vec4 BANNER{0.78f, 0.1f, 0.14f, 1.0f};
constexpr glm::vec4 LIGHT_A{1.0f, 0.95f, 0.7f, 1.0f};
constexpr glm::vec4 LIGHT_B{1.0f, 0.3f, 0.25f, 1.0f};
constexpr glm::vec4 CRYSTAL{0.85f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 CARD{0.98f, 0.97f, 0.94f, 1.0f};
constexpr glm::vec4 PIP_RED{0.85f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 PIP_BLACK{0.08f, 0.08f, 0.1f, 1.0f};
constexpr glm::vec4 SLOT{0.7f, 0.1f, 0.14f, 1.0f};
constexpr glm::vec4 STEEL{0.6f, 0.62f, 0.68f, 1.0f};
constexpr glm::vec4 CHIP_STACKS[] = {{0.2f, 0.4f, 0.95f, 1.0f}, {0.15f, 0.7f, 0.3f, 1.0f}, {0.85f, 0.12f, 0.15f, 1.0f}};

glm::vec3 at(float bearing, float dist, float y) { return dressing::at_bearing(bearing, dist, y); }

}  // namespace

void LevelCasino::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& g) {
        _carpet(p);
        _rim_lights(p, g);
        _hall(p);
        _chandeliers(p, g);
        _games(p, g);
        // The sign's post ends in the air; a pedestal carries it down to the floor.
        p.cyl({0.0f, FLOOR, -11.55f}, 0.7f, 0.45f, 4.6f, MARBLE, 10);
    });
}

void LevelCasino::_carpet(Props& p) const {
    // Diamonds on every other cell of a 6 m grid; the middle under the wheel stays bare.
    for (int i = -5; i <= 5; ++i) {
        for (int j = -5; j <= 5; ++j) {
            if ((i + j) % 2 != 0 || (std::abs(i) <= 1 && std::abs(j) <= 1)) continue;
            const glm::vec3 c{6.0f * static_cast<float>(i), FLOOR + 0.03f, 6.0f * static_cast<float>(j)};
            p.box(c, {3.6f, 0.06f, 3.6f}, CARPET, {0.0f, PI * 0.25f, 0.0f});
            p.box(c + glm::vec3(0.0f, 0.02f, 0.0f), {1.2f, 0.06f, 1.2f}, GOLD, {0.0f, PI * 0.25f, 0.0f});
        }
    }
}

void LevelCasino::_rim_lights(Props& p, Props& g) const {
    // A gold band just outside the tiles, lower than their tops, and its 32 lights.
    constexpr int N = 32;
    constexpr float R = 8.45f;
    const float seg = TAU * R / static_cast<float>(N) + 0.06f;
    for (int i = 0; i < N; ++i) {
        const float b = TAU * static_cast<float>(i) / static_cast<float>(N);
        p.box(at(b, R, -0.6f), {seg, 0.3f, 0.5f}, GOLD, {0.0f, b, 0.0f});
        g.sphere(at(b + TAU / (2.0f * N), R, -0.36f), 0.13f, i % 2 == 0 ? LIGHT_A : LIGHT_B, 8, 4);
    }
}

void LevelCasino::_hall(Props& p) const {
    for (int i = 0; i < 6; ++i) {
        const float b = TAU * static_cast<float>(i) / 6.0f;
        const glm::vec3 foot = at(b, 16.0f, FLOOR);
        p.cyl(foot, 1.0f, 1.0f, 0.5f, MARBLE, 12);
        p.cyl(foot + glm::vec3(0.0f, 0.5f, 0.0f), 0.65f, 0.58f, 11.0f, MARBLE, 12);
        p.box(foot + glm::vec3(0.0f, 11.75f, 0.0f), {1.7f, 0.5f, 1.7f}, GOLD);
        p.box(foot + glm::vec3(0.0f, 11.35f, 0.0f), {1.3f, 0.3f, 1.3f}, GOLD);
        // A banner between this column and the next, facing the wheel.
        const float bb = b + TAU / 12.0f;
        const glm::vec3 pole = at(bb, 16.5f, FLOOR);
        p.cyl(pole, 0.14f, 0.12f, 12.0f, GOLD, 6);
        const glm::vec3 cloth = at(bb, 16.3f, FLOOR + 8.6f);
        p.box(cloth, {2.0f, 4.4f, 0.08f}, BANNER, {0.0f, bb, 0.0f});
        p.box(cloth + glm::vec3(0.0f, 2.25f, 0.0f), {2.3f, 0.16f, 0.16f}, GOLD, {0.0f, bb, 0.0f});
        p.box(cloth - at(bb, 0.06f, 0.0f), {0.8f, 0.8f, 0.05f}, GOLD, {0.0f, bb, PI * 0.25f});
        p.cyl(cloth - glm::vec3(0.0f, 2.7f, 0.0f), 0.0f, 0.9f, 0.5f, BANNER, 4, {0.0f, bb + PI * 0.25f, 0.0f});
    }
}

void LevelCasino::_chandeliers(Props& p, Props& g) const {
    for (float s : {-1.0f, 1.0f}) {
        const glm::vec3 c{s * 6.0f, 9.0f, -4.0f};
        p.cyl(c, 1.6f, 1.6f, 0.16f, GOLD, 16);
        p.cyl(c + glm::vec3(0.0f, 0.16f, 0.0f), 0.25f, 0.1f, 1.4f, GOLD, 8);
        p.sphere(c + glm::vec3(0.0f, -0.25f, 0.0f), 0.45f, GOLD, 10, 6);
        for (int i = 0; i < 8; ++i) {
            const float b = TAU * static_cast<float>(i) / 8.0f;
            const glm::vec3 arm = c + at(b, 1.45f, 0.16f);
            p.cyl(arm, 0.08f, 0.08f, 0.3f, GOLD, 6);
            g.sphere(arm + glm::vec3(0.0f, 0.42f, 0.0f), 0.14f, LIGHT_A, 8, 4);
            const glm::vec3 drop = c + at(b + TAU / 16.0f, 1.2f, -0.5f);
            p.segment(c + at(b + TAU / 16.0f, 1.2f, 0.0f), drop, 0.02f, GOLD);
            g.sphere(drop, 0.12f, CRYSTAL, 6, 4, {1.0f, 1.6f, 1.0f});
        }
    }
}

void LevelCasino::_games(Props& p, Props& g) const {
    p.dice({-11.5f, FLOOR + 1.5f, 2.5f}, 3.0f, glm::vec4(0.97f, 0.97f, 0.97f, 1.0f), 0.5f);
    p.dice({11.5f, FLOOR + 1.25f, 3.5f}, 2.5f, PIP_RED, -0.3f, glm::vec4(1.0f));
    // The stack heights are the build's draws, made whether or not decor is drawn.
    Random& rng = *context().rng;
    const glm::vec3 stacks[] = {{-11.0f, FLOOR, -9.0f}, {-8.5f, FLOOR, -11.5f}, {11.0f, FLOOR, -3.0f}};
    for (int i = 0; i < 3; ++i) {
        const int n = 5 + static_cast<int>(rng.below(7));
        p.chips(stacks[i], n, CHIP_STACKS[i]);
    }
    // A fan of five cards on the floor, with red and black pips.
    const glm::vec3 fan{5.0f, FLOOR + 0.05f, -14.0f};
    for (int i = 0; i < 5; ++i) {
        const float yaw = -0.6f + 0.3f * static_cast<float>(i);
        const glm::vec3 c = fan + glm::vec3(std::sin(yaw) * 1.2f, 0.02f * static_cast<float>(i), -std::cos(yaw) * 1.2f);
        p.box(c, {1.8f, 0.04f, 2.6f}, CARD, {0.0f, yaw, 0.0f});
        const glm::vec4 pip = i % 2 == 0 ? PIP_RED : PIP_BLACK;
        p.box(c + glm::vec3(0.0f, 0.03f, 0.0f), {0.5f, 0.03f, 0.5f}, pip, {0.0f, yaw + PI * 0.25f, 0.0f});
        for (float d : {-0.9f, 0.9f}) {
            const glm::vec3 corner{std::sin(yaw) * d + std::cos(yaw) * d * 0.6f, 0.03f,
                                   std::cos(yaw) * d - std::sin(yaw) * d * 0.6f};
            p.box(c + corner, {0.22f, 0.03f, 0.22f}, pip, {0.0f, yaw + PI * 0.25f, 0.0f});
        }
    }
    // The slot machine beyond the wheel, its three lit windows toward it, its lever on the side.
    const glm::vec3 slot{-6.5f, FLOOR, -14.0f};
    p.box(slot + glm::vec3(0.0f, 1.6f, 0.0f), {3.0f, 3.2f, 1.8f}, SLOT);
    p.box(slot + glm::vec3(0.0f, 3.45f, 0.0f), {3.2f, 0.5f, 2.0f}, GOLD);
    p.box(slot + glm::vec3(0.0f, 0.9f, 0.95f), {2.6f, 0.3f, 0.2f}, GOLD);
    for (int i = 0; i < 3; ++i) {
        const float x = -0.9f + 0.9f * static_cast<float>(i);
        g.box(slot + glm::vec3(x, 2.1f, 0.92f), {0.7f, 0.9f, 0.06f}, LIGHT_A);
    }
    p.segment(slot + glm::vec3(1.6f, 1.6f, 0.0f), slot + glm::vec3(1.9f, 3.4f, 0.0f), 0.08f, STEEL);
    p.sphere(slot + glm::vec3(1.9f, 3.5f, 0.0f), 0.25f, PIP_RED, 8, 5);
}
