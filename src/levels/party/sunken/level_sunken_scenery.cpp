// The scenery of the sunken tower: the plaza's stone rings and rim, the column's drums, the gold
// crown, the log tops of the steps and their struts, a statue, columns with seaweed, a treasure
// chest, the drowned houses with their waterfalls, foam on the water, fish and gulls. Nothing
// here collides; every random draw is made even when the decor is switched off.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "hazards/falling_tile.h"
#include "kit/anim.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/party/sunken/level_sunken.h"

namespace {

using dressing::at_bearing;
using dressing::rnd;
using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;
using prop_kit::TAU;

// House i takes entry i % 4, and a log step's painted band takes (helix + k) % 4. The band's index
// uses a literal 4, so a shorter table would be read past its end.
constexpr std::array<glm::vec4, 4> ROOFS = {{
    {0.75f, 0.3f, 0.22f, 1.0f},
    {0.25f, 0.45f, 0.7f, 1.0f},
    {0.3f, 0.6f, 0.35f, 1.0f},
    {0.85f, 0.65f, 0.25f, 1.0f},
}};
constexpr std::array<glm::vec4, 4> RINGS = {{
    {0.62f, 0.6f, 0.56f, 1.0f},
    {0.55f, 0.53f, 0.5f, 1.0f},
    {0.66f, 0.63f, 0.58f, 1.0f},
    {0.5f, 0.49f, 0.46f, 1.0f},
}};
constexpr glm::vec4 STONE{0.58f, 0.56f, 0.52f, 1.0f};
constexpr glm::vec4 STONE_B{0.48f, 0.47f, 0.45f, 1.0f};
constexpr glm::vec4 BAND{0.5f, 0.34f, 0.2f, 1.0f};
constexpr glm::vec4 LOG_TOP{0.86f, 0.7f, 0.48f, 1.0f};
constexpr glm::vec4 LOG_SIDE{0.55f, 0.38f, 0.22f, 1.0f};
constexpr glm::vec4 GOLD{0.95f, 0.75f, 0.25f, 1.0f};
constexpr glm::vec4 WINDOW{0.12f, 0.14f, 0.2f, 1.0f};
constexpr glm::vec4 WEED{0.25f, 0.6f, 0.35f, 1.0f};
constexpr glm::vec4 CHEST{0.5f, 0.3f, 0.15f, 1.0f};
constexpr glm::vec4 GLEAM{1.0f, 0.85f, 0.35f, 1.0f};
constexpr glm::vec4 FOAM{0.95f, 0.98f, 1.0f, 1.0f};
constexpr glm::vec4 FALL{0.75f, 0.9f, 1.0f, 1.0f};
constexpr std::array<glm::vec4, 3> FISH = {{
    {1.0f, 0.55f, 0.2f, 1.0f},
    {0.95f, 0.85f, 0.3f, 1.0f},
    {0.4f, 0.75f, 0.95f, 1.0f},
}};

constexpr int DRUMS = 14;
constexpr int HOUSES = 8;
constexpr int COLUMNS = 7;

}  // namespace

// _city and then _creatures draw from the same context().rng, so this order decides which numbers
// each one gets. Moving a call or adding a draw changes everything placed after it.
void LevelSunken::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _plaza_decor(p);
        _tower_decor(p, glow);
        _city(p, glow);
    });
    _creatures();
}

void LevelSunken::_plaza_decor(Props& p) const {
    // Four rings from the rim in, each a little higher, so no two tops share a plane.
    for (int i = 0; i < 4; ++i) {
        // Radii 9, 7, 5 and 3 with tops at y 0.005, 0.010, 0.015 and 0.020. Each smaller ring
        // covers the middle of the one before and leaves a 2 m band of it showing.
        const float r = 9.0f - 2.0f * static_cast<float>(i);
        p.cyl({0.0f, -1.0f, 0.0f}, r, r, 1.0f + 0.005f * static_cast<float>(i + 1), RINGS[static_cast<size_t>(i)],
              32);
    }
    for (int i = 0; i < 12; ++i) {
        // Twelve blocks stand 30 degrees apart. The 0.26 rad offset is about half a step, and b is
        // also the yaw, so each block turns with its place on the rim.
        const float b = TAU * static_cast<float>(i) / 12.0f + 0.26f;
        p.box(at_bearing(b, 8.6f, 0.2f), {1.4f, 0.4f, 0.6f}, i % 2 ? STONE : STONE_B, {0.0f, b, 0.0f});
    }
}

void LevelSunken::_tower_decor(Props& p, Props& glow) const {
    for (int i = 0; i < DRUMS; ++i) {
        // Drum i starts at y -1 + 2i, so fourteen of them reach y 27 at most. The last is cut
        // short at the crown's underside, CROWN_Y - 0.6. A drum that started above that line would
        // get a negative height, so DRUMS and CROWN_Y have to change together.
        const float y0 = -1.0f + 2.0f * static_cast<float>(i);
        const float h = std::min(2.0f, CROWN_Y - 0.6f - y0);
        // Taking 0.04 off the height leaves a thin joint between drums, and odd and even drums
        // differ in colour.
        p.cyl({0.0f, y0, 0.0f}, 1.01f, 1.01f, h - 0.04f, i % 2 ? STONE : STONE_B, 16);
        // Drums 2, 5, 8 and 11 carry a wooden band round their middle, 7 cm proud of the stone.
        if (i % 3 == 2) p.cyl({0.0f, y0 + h * 0.5f - 0.2f, 0.0f}, 1.08f, 1.08f, 0.4f, BAND, 16);
    }
    // The crown: a gold disc with a rim of crenels.
    p.cyl({0.0f, CROWN_Y - 0.6f, 0.0f}, 3.21f, 3.21f, 0.6f, GOLD, 24);
    for (int i = 0; i < 10; ++i) {
        const float b = TAU * static_cast<float>(i) / 10.0f;
        // Centred 0.2 above the crown with a height of 0.4, a crenel stands on the gold disc. Its
        // outer face, at 2.95 + 0.175, stays inside the disc's 3.21.
        p.box(at_bearing(b, 2.95f, CROWN_Y + 0.2f), {0.5f, 0.4f, 0.35f}, darkened(GOLD, 0.1f), {0.0f, b, 0.0f});
    }
    glow.sphere({0.0f, CROWN_Y + 0.5f, 0.0f}, 0.3f, GLEAM, 10, 6);
    for (const Block& b : blocks) {
        // Blocks with a tile get no log. For the others the bark ends at the block's own height,
        // the pale top disc rises 1 cm above it so the two faces don't flicker, and the painted
        // band sticks out 3 cm.
        if (b.tile) continue;
        p.cyl(b.pos - glm::vec3(0.0f, 0.5f, 0.0f), 1.6f, 1.6f, 0.5f, LOG_SIDE, 14);
        p.cyl(b.pos - glm::vec3(0.0f, 0.02f, 0.0f), 1.35f, 1.35f, 0.03f, LOG_TOP, 14);
        p.cyl(b.pos - glm::vec3(0.0f, 0.36f, 0.0f), 1.63f, 1.63f, 0.16f, ROOFS[static_cast<size_t>((b.helix + b.k) % 4)],
              14);
    }
    for (const Block& b : blocks) {
        if (b.k % 2 != 0) continue;
        // The outward direction from the column to the block. A block on the axis itself would
        // have no direction to normalise, so blocks have to stand off the centre.
        const glm::vec3 flat = glm::normalize(glm::vec3(b.pos.x, 0.0f, b.pos.z));
        const glm::vec3 under = b.pos - glm::vec3(0.0f, 0.55f, 0.0f);
        // The strut climbs from the column's face at radius 1 to a point 0.4 short of the block's
        // centre. For a block at y 5 it runs from y 3.85 to y 4.45, and its 0.1 radius carries it
        // into the log's underside at 4.5.
        p.segment(flat * 1.0f + glm::vec3(0.0f, under.y - 0.6f, 0.0f), under - flat * 0.4f, 0.1f, BAND);
    }
}

void LevelSunken::_city(Props& p, Props& glow) {
    Random* rng = context().rng;
    // The statue with its trident, on a sunken pillar.
    const glm::vec3 statue = at_bearing(2.6f, 13.0f, -4.0f);
    // The pillar stands on y -4 and is 4.6 high, so its top is at y 0.6. All the statue's other
    // offsets count from the pillar's foot, not from the water.
    p.cyl(statue, 1.2f, 1.0f, 4.6f, STONE_B, 10);
    p.capsule(statue + glm::vec3(0.0f, 5.6f, 0.0f), 0.6f, 1.2f, STONE, 10, 4);
    p.sphere(statue + glm::vec3(0.0f, 7.3f, 0.0f), 0.45f, STONE, 10, 6);
    p.cyl(statue + glm::vec3(0.8f, 4.8f, 0.0f), 0.07f, 0.07f, 4.2f, GOLD, 6);
    // The three tines span 8.9 to 9.5 above the foot, and the crossbar at 8.9 ties them to the
    // shaft, which ends at 9.0.
    for (float dx : {-0.25f, 0.0f, 0.25f}) p.box(statue + glm::vec3(0.8f + dx, 9.2f, 0.0f), {0.06f, 0.6f, 0.06f}, GOLD);
    p.box(statue + glm::vec3(0.8f, 8.9f, 0.0f), {0.6f, 0.07f, 0.07f}, GOLD);
    for (int i = 0; i < COLUMNS; ++i) {
        // Seven columns are about 0.9 rad apart. With up to 0.2 of jitter on each, neighbours keep
        // at least 0.5 rad between them.
        const float b = TAU * static_cast<float>(i) / COLUMNS + rnd(rng, -0.2, 0.2);
        const float r = rnd(rng, 20.0, 25.0);
        const float h = rnd(rng, 6.0, 10.0);
        const glm::vec3 at = at_bearing(b, r, -4.0f);
        p.column(at, h, STONE, i % 2 == 1);
        p.seaweed(at + glm::vec3(1.0f, 0.0f, 0.4f), rnd(rng, 3.0, 5.0), WEED);
    }
    // The treasure chest glows in the shallows by the plaza.
    const glm::vec3 chest = at_bearing(-1.2f, 11.5f, -1.6f);
    p.box(chest + glm::vec3(0.0f, 0.4f, 0.0f), {1.4f, 0.8f, 0.9f}, CHEST, {0.0f, 0.4f, 0.0f});
    // The gleam goes into the glow builder, not p. It rests on the chest's top at 0.8 and shares
    // its yaw of 0.4, so the two stay aligned.
    glow.box(chest + glm::vec3(0.0f, 0.95f, 0.0f), {1.2f, 0.3f, 0.75f}, GLEAM, {0.0f, 0.4f, 0.0f});
    for (int i = 0; i < HOUSES; ++i) {
        const float b = TAU * static_cast<float>(i) / HOUSES + rnd(rng, -0.15, 0.15);
        const float r = rnd(rng, 17.0, 23.0);
        const float h = rnd(rng, 14.0, 34.0);
        const float w = rnd(rng, 4.0, 6.0);
        // Half the width is added to r, so r is the distance to the near wall. With r 17 and w 6
        // the centre is at 20 and the wall at 17, which keeps wide houses from crowding the tower.
        const glm::vec3 base = at_bearing(b, r + w * 0.5f, -6.0f);
        const float yaw = b;
        // Alternating stone layers of 2 m.
        for (float y = 0.0f; y < h - 0.01f; y += 2.0f) {
            // The top layer takes what is left: a house 15 m high gets seven layers of 2 m and one
            // of 1 m.
            const float lh = std::min(2.0f, h - y);
            const bool odd = static_cast<int>(y / 2.0f) % 2 == 1;
            p.box(base + glm::vec3(0.0f, y + lh * 0.5f, 0.0f), {w + (odd ? 0.08f : 0.0f), lh, w + (odd ? 0.08f : 0.0f)},
                  odd ? STONE_B : STONE, {0.0f, yaw, 0.0f});
        }
        // Dark windows on the side that faces the tower.
        for (float y = 3.0f; y < h - 2.0f; y += 4.0f) {
            for (float s : {-1.0f, 1.0f}) {
                // The yaw equals the bearing, so local -z looks back at the tower. At 0.06 off the
                // wall the pane's front is 11 cm out, clear of the odd layers, which jut 4 cm on
                // each side.
                const glm::vec3 off = prop_kit::turned({s * w * 0.25f, y, -w * 0.5f - 0.06f}, yaw);
                p.box(base + off, {0.8f, 1.2f, 0.1f}, WINDOW, {0.0f, yaw, 0.0f});
            }
        }
        const glm::vec4 roof = ROOFS[static_cast<size_t>(i) % ROOFS.size()];
        if (i % 2 == 0) {
            p.pyramid(base + glm::vec3(0.0f, h, 0.0f), w + 0.4f, w * 0.8f, roof, yaw);
        } else {
            p.roof(base + glm::vec3(0.0f, h, 0.0f), w + 0.4f, w + 0.4f, w * 0.5f, roof, yaw);
        }
        // Only the odd houses, the ones with a ridged roof, have a waterfall. It hangs on a side
        // wall, clear of the jutting layers, and stops half a metre short of the top and the foot.
        if (i % 2 == 1) {
            const glm::vec3 side = prop_kit::turned({w * 0.5f + 0.2f, h * 0.5f, 0.0f}, yaw);
            glow.box(base + side, {0.2f, h - 1.0f, 1.4f}, FALL, {0.0f, yaw, 0.0f});
        }
    }
}

// The foam is laid about the holder's origin, so it goes wherever the holder goes. The 54 streaks
// take two draws each from the shared generator.
void LevelSunken::_foam(Node3D& holder) {
    Random* rng = context().rng;
    Props p = props();
    p.cyl({0.0f, 0.0f, 0.0f}, 1.5f, 1.5f, 0.06f, FOAM, 16);
    for (const float r : {10.0f, 16.0f, 22.0f}) {
        for (int i = 0; i < 18; ++i) {
            const float b = TAU * static_cast<float>(i) / 18.0f + rnd(rng, -0.1, 0.1);
            const float len = rnd(rng, 1.5, 3.0);
            // A yaw of b alone would lay the long side across the bearing. The extra quarter turn
            // points the streaks outward from the centre.
            p.box(at_bearing(b, r, 0.02f), {len, 0.04f, 0.25f}, FOAM, {0.0f, b + PI * 0.5f, 0.0f});
        }
    }
    p.commit(holder, true);
}

void LevelSunken::_creatures() {
    Random* rng = context().rng;
    // Fish round the tower, every other ring the other way.
    const float heights[] = {-1.0f, 1.0f, 3.0f};
    for (int ring = 0; ring < 3; ++ring) {
        const float sense = ring % 2 == 0 ? 1.0f : -1.0f;
        // The fish keep fixed places under one Anim for each ring, and the turning of that node
        // makes them swim.
        Anim* school = anim({0.0f, heights[ring], 0.0f}, {0.0f, 0.4f * sense, 0.0f});
        Props p = props();
        for (int i = 0; i < 4; ++i) {
            const float b = TAU * static_cast<float>(i) / 4.0f + rnd(rng, -0.3, 0.3);
            const float r = 12.0f + 2.0f * static_cast<float>(ring);
            // The heading is a quarter turn from the bearing, on the side given by sense, so fish
            // in the reversed ring still swim head first.
            p.fish(at_bearing(b, r, 0.0f), FISH[static_cast<size_t>(ring)], b + sense * PI * 0.5f, 0.8f);
        }
        p.commit(*school);
    }
    Anim* flock = anim({0.0f, CROWN_Y + 6.0f, 0.0f}, {0.0f, 0.35f, 0.0f});
    Props p = props();
    for (int i = 0; i < 3; ++i) {
        const float b = TAU * static_cast<float>(i) / 3.0f + rnd(rng, -0.4, 0.4);
        // Gulls circle between 6 and 8 m out. The yaw of a quarter turn fits the flock's positive
        // spin, so reversing the spin would make them fly backwards.
        const float r = 7.0f + rnd(rng, -1.0, 1.0);
        const glm::vec3 at = at_bearing(b, r, 0.0f);
        const float yaw = b + PI * 0.5f;
        dressing::gull(p, at, yaw);
    }
    p.commit(*flock);
}
