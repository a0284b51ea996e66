// The sky round the islands: clouds below and beside the course, the islands' looks, plank decks
// and ropes on the bridges, waterfalls into the sea, palms and flowers, a rainbow behind the finish
// and circling birds. Nothing here collides; every draw is made on every peer, decor or not.
#include <array>
#include <cmath>

#include "engine/core/node3d.h"
#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/islands/level_islands.h"

namespace {

using prop_kit::PI;
using prop_kit::rgb;

constexpr int CLOUDS = 23;
constexpr int PLANKS = 22;
constexpr float PLANK_STEP = 0.7f;
constexpr float ROPE_X = 1.6f;
constexpr float ROPE_UP = 0.9f;
constexpr float SEA_TOP = -22.0f;
constexpr int FLOWERS_PER_ISLE = 12;
constexpr int ARC_PARTS = 36;
constexpr float ARC_BAND = 0.9f;
constexpr float ARC_ALPHA = 0.5f;
constexpr float FALL_ALPHA = 0.55f;
constexpr glm::vec4 WATER{0.55f, 0.8f, 1.0f, 1.0f};
constexpr glm::vec4 FOAM{0.96f, 0.98f, 1.0f, 1.0f};
constexpr glm::vec4 ROPE{0.8f, 0.68f, 0.45f, 1.0f};
constexpr glm::vec4 ROPE_POST{0.45f, 0.31f, 0.18f, 1.0f};
constexpr glm::vec4 BIRD{0.2f, 0.2f, 0.26f, 1.0f};
constexpr glm::vec4 BEAK{1.0f, 0.7f, 0.2f, 1.0f};
constexpr std::array<glm::vec4, 5> PETALS = {{
    {1.0f, 0.45f, 0.6f, 1.0f},
    {1.0f, 0.9f, 0.3f, 1.0f},
    {0.95f, 0.95f, 1.0f, 1.0f},
    {0.7f, 0.5f, 1.0f, 1.0f},
    {1.0f, 0.6f, 0.25f, 1.0f},
}};
constexpr std::array<glm::vec4, 6> RAINBOW = {{
    {1.0f, 0.25f, 0.25f, 1.0f},
    {1.0f, 0.6f, 0.2f, 1.0f},
    {1.0f, 0.95f, 0.3f, 1.0f},
    {0.35f, 0.9f, 0.4f, 1.0f},
    {0.3f, 0.55f, 1.0f, 1.0f},
    {0.65f, 0.4f, 0.95f, 1.0f},
}};
// The bridge's rope posts, relative to the lap, kept clear of the bars' sweep; the last ones
// stand on the island the bridge runs onto.
constexpr std::array<std::array<float, 5>, 2> ROPE_POSTS = {{
    {-84.8f, -86.9f, -88.9f, -95.1f, -100.5f},
    {-84.8f, -86.4f, -88.0f, -100.6f, -101.6f},
}};
// Waterfalls: the island's index in `isles` and the side of its rim they pour from.
struct Fall {
    size_t isle;
    float side;
};
constexpr std::array<Fall, 4> FALLS = {{{0, -1.0f}, {2, 1.0f}, {6, -1.0f}, {8, 1.0f}}};

float draw(Random* rng, double a, double b) {
    return rng ? static_cast<float>(rng->randf_range(a, b)) : static_cast<float>((a + b) * 0.5);
}

// A builder of one translucent mesh, with the decor only.
Props see_through(bool off) { return Props(Props::Options{.single = true, .off = off}); }

void commit_see_through(Props& p, Node& parent, float alpha, bool unshaded) {
    if (MeshInstance* m = p.commit(parent, unshaded)) {
        Material& mat = m->own_material();
        mat.transparent = true;
        mat.albedo.a = alpha;
        mat.casts_shadow = false;
    }
}

}  // namespace

void LevelIslands::_clouds() {
    Random* rng = context().rng;
    Props p = props();
    for (int i = 0; i < CLOUDS; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float x = side * draw(rng, 14.0, 34.0);
        const float y = draw(rng, -14.0, 6.0);
        const float s = draw(rng, 1.8, 3.2);
        p.cloud({x, y, 8.0f - 10.0f * static_cast<float>(i)}, s);
    }
    p.commit(*this, true);
}

void LevelIslands::_story() {
    Props looks = shapes();
    for (const Isle& i : isles) _isle_draw(looks, i.centre, i.r, C_GRASS);
    // The islands are course, not scenery: out of the decor group that measurements switch off.
    auto* holder = make_child<Node3D>("isle_looks");
    looks.commit(*holder);
    for (const auto& c : holder->children()) c->remove_from_group(Props::DECOR);
    Props p = props();
    _planks(p, 0.0f, 0.0f);
    _planks(p, -LAP, LAP_RISE);
    _greenery(p);
    _falls(p);
    p.commit(*this);
    _rainbow();
    _birds();
}

void LevelIslands::_planks(Props& p, float o, float y) {
    Random* rng = context().rng;
    const float top = y + 3.0f;
    for (int k = 0; k < PLANKS; ++k) {
        const float dx = draw(rng, -0.06, 0.06);
        const float yaw = draw(rng, -0.05, 0.05);
        const float z = o - 84.85f - PLANK_STEP * static_cast<float>(k);
        p.box({dx, top + 0.03f, z}, {3.15f, 0.06f, 0.6f}, C_PLANK[static_cast<size_t>(k) % C_PLANK.size()],
              {0.0f, yaw, 0.0f});
    }
    const auto& posts = ROPE_POSTS[o < 0.0f ? 1 : 0];
    for (float side : SIDES_BOTH) {
        const float x = side * ROPE_X;
        for (float z : posts) p.cyl({x, top, o + z}, 0.08f, 0.07f, ROPE_UP + 0.15f, ROPE_POST, 6);
        // A taut rope: a sagging one would dip into the bars' sweep.
        for (size_t i = 0; i + 1 < posts.size(); ++i) {
            p.segment({x, top + ROPE_UP, o + posts[i]}, {x, top + ROPE_UP, o + posts[i + 1]}, 0.035f, ROPE);
        }
    }
}

void LevelIslands::_greenery(Props& p) {
    Random* rng = context().rng;
    // Palms on the start island, both upper islands and the finish island, clear of the way.
    const glm::vec3 palms[] = {{-6.2f, 0.0f, -4.0f}, {6.0f, 0.0f, 0.5f},     {4.4f, 3.0f, -59.0f},
                               {-4.4f, 6.0f, -151.0f}, {8.5f, 6.0f, -199.0f}, {-9.0f, 6.0f, -204.0f},
                               {7.5f, 6.0f, -213.0f}};
    for (const glm::vec3& at : palms) {
        const float h = draw(rng, 4.0, 5.5);
        const float yaw = draw(rng, 0.0, 2.0 * PI);
        p.palm(at, h, 0.25f, yaw);
    }
    // Flowers round the start island and the finish island.
    if (isles.empty()) return;
    for (const Isle& isle : {isles.front(), isles.back()}) {
        for (int i = 0; i < FLOWERS_PER_ISLE; ++i) {
            const float a = draw(rng, 0.0, 2.0 * PI);
            const float d = draw(rng, 0.55, 0.9) * isle.r;
            const glm::vec3 at = isle.centre + glm::vec3(std::sin(a) * d, 0.0f, std::cos(a) * d);
            p.cyl(at, 0.025f, 0.025f, 0.3f, rgb(0.3f, 0.6f, 0.25f), 4);
            p.sphere(at + glm::vec3(0.0f, 0.33f, 0.0f), 0.11f, PETALS[static_cast<size_t>(i) % PETALS.size()], 6, 3);
        }
    }
}

void LevelIslands::_falls(Props& p) {
    Props water = see_through(context().decor_off);
    for (const Fall& f : FALLS) {
        if (f.isle >= isles.size()) continue;
        const Isle& isle = isles[f.isle];
        const float x = isle.centre.x + f.side * (isle.r + 0.1f);
        const float top = isle.centre.y - 0.3f;
        water.box({x, (top + SEA_TOP) * 0.5f, isle.centre.z}, {0.25f, top - SEA_TOP, 2.2f}, WATER);
        // Foam where it leaves the rim and where it meets the sea.
        p.sphere({x, top, isle.centre.z}, 1.1f, FOAM, 8, 4, {0.5f, 0.35f, 1.2f});
        p.sphere({x, SEA_TOP + 0.2f, isle.centre.z}, 2.0f, FOAM, 10, 4, {1.3f, 0.3f, 1.6f});
    }
    commit_see_through(water, *this, FALL_ALPHA, true);
}

void LevelIslands::_rainbow() {
    Props arcs = see_through(context().decor_off);
    const glm::vec3 centre{0.0f, 4.0f, -232.0f};
    const float step = PI / static_cast<float>(ARC_PARTS);
    for (size_t k = 0; k < RAINBOW.size(); ++k) {
        const float r = 20.0f - ARC_BAND * static_cast<float>(k);
        // Pieces that just meet: overlapping ones would show darker joints through each other.
        const float chord = 2.0f * r * std::sin(0.5f * step);
        for (int i = 0; i < ARC_PARTS; ++i) {
            const float a = step * (static_cast<float>(i) + 0.5f);
            arcs.box(centre + glm::vec3(std::cos(a) * r, std::sin(a) * r, 0.0f), {ARC_BAND, chord, 0.3f}, RAINBOW[k],
                     {0.0f, 0.0f, a});
        }
    }
    commit_see_through(arcs, *this, ARC_ALPHA, true);
}

void LevelIslands::_birds() {
    constexpr float speeds[] = {0.35f, -0.28f, 0.42f, -0.32f};
    for (int f = 0; f < 4; ++f) {
        const float ff = static_cast<float>(f);
        Anim* a = anim({f % 2 == 0 ? 6.0f : -6.0f, 14.0f + 2.0f * ff, -30.0f - 52.0f * ff}, {0.0f, speeds[f], 0.0f},
                       0.6f, 0.8f);
        Props birds = props();
        for (int b = 0; b < 3; ++b) {
            const float t = 2.0f * PI * static_cast<float>(b) / 3.0f;
            const float r = 11.0f + 1.5f * static_cast<float>(b);
            const glm::vec3 at{r * std::cos(t), 0.6f * static_cast<float>(b), r * std::sin(t)};
            // Flying round the holder: the body along the circle's tangent.
            const glm::vec3 turn{0.0f, -t, 0.0f};
            birds.sphere(at, 0.35f, BIRD, 8, 4, {0.7f, 0.6f, 1.4f}, turn);
            birds.box(at, {2.2f, 0.06f, 0.5f}, BIRD, turn);
            birds.sphere(at + glm::vec3(-std::sin(t), 0.1f, std::cos(t)) * 0.5f, 0.12f, BEAK, 6, 3);
        }
        birds.commit(*a);
    }
}
