// The workshop around the course: floor tiles, hazard markings at the gate, the lift shaft and the
// chasm, a crane over each lift, the hall's side walls with windows and doors, turning gears,
// stacked crates, a robot by the finish and a few clouds. Nothing here collides; every random
// draw is made with the decor off too.
#include <array>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/courses/team/level_team.h"

namespace {

using prop_kit::PI;

constexpr glm::vec4 DARK{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 WHITE{0.97f, 0.97f, 0.97f, 1.0f};
constexpr glm::vec4 HALL_0{0.72f, 0.68f, 0.78f, 1.0f};
constexpr glm::vec4 WINDOW{0.62f, 0.82f, 1.0f, 1.0f};
constexpr glm::vec4 HALL_DOOR{0.22f, 0.2f, 0.25f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec4 ROBOT{0.78f, 0.8f, 0.86f, 1.0f};
constexpr glm::vec4 EYE{0.3f, 0.95f, 1.0f, 1.0f};
constexpr glm::vec4 ANTENNA{1.0f, 0.2f, 0.15f, 1.0f};
constexpr std::array<glm::vec4, 3> CRATES = {{
    {0.85f, 0.35f, 0.3f, 1.0f},
    {0.3f, 0.55f, 0.9f, 1.0f},
    {0.35f, 0.75f, 0.4f, 1.0f},
}};
constexpr int HALL_BLOCKS = 15;
constexpr float HALL_X = 12.0f;
constexpr glm::vec3 HALL_BLOCK{1.0f, 8.0f, 12.6f};
constexpr int GEARS = 11;
constexpr float GEAR_X = 11.4f;
constexpr float GEAR_SPIN = 0.6f;
constexpr int CRATE_PAIRS = 18;
constexpr float CRATE = 1.2f;
constexpr int CLOUDS = 5;
// The workshop floor beside the course, under the side walls and crates.
constexpr float SIDE_IN = 7.5f;
constexpr float SIDE_OUT = 11.5f;
constexpr float STRIPE = 1.0f;

// A row of yellow and black stripes along x at (z, y).
void stripes(Props& p, float x0, float x1, float y, float z) {
    int k = 0;
    for (float x = x0; x < x1 - 0.01f; x += STRIPE, ++k) {
        p.box({x + STRIPE * 0.5f, y + 0.02f, z}, {STRIPE, 0.04f, 0.5f}, k % 2 == 0 ? LevelTeam::YELLOW : DARK);
    }
}

// A striped post from y0 up `h`.
void striped_post(Props& p, float x, float z, float y0, float h) {
    constexpr float BAND = 0.5f;
    int k = 0;
    for (float y = y0; y < y0 + h - 0.01f; y += BAND, ++k) {
        p.box({x, y + BAND * 0.5f, z}, {0.35f, BAND, 0.35f}, k % 2 == 0 ? LevelTeam::YELLOW : DARK);
    }
}

}  // namespace

void LevelTeam::_story() {
    Props p = props();
    Props gl = props();
    const std::array<glm::vec4, 2> tiles = {colors.floor, colors.floor2};
    // The start line keeps its own strip free of tiles.
    pave(p, 6.0f, -4.0f, 0.0f, WIDTH, tiles);
    pave(p, -6.0f, -42.0f, 0.0f, WIDTH, tiles);
    for (int s = 0; s < 2; ++s) _lap_marks(p, s);
    _halls(p, gl);
    _crates(p);
    _robot(p, gl);
    Random* g = context().rng;
    for (int i = 0; i < CLOUDS; ++i) {
        const float x = g ? static_cast<float>(g->randf_range(-70.0, 70.0)) : 0.0f;
        const float y = g ? static_cast<float>(g->randf_range(28.0, 40.0)) : 32.0f;
        const float z = g ? static_cast<float>(g->randf_range(-220.0, 20.0)) : -100.0f;
        const float size = g ? static_cast<float>(g->randf_range(4.0, 7.0)) : 5.0f;
        p.cloud({x, y, z}, size);
    }
    p.commit(*this);
    gl.commit(*this, true);
    _gears();
}

void LevelTeam::_lap_marks(Props& p, int s) const {
    const float o = -LAP * static_cast<float>(s);
    const float y0 = UPPER * static_cast<float>(s);
    const float yt = y0 + UPPER;
    // Chevrons on the floor before the gate's lane.
    for (int k = 0; k < 5; ++k) {
        p.box({-4.1f + 0.8f * static_cast<float>(k), y0 + 0.04f, o - 29.8f}, {0.3f, 0.04f, 1.3f}, YELLOW,
              {0.0f, 0.6f, 0.0f});
    }
    // Edges: the cliff's top above the lift, and the far edge of the chasm.
    stripes(p, -7.0f, 7.0f, yt, o - 56.25f);
    stripes(p, -7.0f, 7.0f, yt, o - 80.3f);
    // Panels on the cliff face, leaving the lift shaft and the ramp free.
    const glm::vec4 panel = prop_kit::lightened(colors.cliff, 0.12f);
    for (float x : {-6.3f, -0.6f, 0.8f}) {
        p.box({x, y0 + UPPER * 0.5f, o - 55.96f}, {1.1f, UPPER - 1.2f, 0.08f}, panel);
    }
    // The shaft: striped posts either side, a yellow beam over it and a white arrow up.
    const float shaft_z = o - 55.75f;
    striped_post(p, -5.45f, shaft_z, y0, UPPER + 2.5f);
    striped_post(p, -1.35f, shaft_z, y0, UPPER + 2.5f);
    p.box({-3.4f, yt + 2.6f, shaft_z}, {4.5f, 0.4f, 0.4f}, YELLOW);
    p.box({-3.4f, yt + 3.4f, shaft_z}, {0.25f, 0.9f, 0.08f}, WHITE);
    for (float side : {-1.0f, 1.0f}) {
        p.box({-3.4f + side * 0.22f, yt + 3.8f, shaft_z}, {0.16f, 0.6f, 0.08f}, WHITE, {0.0f, 0.0f, side * 0.75f});
    }
    _crane(p, o, y0);
}

void LevelTeam::_crane(Props& p, float o, float y0) const {
    const glm::vec3 foot{-9.5f, y0, o - 50.0f};
    const float top = y0 + 12.0f;
    p.box(foot + glm::vec3(0.0f, 6.0f, 0.0f), {0.6f, 12.0f, 0.6f}, YELLOW);
    p.box(foot + glm::vec3(0.0f, 0.2f, 0.0f), {1.6f, 0.4f, 1.6f}, DARK);
    // The jib over the lift, a counter-jib with its weight, and the cable down to a hook.
    const glm::vec3 tip{-3.4f, top, o - 53.9f};
    p.segment({foot.x, top, foot.z}, tip, 0.25f, YELLOW);
    p.segment({foot.x, top, foot.z}, {foot.x - 3.0f, top, foot.z + 1.9f}, 0.25f, YELLOW);
    p.box({foot.x - 3.0f, top - 0.5f, foot.z + 1.9f}, {1.0f, 1.0f, 1.0f}, DARK);
    p.segment(tip, tip - glm::vec3(0.0f, 3.5f, 0.0f), 0.05f, DARK);
    p.box(tip - glm::vec3(0.0f, 3.7f, 0.0f), {0.4f, 0.3f, 0.2f}, DARK);
}

void LevelTeam::_halls(Props& p, Props& gl) const {
    const glm::vec4 wall = Themes::world(v) == 0 ? HALL_0 : prop_kit::lightened(colors.gate_wall, 0.25f);
    // The workshop floor beside the course, one step per floor height.
    struct Floor {
        float z0, z1;
    };
    for (const Floor f : {Floor{8.0f, -56.0f}, Floor{-56.0f, -140.0f}, Floor{-140.0f, -194.0f}}) {
        const float y = _floor_y(f.z1 + 0.1f);
        for (float side : {-1.0f, 1.0f}) {
            p.box({side * (SIDE_IN + SIDE_OUT) * 0.5f, y - 3.0f, (f.z0 + f.z1) * 0.5f},
                  {SIDE_OUT - SIDE_IN, 6.0f, f.z0 - f.z1}, colors.floor2);
        }
    }
    for (int k = 0; k < HALL_BLOCKS; ++k) {
        const float z = 2.0f - 13.0f * static_cast<float>(k);
        const float y = _floor_y(z);
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * HALL_X;
            const float face = x - side * (HALL_BLOCK.x * 0.5f + 0.02f);
            p.box({x, y + HALL_BLOCK.y * 0.5f, z}, HALL_BLOCK, wall);
            for (float dz : {-3.2f, 3.2f}) gl.box({face, y + 5.2f, z + dz}, {0.05f, 1.8f, 2.8f}, WINDOW);
            if (k % 2 == 0) p.box({face, y + 1.3f, z}, {0.05f, 2.6f, 1.7f}, HALL_DOOR);
        }
    }
}

void LevelTeam::_gears() {
    for (int k = 0; k < GEARS; ++k) {
        const float z = -6.0f - 17.0f * static_cast<float>(k);
        for (float side : {-1.0f, 1.0f}) {
            Anim* a = anim({side * GEAR_X, _floor_y(z) + 6.0f, z}, {side * GEAR_SPIN, 0.0f, 0.0f});
            Props g = props();
            g.gear(glm::vec3(0.0f), 1.6f, 10, GOLD, {0.0f, 0.0f, PI * 0.5f}, 0.5f);
            g.commit(*a);
        }
    }
}

void LevelTeam::_crates(Props& p) const {
    Random* g = context().rng;
    for (int k = 0; k < CRATE_PAIRS; ++k) {
        const float z = -2.0f - 10.0f * static_cast<float>(k);
        const float y = _floor_y(z);
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (g ? static_cast<float>(g->randf_range(8.3, 9.6)) : 9.0f);
            const glm::vec4 c = CRATES[static_cast<size_t>(k + (side > 0.0f ? 1 : 0)) % CRATES.size()];
            p.box({x, y + CRATE * 0.5f, z}, glm::vec3(CRATE), c);
            p.box({x, y + CRATE * 0.5f, z}, {CRATE + 0.03f, 0.22f, CRATE + 0.03f}, YELLOW);
        }
    }
}

void LevelTeam::_robot(Props& p, Props& gl) const {
    // Beside the finish, facing the course (toward -x).
    const glm::vec3 at{9.0f, FINISH_TOP, -180.0f};
    const glm::vec4 limb = prop_kit::darkened(ROBOT, 0.2f);
    for (float side : {-1.0f, 1.0f}) {
        p.box(at + glm::vec3(0.0f, 0.6f, side * 0.45f), {0.5f, 1.2f, 0.4f}, limb);
        p.box(at + glm::vec3(0.0f, 2.0f, side * 1.0f), {0.3f, 1.1f, 0.3f}, limb, {side * -0.35f, 0.0f, 0.0f});
    }
    p.box(at + glm::vec3(0.0f, 2.0f, 0.0f), {1.0f, 1.6f, 1.5f}, ROBOT);
    p.box(at + glm::vec3(-0.51f, 2.0f, 0.0f), {0.02f, 0.6f, 0.8f}, prop_kit::darkened(ROBOT, 0.4f));
    p.box(at + glm::vec3(0.0f, 3.3f, 0.0f), {0.9f, 0.9f, 1.1f}, ROBOT);
    p.segment(at + glm::vec3(0.0f, 3.75f, 0.0f), at + glm::vec3(0.0f, 4.4f, 0.0f), 0.04f, DARK);
    for (float side : {-1.0f, 1.0f}) gl.sphere(at + glm::vec3(-0.46f, 3.35f, side * 0.22f), 0.12f, EYE, 8, 5);
    gl.sphere(at + glm::vec3(0.0f, 4.5f, 0.0f), 0.14f, ANTENNA, 8, 5);
}
