// The scenery of the basic race: paving, spectator stands, the finish gate, clouds and balloons.
// Nothing here collides; the draws happen even when the decor is switched off.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/level.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;

// Also colours the clouds and balloons. Lookups wrap round its size, so entries can be added
// freely.
constexpr std::array<glm::vec4, 6> CROWD = {{
    {1.0f, 0.4f, 0.5f, 1.0f}, {0.4f, 0.6f, 1.0f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f},
    {0.5f, 0.85f, 0.4f, 1.0f}, {0.8f, 0.5f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.3f, 1.0f},
}};
constexpr glm::vec4 BLUE{0.22f, 0.42f, 0.88f, 1.0f};
constexpr glm::vec4 RED{0.9f, 0.25f, 0.25f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 DARK{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 GRASS{0.45f, 0.78f, 0.38f, 1.0f};

constexpr int STANDS = 10;
constexpr float STAND_X = 14.5f;
constexpr int CLOUDS = 12;
constexpr int AIR_BALLOONS = 7;

}  // namespace

// Runs after the sections are laid, because the paving reads `spans`. The still pieces gather in
// one builder and are committed together.
void Level::_story() {
    Props p = props();
    _pave_spans(p);
    for (int k = 0; k < STANDS; ++k) _stand(p, k);
    _finish_gate(p);
    p.commit(*this);
    _clouds();
    _balloons();
}

void Level::_pave_spans(Props& p) const {
    for (const Span& s : spans) {
        // Keeps a whole number of tiles across: widths of 16, 10 and 8 divide by 2, and the narrow
        // floors of 6 and 5 take three tiles.
        const float tile = s.width > 6.0f ? 2.0f : s.width / 3.0f;
        pave(p, s.z0, s.z1, s.top, s.width, pave_colors(s.kind), tile);
        const float zc = (s.z0 + s.z1) * 0.5f;
        // Floors run toward -z, so z1 is below z0 and the plain difference would be negative.
        const float len = std::abs(s.z1 - s.z0);
        if (s.walls) {
            for (float side : {-1.0f, 1.0f})
                p.box({side * (s.width * 0.5f + 0.25f), s.top + 1.04f, zc}, {0.56f, 0.1f, len}, C_CAP);
        }
        // From here on it is island dressing: a stone edge flush with each side of the floor and
        // the rock below.
        if (s.kind != FloorKind::ISLAND) continue;
        for (float side : {-1.0f, 1.0f})
            p.box({side * (s.width * 0.5f - 0.15f), s.top + 0.06f, zc}, {0.3f, 0.12f, len}, lightened(C_ROCK, 0.2f));
        // A cone of rock hanging under the floor, its tip 3.5 m lower.
        p.cyl({0.0f, s.top - 1.0f - 3.5f, zc}, 0.4f, s.width * 0.5f, 3.5f, C_ROCK, 8);
    }
}

// Stands alternate left and right, 40 apart, from z = -20 to -380. At x = 14.5 they keep clear of
// the course, which is 8 wide to each side.
void Level::_stand(Props& p, int k) const {
    const float side = k % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * STAND_X;
    const float z = -20.0f - 40.0f * static_cast<float>(k);
    // Four pieces of 3.3 rise from the water's level at -14 to -0.8, the height the grass disc and
    // the steps are built to.
    for (int i = 0; i < 4; ++i) {
        const float y = -14.0f + 3.3f * static_cast<float>(i);
        p.cyl({x, y, z}, 3.2f - 0.15f * static_cast<float>(i), 3.0f - 0.15f * static_cast<float>(i), 3.3f,
              i % 2 == 0 ? C_ROCK : darkened(C_ROCK, 0.12f), 8);
    }
    p.cyl({x, -1.3f, z}, 3.0f, 3.1f, 0.5f, GRASS, 10);
    // Steps climb away from the course; the crowd faces it.
    const float face = side < 0.0f ? PI * 0.5f : -PI * 0.5f;
    static constexpr std::array<glm::vec4, 3> STEPS = {BLUE, RED, BLUE};
    for (int s = 0; s < 3; ++s) {
        // The steps' tops are at -0.2, 0.4 and 1.0. Their boxes grow by 0.6 with them, so all
        // three stand on -0.8: the last is 1.8 high with its centre at 0.1.
        const float sx = x + side * (-1.2f + 1.1f * static_cast<float>(s));
        const float top = -0.8f + 0.6f * static_cast<float>(s + 1);
        p.box({sx, top - 0.3f - 0.3f * static_cast<float>(s), z}, {1.1f, 0.6f + 0.6f * static_cast<float>(s), 5.0f},
              STEPS[static_cast<size_t>(s)]);
        p.box({sx - side * 0.5f, top + 0.03f, z}, {0.12f, 0.06f, 5.0f}, C_CAP);
        for (int j = 0; j < 4; ++j) {
            // The stand, step and seat all shift the colour, so neighbours on a step differ.
            const glm::vec4 col = CROWD[static_cast<size_t>(k * 5 + s * 4 + j) % CROWD.size()];
            p.jelly({sx, top, z - 1.8f + 1.2f * static_cast<float>(j)}, col, 0.6f, face);
        }
    }
    for (float dz : {4.5f, -4.5f}) banner(p, {x - side * 1.5f, -0.8f, z + dz}, -side, RED, C_CAP, {0.42f, 0.27f, 0.16f, 1.0f}, 5.0f);
    for (int b = 0; b < 3; ++b) {
        p.balloon({x + side * (0.8f * static_cast<float>(b) - 0.8f), 3.6f + 0.5f * static_cast<float>(b),
                   z - 2.0f + 2.0f * static_cast<float>(b)},
                  CROWD[static_cast<size_t>(k + b) % CROWD.size()]);
    }
}

// Stands at the FINISH_Z constant, not at the line as laid, and relies on the two agreeing.
void Level::_finish_gate(Props& p) const {
    const float top = FINISH_TOP;
    const float z = FINISH_Z;
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 8.6f;
        // Four blocks of 1.8 on the platform at 3 reach 10.2, where the caps sit. The heights from
        // there up are fixed numbers, so a change to FINISH_TOP means changing them as well.
        for (int i = 0; i < 4; ++i)
            p.box({x, top + 0.9f + 1.8f * static_cast<float>(i), z}, {1.4f, 1.8f, 1.4f}, i % 2 == 0 ? BLUE : WHITE);
        // Four sides make the cone a pyramid, and the eighth of a turn lines it up with the square
        // post.
        p.cyl({x, 10.2f, z}, 1.0f, 0.0f, 1.6f, RED, 4, {0.0f, PI * 0.25f, 0.0f});
        p.box({x, 12.0f, z}, {0.5f, 0.3f, 0.06f}, C_CAP);
    }
    // Nine blocks of 2 span x = -9 to 9, reaching over both posts.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 9; ++i) {
            const glm::vec4 col = (i + row) % 2 == 0 ? DARK : WHITE;
            p.box({-8.0f + 2.0f * static_cast<float>(i), 10.6f + 0.6f * static_cast<float>(row), z}, {2.0f, 0.6f, 0.6f}, col);
        }
    }
    // Eight tiles cover the floor's width exactly, from -8 to 8.
    for (int i = 0; i < 8; ++i)
        p.box({-7.0f + 2.0f * static_cast<float>(i), top + 0.02f, z}, {2.0f, 0.04f, 1.0f}, i % 2 == 0 ? DARK : WHITE);
    p.box({0.0f, 12.3f, z}, {5.0f, 1.4f, 0.3f}, C_CAP);
    // Set forward so that it stands 0.05 out of the gold board, on the side racers arrive from.
    p.box({0.0f, 12.3f, z + 0.17f}, {4.4f, 0.9f, 0.06f}, RED);
}

// Without a generator the values are the middles of the ranges: 0, 21 and 3.5.
void Level::_clouds() {
    Props clouds = props();
    Random* rng = context().rng;
    for (int k = 0; k < CLOUDS; ++k) {
        // Three draws per cloud, in this order, on every peer.
        const float x = rng ? static_cast<float>(rng->randf_range(-45.0, 45.0)) : 0.0f;
        const float y = rng ? static_cast<float>(rng->randf_range(16.0, 26.0)) : 21.0f;
        const float s = rng ? static_cast<float>(rng->randf_range(2.5, 4.5)) : 3.5f;
        clouds.cloud({x, y, 20.0f - 38.0f * static_cast<float>(k)}, s, lightened(CROWD[static_cast<size_t>(k) % CROWD.size()], 0.85f));
    }
    clouds.commit(*this, true);
}

// Nothing is drawn at random here. A balloon is modelled round the origin and committed to its
// animated holder, which carries the position and the motion.
void Level::_balloons() {
    for (int k = 0; k < AIR_BALLOONS; ++k) {
        const float kf = static_cast<float>(k);
        const glm::vec3 pos{k % 2 == 0 ? -28.0f : 28.0f, 10.0f + 1.5f * kf, -40.0f - 55.0f * kf};
        Anim* a = anim(pos, {0.0f, 0.15f, 0.0f}, 0.8f, 0.5f);
        Props b = props();
        const std::array<glm::vec4, 2> cols = {CROWD[static_cast<size_t>(k) % CROWD.size()],
                                               CROWD[static_cast<size_t>(k + 2) % CROWD.size()]};
        b.air_balloon(glm::vec3(0.0f), 1.6f, cols);
        b.commit(*a);
    }
}
