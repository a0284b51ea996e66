// The town in the clouds round the decks: warm clouds below, plank decks with brass edges, hand
// rails and lamps, copper pipes at the vents, chimney towers with gears and smoke, hot-air
// balloons and an airship bobbing in the sky, a windmill by the finish and banners along the laps.
// Nothing here collides; every draw is made on every peer, decor or not.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/steam/level_steam.h"

namespace {

using prop_kit::PI;
using prop_kit::rgb;

// Each cloud takes three draws before the vents take theirs, so a different count changes the vent
// timings as well as the sky.
constexpr int CLOUDS = 27;
constexpr float PLANK_STEP = 0.9f;
constexpr float BALUSTER_STEP = 1.5f;
constexpr int CHIMNEYS = 9;
constexpr glm::vec4 SMOKE{0.62f, 0.62f, 0.66f, 1.0f};
constexpr glm::vec4 BRICK{0.55f, 0.3f, 0.24f, 1.0f};
constexpr glm::vec4 SAIL{0.92f, 0.88f, 0.78f, 1.0f};
constexpr glm::vec4 STONE{0.62f, 0.58f, 0.52f, 1.0f};

// Hot-air balloons: where they float and their stripes.
struct Balloon {
    glm::vec3 at;
    float s;
};
constexpr std::array<Balloon, 7> BALLOONS = {{
    {{-20.0f, 4.0f, -20.0f}, 1.6f},
    {{22.0f, 7.0f, -45.0f}, 1.9f},
    {{-24.0f, 9.0f, -80.0f}, 2.1f},
    {{19.0f, 3.0f, -105.0f}, 1.5f},
    {{-18.0f, 6.0f, -135.0f}, 1.7f},
    {{25.0f, 10.0f, -160.0f}, 2.2f},
    {{-22.0f, 5.0f, -205.0f}, 1.8f},
}};

// Makes one draw, or none without a generator, when it returns the middle of the range: (2.0, 3.6)
// gives 2.8. Building therefore works with a null rng, only without variation.
float draw(Random* rng, double a, double b) {
    return rng ? static_cast<float>(rng->randf_range(a, b)) : static_cast<float>((a + b) * 0.5);
}

}  // namespace

void LevelSteam::_clouds() {
    Random* rng = context().rng;
    Props p = props();
    for (int i = 0; i < CLOUDS; ++i) {
        const float x = draw(rng, -30.0, 30.0);
        const float y = draw(rng, -14.0, -9.0);
        const float s = draw(rng, 2.0, 3.6);
        // The z is stepped, not drawn: 27 clouds 8 apart run from 10 to -198, which covers the
        // course evenly up to the finish.
        p.cloud({x, y, 10.0f - 8.0f * static_cast<float>(i)}, s, C_CLOUD);
    }
    p.commit(*this, true);
}

// Call it after the decks and vents are laid, because _steam_style() loops over both lists and
// would find them empty. The balloons, the airship and the sails stay out of p and g, since they
// move and are committed to their own Anim nodes.
void LevelSteam::_story() {
    Props p = props();
    Props g = props();
    _steam_style(p, g);
    _chimneys(p);
    _banners(p);
    p.commit(*this);
    g.commit(*this, true);
    _sky_ships();
    _windmill();
}

void LevelSteam::_steam_style(Props& p, Props& g) const {
    for (const Deck& d : _decks) {
        const float len = std::abs(d.z1 - d.z0);
        const float zc = (d.z0 + d.z1) * 0.5f;
        // Only whole planks are laid. A 24-long deck gets 26, covering 23.4, and the last 0.6
        // shows the bare slab.
        const int planks = static_cast<int>(len / PLANK_STEP);
        for (int k = 0; k < planks; ++k) {
            const float z = d.z0 - PLANK_STEP * (static_cast<float>(k) + 0.5f);
            // Each plank is 0.08 shorter than its step, so the darker slab shows through as a
            // groove. Half its thickness is added to top, which rests its underside on the deck.
            p.box({0.0f, d.top + 0.012f, z}, {d.width - 0.1f, 0.024f, PLANK_STEP - 0.08f},
                  PLANKS[static_cast<size_t>(k) % PLANKS.size()]);
        }
        for (float side : SIDES_BOTH) {
            p.box({side * (d.width * 0.5f - 0.06f), d.top + 0.03f, zc}, {0.12f, 0.06f, len}, C_BRASS);
            // Two lamps at the deck's start, on the rails where there are rails.
            const float lamp_x = d.rails ? side * (d.width * 0.5f + 0.15f) : side * (d.width * 0.5f - 0.25f);
            p.lamp_post({lamp_x, d.top + (d.rails ? 0.9f : 0.0f), d.z0 - 0.6f}, 2.2f, &g, C_IRON);
            // Handrail and balusters need a rail to sit on, so the propeller decks stop here with
            // brass edge and lamps only.
            if (!d.rails) continue;
            const float rx = side * (d.width * 0.5f + 0.15f);
            p.box({rx, d.top + 0.95f, zc}, {0.36f, 0.1f, len}, C_BRASS);
            const int posts = static_cast<int>(len / BALUSTER_STEP);
            // The <= places a post at both ends when the length divides evenly: 24 / 1.5 = 16
            // steps make 17 posts.
            for (int k = 0; k <= posts; ++k) {
                const float z = d.z0 - BALUSTER_STEP * static_cast<float>(k);
                // Set 0.2 out from the rail's centre with radius 0.05, the post just touches the
                // outer face of the 0.3-wide rail.
                p.cyl({rx + side * 0.2f, d.top + 0.05f, z}, 0.05f, 0.05f, 0.85f, C_BRASS, 6);
            }
        }
    }
    // Copper pipes outside the rails beside every vent row, each with a valve.
    for (float z : _vents) {
        for (float side : SIDES_BOTH) {
            // Vent rows stand only on decks 12 wide at height 0, so the pipe positions are fixed:
            // the rail's outer face is at 6 + 0.3 = 6.3, where the elbow from 6.75 ends.
            const float x = side * 6.75f;
            p.cyl({x, -2.0f, z}, 0.14f, 0.14f, 3.6f, C_COPPER, 8);
            p.segment({x, 1.6f, z}, {side * 6.3f, 1.6f, z}, 0.12f, C_COPPER);
            // A valve wheel: a rim and a hub on the pipe's outer side.
            p.cyl({x + side * 0.14f, 0.9f, z}, 0.3f, 0.3f, 0.06f, C_BRASS, 10, {0.0f, 0.0f, -side * 0.5f * PI});
            // Turning by -side a quarter turn points the axis away from the course on both sides.
            // The hub is twice as deep as the rim, so it stands out in front of it.
            p.cyl({x + side * 0.14f, 0.9f, z}, 0.08f, 0.08f, 0.12f, C_IRON, 6, {0.0f, 0.0f, -side * 0.5f * PI});
        }
    }
}

void LevelSteam::_chimneys(Props& p) {
    for (int k = 0; k < CHIMNEYS; ++k) {
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        const float x = side * (15.0f + 1.5f * static_cast<float>(k % 3));
        const float z = -8.0f - 23.0f * static_cast<float>(k);
        const float h = 14.0f + 2.0f * static_cast<float>(k % 4);
        // With every base at -10, the heights of 14 to 20 put the tower tops between 4 and 10.
        const float base = -10.0f;
        p.box({x, base + h * 0.5f, z}, {3.2f, h, 3.2f}, k % 2 == 0 ? BRICK : STONE);
        p.box({x, base + h + 0.3f, z}, {3.8f, 0.6f, 3.8f}, C_IRON);
        p.cyl({x, base + h + 0.6f, z}, 0.8f, 0.7f, 2.6f, C_IRON, 10);
        // A brass gear on the face toward the course.
        p.gear({x - side * 1.75f, base + h * 0.7f, z}, 1.1f, 10, C_BRASS, {0.0f, 0.0f, 0.5f * PI}, 0.3f);
        for (int s = 0; s < 3; ++s) {
            const float fs = static_cast<float>(s);
            // The puffs start above the stack's mouth, at base + h + 3.2, then rise, drift away
            // from the course and grow from radius 1.0 to 1.7.
            p.sphere({x + 0.4f * fs * side, base + h + 4.0f + 1.6f * fs, z - 0.5f * fs}, 1.0f + 0.35f * fs, SMOKE, 8, 5);
        }
    }
}

void LevelSteam::_banners(Props& p) const {
    for (float o : {0.0f, -LAP}) {
        for (float z : {-13.0f, -35.0f}) {
            // At x 6.15 and y 0.9 the banners stand on the centre line of the vent deck's rails, 1
            // in from each end: -13 and -35 on a deck from -12 to -36.
            banner(p, {6.15f, 0.9f, o + z}, 1.0f, C_TEAL, C_BRASS, C_IRON);
            banner(p, {-6.15f, 0.9f, o + z}, -1.0f, C_CLOTH, C_BRASS, C_IRON);
        }
    }
}

void LevelSteam::_sky_ships() {
    for (size_t i = 0; i < BALLOONS.size(); ++i) {
        const Balloon& b = BALLOONS[i];
        // One Anim per balloon, with the last value running from 0.5 to 0.92 and the turn
        // alternating in sign, so they do not move in unison.
        Anim* a = anim(b.at, {0.0f, i % 2 == 0 ? 0.15f : -0.12f, 0.0f}, 0.8f, 0.5f + 0.07f * static_cast<float>(i));
        Props ship = props();
        const std::array<glm::vec4, 2> stripes = {i % 2 == 0 ? C_CLOTH : C_TEAL, C_BRASS};
        ship.air_balloon(glm::vec3(0.0f), b.s, stripes);
        ship.commit(*a);
    }
    // The large airship on the left, its envelope along the course.
    Anim* a = anim({-30.0f, 16.0f, -95.0f}, glm::vec3(0.0f), 1.2f, 0.35f);
    Props ship = props();
    // The z scale of 3.2 stretches the radius to 12.8. The Anim has no turn, which keeps this long
    // axis parallel to the course.
    ship.sphere(glm::vec3(0.0f), 4.0f, C_HULL, 16, 8, {1.0f, 1.0f, 3.2f});
    ship.box({0.0f, -4.6f, 0.0f}, {2.4f, 1.6f, 7.0f}, C_WOOD);
    for (float side : SIDES_BOTH) {
        // The fins begin 1.3 from the axis, inside the hull, which is still about 2 in radius at z
        // = 11, so they look rooted in it.
        ship.box({side * 2.8f, 0.0f, 11.0f}, {3.0f, 0.2f, 2.4f}, C_CLOTH);
        ship.segment({side * 1.0f, -3.8f, -3.0f}, {side * 2.2f, -2.4f, -3.0f}, 0.05f, C_IRON);
        ship.segment({side * 1.0f, -3.8f, 3.0f}, {side * 2.2f, -2.4f, 3.0f}, 0.05f, C_IRON);
    }
    ship.box({0.0f, 2.8f, 11.0f}, {0.2f, 3.0f, 2.4f}, C_CLOTH);
    ship.commit(*a);
}

void LevelSteam::_windmill() {
    const glm::vec3 foot{-14.0f, -4.0f, -186.0f};
    Props p = props();
    p.box(foot + glm::vec3(0.0f, -0.3f, 0.0f), {6.0f, 0.6f, 6.0f}, deck_color());
    p.cyl(foot, 2.2f, 1.4f, 12.0f, STONE, 12);
    p.cyl(foot + glm::vec3(0.0f, 12.0f, 0.0f), 1.8f, 0.2f, 2.6f, C_WOOD2, 12);
    p.commit(*this);
    // The tower has narrowed to a radius of 1.5 at this height, so an offset of 1.9 leaves the 0.6
    // hub clear of the wall on the side facing the course. Turning about x keeps the blades in a
    // plane that never cuts the tower.
    Anim* sails = anim(foot + glm::vec3(1.9f, 10.5f, 0.0f), {0.9f, 0.0f, 0.0f});
    Props blades = props();
    blades.box(glm::vec3(0.0f), {0.6f, 0.6f, 0.6f}, C_IRON);
    for (int k = 0; k < 4; ++k) {
        const float a = 0.5f * PI * static_cast<float>(k);
        const glm::vec3 dir{0.0f, std::sin(a), std::cos(a)};
        // Moving the box 3.2 out along dir puts its 6-long arm from 0.2 to 6.2, starting inside
        // the hub. At quarter turns the arm lies along dir whichever way the angle is counted;
        // blades at other angles would need the two signs to match.
        blades.box(dir * 3.2f, {0.1f, 0.25f, 6.0f}, C_WOOD2, {a, 0.0f, 0.0f});
        // The 0.05 shift in x brings the cloth slightly in front of its wooden arm, so the two
        // surfaces do not coincide.
        blades.box(dir * 3.4f + glm::vec3(0.05f, 0.0f, 0.0f), {0.05f, 1.3f, 4.6f}, SAIL, {a, 0.0f, 0.0f});
    }
    blades.commit(*sails);
}
