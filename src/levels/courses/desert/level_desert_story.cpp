// The desert's scenery: pyramids, a statue on a hill, dunes with camels, two oases, paving,
// fences along the quicksand, a fortress beyond the finish, a sun and rolling tumbleweeds.
// Nothing here collides; every draw happens even with the decor off, so the peers stay in step.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/desert/level_desert.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;

// The foot of the scenery. A hill of height h has its top at BASE + h, and what stands on it
// repeats that sum as a plain number: camels at -2 on hills of 12, the skull at -1 on one of 13. A
// new BASE needs new numbers there.
constexpr float BASE = -14.0f;
constexpr glm::vec4 PYRAMID_STONE{0.92f, 0.78f, 0.5f, 1.0f};
constexpr glm::vec4 POOL{0.3f, 0.7f, 0.9f, 1.0f};
constexpr glm::vec4 WOOD{0.55f, 0.38f, 0.22f, 1.0f};
constexpr glm::vec4 CRATE{0.7f, 0.5f, 0.28f, 1.0f};
constexpr glm::vec4 BANNER{0.85f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 SUN{1.0f, 0.93f, 0.6f, 1.0f};
constexpr glm::vec4 WEED{0.7f, 0.55f, 0.3f, 1.0f};
constexpr glm::vec4 DOOR{0.35f, 0.22f, 0.12f, 1.0f};

struct Pyramid {
    glm::vec2 xz;
    float side, h;
    // True gives darkened pyramid stone, false the colour of the sand.
    bool stone;
};
constexpr std::array<Pyramid, 5> PYRAMIDS = {{
    {{-42.0f, -40.0f}, 26.0f, 22.0f, true},
    {{44.0f, -95.0f}, 30.0f, 26.0f, false},
    {{-46.0f, -125.0f}, 22.0f, 19.0f, false},
    {{40.0f, -185.0f}, 24.0f, 21.0f, true},
    {{-38.0f, -215.0f}, 28.0f, 24.0f, false},
}};

struct Camel {
    float x, z, yaw;
};
constexpr std::array<Camel, 7> CAMELS = {{
    {-18.0f, -15.0f, 0.4f},
    {-20.0f, -30.0f, -0.6f},
    {17.0f, -80.0f, 2.4f},
    {19.0f, -95.0f, 3.0f},
    {-18.0f, -140.0f, 0.8f},
    {18.0f, -175.0f, 2.0f},
    {-19.0f, -190.0f, -0.4f},
}};

constexpr std::array<glm::vec3, 2> OASES = {{{-17.0f, BASE, -80.0f}, {18.0f, BASE, -150.0f}}};
constexpr std::array<glm::vec3, 3> START_CRATES = {{{-8.5f, -0.5f, 2.0f}, {-9.2f, -0.5f, 0.4f}, {9.0f, -0.5f, 1.5f}}};

}  // namespace

// Runs after the laps are laid: the paving and the fences read _z3, which is zero until then. The
// oases take random draws, so their place among other drawing code matters.
void LevelDesert::_story() {
    Props p = props();
    Props g = props();
    _pyramids(p);
    _sphinx(p, {22.0f, BASE, -45.0f});
    _dunes_and_camels(p);
    for (const glm::vec3& at : OASES) _oasis(p, at);
    // A skull on a mound of sand beside the start.
    p.hill({11.0f, BASE, -8.0f}, 3.0f, 13.0f, C_SAND2);
    p.skull({11.0f, -1.0f, -8.0f}, 1.4f, -0.6f);
    _paving(p);
    _fences(p);
    // The same -177.44 stands in _paving as z4. It is not worked out from LAP, so a change of the
    // course's length has to be made in both.
    _fortress(p, -177.44f - 46.0f);
    for (const glm::vec3& c : START_CRATES) {
        p.box({c.x, -0.5f, c.z}, {2.0f, 0.2f, 2.0f}, C_SAND2);
        p.box(c + glm::vec3(0.0f, 0.5f, 0.0f), {1.0f, 1.0f, 1.0f}, CRATE);
    }
    // The sun has its own batch because the flag given to its commit goes with the batch as a
    // whole.
    g.sphere({30.0f, 40.0f, -230.0f}, 9.0f, SUN, 16, 10);
    p.commit(*this);
    g.commit(*this, true);
    _tumbleweeds();
}

void LevelDesert::_pyramids(Props& p) const {
    for (const Pyramid& y : PYRAMIDS) {
        const glm::vec4 c = y.stone ? darkened(PYRAMID_STONE, 0.05f) : C_SAND;
        // The last argument follows x, so it differs between pyramids: -0.315 at x = -42, 0.33 at
        // x = 44.
        p.pyramid({y.xz.x, BASE, y.xz.y}, y.side, y.h, c, 0.3f * y.xz.x / 40.0f);
    }
}

// The offsets run along the world axes with the head toward -x, so the statue faces the course
// only from the +x side, as at x = 22.
void LevelDesert::_sphinx(Props& p, glm::vec3 at) const {
    p.hill(at, 8.0f, 11.0f, C_SAND2);
    const glm::vec3 top = at + glm::vec3(0.0f, 11.0f, 0.0f);
    const glm::vec4 s = darkened(PYRAMID_STONE, 0.1f);
    // A lying body facing the course, its head and headdress at the near end.
    p.box(top + glm::vec3(0.0f, 0.2f, 0.0f), {5.0f, 1.2f, 3.4f}, darkened(s, 0.1f));
    p.box(top + glm::vec3(0.3f, 1.6f, 0.0f), {4.2f, 1.8f, 2.6f}, s);
    p.box(top + glm::vec3(-2.9f, 1.2f, -0.7f), {2.0f, 0.6f, 0.6f}, s);
    p.box(top + glm::vec3(-2.9f, 1.2f, 0.7f), {2.0f, 0.6f, 0.6f}, s);
    p.box(top + glm::vec3(-1.6f, 3.3f, 0.0f), {1.6f, 2.0f, 1.6f}, s);
    p.box(top + glm::vec3(-1.5f, 3.4f, 0.0f), {1.4f, 2.4f, 2.4f}, lightened(s, 0.08f));
    p.box(top + glm::vec3(-2.45f, 3.3f, 0.0f), {0.2f, 0.5f, 0.9f}, darkened(s, 0.25f));
}

void LevelDesert::_dunes_and_camels(Props& p) const {
    for (const Camel& c : CAMELS) {
        p.hill({c.x, BASE, c.z}, 7.0f, 12.0f, C_SAND2);
        p.camel({c.x, -2.0f, c.z}, c.yaw);
    }
}

void LevelDesert::_oasis(Props& p, glm::vec3 at) const {
    // Without a generator all palms are 5.5 m high. With one each palm takes a draw, eight for the
    // two oases, so another count of palms shifts whatever is drawn later.
    Random* rng = context().rng;
    p.hill(at, 9.0f, 12.5f, C_SAND2);
    const glm::vec3 top = at + glm::vec3(0.0f, 12.5f, 0.0f);
    p.cyl(top - glm::vec3(0.0f, 0.15f, 0.0f), 3.5f, 3.5f, 0.2f, POOL, 20);
    for (int k = 0; k < 4; ++k) {
        const float a = PI * 0.25f + PI * 0.5f * static_cast<float>(k);
        const float h = rng ? static_cast<float>(rng->randf_range(4.5, 6.5)) : 5.5f;
        p.palm(top + glm::vec3(4.2f * std::sin(a), -0.3f, 4.2f * std::cos(a)), h, 0.2f, a);
    }
}

void LevelDesert::_paving(Props& p) const {
    pave(p, 4.0f, -8.0f, 0.0f, 12.0f, PAVE);
    for (int h = 0; h < 2; ++h) {
        const float o = -LAP * static_cast<float>(h);
        // The last 10 m of the lap's wind zone: -30 to -40, then -112.1 to -122.1.
        pave(p, o - 30.0f, o - 40.0f, 0.0f, 12.0f, PAVE);
        const float z3 = _z3[static_cast<size_t>(h)];
        pave(p, z3, z3 - 28.0f, 0.0f, 12.0f, PAVE);
    }
    const float z4 = -177.44f;
    // Runs from -186.44 to -206.44, so that FINISH_Z at -200.34 lies on it.
    pave(p, z4 - 9.0f, z4 - 29.0f, 3.0f, 10.0f, PAVE);
}

void LevelDesert::_fences(Props& p) const {
    for (int h = 0; h < 2; ++h) {
        const float z3 = _z3[static_cast<size_t>(h)];
        for (float side : SIDES_BOTH) {
            const float x = side * 6.9f;
            // A low shoulder of sand carries the fence and the crate beside the field.
            p.box({side * 7.9f, -1.0f, z3 - 14.0f}, {3.0f, 1.0f, 28.0f}, C_SAND2);
            // Twelve posts leave eleven gaps of 2.4 m, hence the 11.0 in the rails' end below; the
            // last post is at z3 - 27.2, still on the 28 m shoulder. Posts span y -0.5 to 1, their
            // feet on the shoulder's top.
            for (int k = 0; k < 12; ++k) {
                const float z = z3 - 0.8f - 2.4f * static_cast<float>(k);
                p.box({x, 0.25f, z}, {0.16f, 1.5f, 0.16f}, WOOD);
            }
            const float z0 = z3 - 0.8f, z1 = z3 - 0.8f - 2.4f * 11.0f;
            for (float y : {1.0f, 0.6f}) p.segment({x, y, z0}, {x, y, z1}, 0.05f, WOOD);
            p.box({side * 8.0f, 0.0f, z3 - 6.0f - 4.0f * static_cast<float>(h)}, {1.0f, 1.0f, 1.0f}, CRATE);
        }
    }
}

void LevelDesert::_fortress(Props& p, float z) const {
    const glm::vec4 s = darkened(C_STONE, 0.05f);
    for (float side : SIDES_BOTH) {
        const glm::vec3 base{side * 10.0f, BASE, z};
        p.box(base + glm::vec3(0.0f, 17.0f, 0.0f), {5.0f, 34.0f, 5.0f}, s);
        for (int i = 0; i < 4; ++i) {
            const float a = PI * 0.5f * static_cast<float>(i);
            p.box(base + glm::vec3(2.2f * std::sin(a), 34.5f, 2.2f * std::cos(a)), {1.0f, 1.0f, 1.0f}, s);
        }
        p.cyl(base + glm::vec3(0.0f, 34.0f, 0.0f), 0.1f, 0.1f, 4.0f, WOOD, 6);
        p.box(base + glm::vec3(side * 0.7f, 37.3f, 0.0f), {1.4f, 0.8f, 0.05f}, BANNER);
    }
    // The wall between the towers, its gate below the finish platform's level.
    p.box({0.0f, BASE + 12.0f, z}, {15.0f, 24.0f, 3.0f}, darkened(s, 0.06f));
    for (int i = 0; i < 7; ++i) {
        p.box({-6.0f + 2.0f * static_cast<float>(i), BASE + 24.5f, z}, {1.0f, 1.0f, 3.0f}, darkened(s, 0.06f));
    }
    // Its back touches the wall's front at z + 1.5, so the door stands 0.1 m out and stays
    // visible. The cylinder, centred on the door's upper edge at BASE + 11.5, rounds it into an
    // arch.
    p.box({0.0f, BASE + 8.0f, z + 1.55f}, {4.0f, 7.0f, 0.1f}, DOOR);
    p.cyl({0.0f, BASE + 11.5f, z + 1.55f}, 2.0f, 2.0f, 0.1f, DOOR, 12, {PI * 0.5f, 0.0f, 0.0f});
}

void LevelDesert::_tumbleweeds() {
    for (int k = 0; k < 6; ++k) {
        const glm::vec3 at{-9.0f + 9.0f * static_cast<float>(k % 3), 1.0f, -20.0f - 30.0f * static_cast<float>(k)};
        Anim* a = anim(at, {1.5f, 0.3f, 0.8f}, 0.3f, 3.0f);
        Props w = props();
        // Drawn round the origin and committed to the Anim, not to the level, so that the weed
        // moves with it.
        w.sphere(glm::vec3(0.0f), 0.6f, WEED, 8, 5);
        w.commit(*a);
    }
}
