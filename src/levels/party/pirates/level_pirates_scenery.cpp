// The scenery of the pirate ship: the plank deck and its trim, the hull with its bow cabin,
// cannons and gold stripe, the masts and sails, foam and streaks on the sea, a treasure island,
// the enemy ship and a flock of gulls. Nothing here collides; every random draw is made even
// when the decor is switched off.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/party/pirates/level_pirates.h"

namespace {

using dressing::rnd;
using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;
using prop_kit::TAU;

constexpr std::array<glm::vec4, 4> WOODS = {{
    {0.72f, 0.5f, 0.3f, 1.0f},
    {0.66f, 0.44f, 0.26f, 1.0f},
    {0.78f, 0.56f, 0.34f, 1.0f},
    {0.62f, 0.4f, 0.22f, 1.0f},
}};
constexpr std::array<float, 3> PLANK_W = {0.6f, 0.72f, 0.84f};
constexpr std::array<float, 4> PLANK_L = {3.0f, 3.8f, 4.6f, 5.4f};
constexpr glm::vec4 NAIL{0.15f, 0.12f, 0.1f, 1.0f};
constexpr glm::vec4 TRIM{0.45f, 0.28f, 0.15f, 1.0f};
constexpr glm::vec4 HULL{0.26f, 0.16f, 0.1f, 1.0f};
constexpr glm::vec4 GOLD{0.95f, 0.75f, 0.25f, 1.0f};
constexpr glm::vec4 IRON{0.12f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 WINDOW{1.0f, 0.8f, 0.35f, 1.0f};
constexpr glm::vec4 MAST{0.5f, 0.33f, 0.19f, 1.0f};
constexpr glm::vec4 SAIL{0.96f, 0.92f, 0.8f, 1.0f};
constexpr glm::vec4 BAND{0.8f, 0.15f, 0.15f, 1.0f};
constexpr glm::vec4 BLACK{0.06f, 0.06f, 0.07f, 1.0f};
constexpr glm::vec4 FOAM{0.92f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 SAND{0.95f, 0.86f, 0.6f, 1.0f};
constexpr glm::vec4 RED{0.85f, 0.12f, 0.1f, 1.0f};
constexpr glm::vec4 DARK_SAIL{0.25f, 0.22f, 0.24f, 1.0f};
constexpr glm::vec4 ENEMY_HULL{0.2f, 0.14f, 0.12f, 1.0f};
constexpr glm::vec4 BEAK{1.0f, 0.6f, 0.15f, 1.0f};

constexpr float SEA_TOP = -6.0f;
constexpr float MAST_H = 20.5f;
constexpr int FOAM_RING = 40;
constexpr int STREAKS = 50;
constexpr int GULLS = 3;

}  // namespace

void LevelPirates::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _planks(p);
        _hull(p, glow);
        _rigging(p);
        _sea_decor(p, glow);
    });
    _enemy_ship();
    _gulls();
}

void LevelPirates::_planks(Props& p) const {
    // Columns across x, each cut into planks along z; the cycles are offset per column, so the
    // joints are staggered.
    int col = 0;
    for (float x0 = -HALF_W; x0 < HALF_W - 0.01f; ++col) {
        const float w = std::min(PLANK_W[static_cast<size_t>(col) % PLANK_W.size()], HALF_W - x0);
        const float cx = x0 + w * 0.5f;
        int row = col;
        for (float z0 = -HALF_L; z0 < HALF_L - 0.01f; ++row) {
            const float len = std::min(PLANK_L[static_cast<size_t>(row) % PLANK_L.size()], HALF_L - z0);
            const float cz = z0 + len * 0.5f;
            const glm::vec4 c = WOODS[static_cast<size_t>(col * 3 + row) % WOODS.size()];
            p.box({cx, -0.02f, cz}, {w - 0.035f, 0.06f, len - 0.035f}, c);
            p.box({cx, 0.014f, z0 + std::min(0.3f, len * 0.5f)}, {0.07f, 0.012f, 0.07f}, NAIL);
            z0 += len;
        }
        x0 += w;
    }
    // Flush trim along both long edges; no railing.
    for (float side : {-1.0f, 1.0f}) {
        p.box({side * (HALF_W - 0.07f), -0.02f, 0.0f}, {0.14f, 0.07f, 2.0f * HALF_L}, TRIM);
    }
}

void LevelPirates::_hull(Props& p, Props& glow) const {
    // Layers narrowing down to the water, the top one flush with the deck's edges.
    struct Layer {
        float w, h, l;
    };
    constexpr std::array<Layer, 5> LAYERS = {{{10.0f, 1.1f, 22.0f},
                                             {9.4f, 1.6f, 21.2f},
                                             {8.2f, 1.6f, 19.6f},
                                             {6.6f, 1.6f, 17.6f},
                                             {5.0f, 1.0f, 15.0f}}};
    float top = -0.05f;
    for (size_t i = 0; i < LAYERS.size(); ++i) {
        const Layer& l = LAYERS[i];
        p.box({0.0f, top - l.h * 0.5f, 0.0f}, {l.w, l.h, l.l}, i % 2 == 0 ? HULL : darkened(HULL, 0.1f));
        top -= l.h;
    }
    for (float side : {-1.0f, 1.0f}) {
        p.box({side * (HALF_W + 0.02f), -0.35f, 0.0f}, {0.06f, 0.14f, 2.0f * HALF_L}, GOLD);
        for (float z : {-7.5f, -2.5f, 2.5f, 7.5f}) {
            p.box({side * (HALF_W + 0.01f), -0.85f, z}, {0.05f, 0.5f, 0.6f}, BLACK);
            p.cyl({side * HALF_W, -0.85f, z}, 0.2f, 0.16f, 0.8f, IRON, 8, {0.0f, 0.0f, -side * PI * 0.5f});
        }
    }
    // The bow beyond the deck, a step lower, with its raised cabin and slanting spar.
    const float bow = -HALF_L;
    p.box({0.0f, -1.1f, bow - 1.4f}, {8.4f, 1.6f, 2.8f}, HULL);
    p.box({0.0f, -2.7f, bow - 1.2f}, {6.4f, 1.6f, 2.4f}, darkened(HULL, 0.1f));
    p.box({0.0f, -1.2f, bow - 3.4f}, {4.6f, 1.4f, 1.2f}, HULL);
    p.box({0.0f, 0.8f, bow - 1.9f}, {6.6f, 2.2f, 2.2f}, lightened(HULL, 0.15f));
    p.box({0.0f, 2.0f, bow - 1.9f}, {7.2f, 0.25f, 2.6f}, darkened(HULL, 0.2f));
    p.box({0.0f, 2.2f, bow - 1.9f}, {7.0f, 0.15f, 0.2f}, GOLD);
    for (float x : {-2.2f, 0.0f, 2.2f}) glow.box({x, 1.0f, bow - 0.78f}, {0.8f, 0.6f, 0.04f}, WINDOW);
    p.segment({0.0f, 0.4f, bow - 3.8f}, {0.0f, 3.4f, bow - 9.5f}, 0.18f, MAST);
}

void LevelPirates::_rigging(Props& p) const {
    for (float z : {-5.0f, 5.0f}) {
        p.cyl({0.0f, 0.0f, z}, 0.24f, 0.14f, MAST_H, MAST, 10);
        // Yards and sails high above the camera.
        struct Sail {
            float yard, width, drop;
        };
        for (const Sail& s : {Sail{15.0f, 8.0f, 3.6f}, Sail{18.5f, 5.6f, 2.7f}}) {
            p.box({0.0f, s.yard, z}, {s.width, 0.22f, 0.22f}, MAST);
            p.box({0.0f, s.yard - 0.15f - s.drop * 0.5f, z - 0.18f}, {s.width - 0.6f, s.drop, 0.06f}, SAIL);
            p.box({0.0f, s.yard - 0.15f - s.drop * 0.5f, z - 0.22f}, {s.width - 0.6f, s.drop * 0.22f, 0.04f}, BAND);
        }
        // The crow's nest.
        p.cyl({0.0f, 19.2f, z}, 0.55f, 0.75f, 0.7f, darkened(MAST, 0.1f), 12);
    }
    // The black flag with a skull at the top of the mast at z = +5.
    p.box({0.95f, MAST_H - 0.6f, 5.0f}, {1.7f, 1.1f, 0.05f}, BLACK);
    p.skull({0.95f, MAST_H - 0.8f, 5.06f}, 0.45f, 0.0f);
}

void LevelPirates::_sea_decor(Props& p, Props& glow) {
    Random* rng = context().rng;
    // A foam ring round the hull.
    constexpr float A = 6.3f;
    constexpr float B = 14.0f;
    for (int i = 0; i < FOAM_RING; ++i) {
        const float th = TAU * static_cast<float>(i) / FOAM_RING;
        const float yaw = std::atan2(B * std::sin(th), A * std::cos(th));
        p.box({A * std::sin(th), SEA_TOP + 0.03f, B * std::cos(th) - 1.0f}, {2.2f, 0.05f, 0.45f}, FOAM,
              {0.0f, yaw, 0.0f});
    }
    dressing::sea_streaks(p, rng,
                          {.count = STREAKS, .near = 18.0f, .far = 45.0f, .len_min = 1.2f, .len_max = 3.2f,
                           .y = SEA_TOP + 0.03f, .width = 0.25f, .color = FOAM});
    // The treasure island 28 m to port.
    const glm::vec3 isle{-28.0f, SEA_TOP, -6.0f};
    p.cyl(isle + glm::vec3(0.0f, -0.3f, 0.0f), 6.0f, 4.6f, 0.9f, SAND, 18);
    p.cyl(isle + glm::vec3(0.0f, -0.05f, 0.0f), 6.6f, 6.3f, 0.1f, FOAM, 18);
    p.palm(isle + glm::vec3(-1.6f, 0.6f, -1.2f), rnd(rng, 4.0f, 5.5f), 0.3f, rnd(rng, 0.0f, TAU));
    p.palm(isle + glm::vec3(1.4f, 0.6f, -2.0f), rnd(rng, 3.5f, 5.0f), 0.25f, rnd(rng, 0.0f, TAU));
    p.chest(isle + glm::vec3(0.8f, 0.6f, 1.4f), 1.2f, 0.5f, &glow);
    for (float yaw : {PI * 0.25f, -PI * 0.25f}) {
        p.box(isle + glm::vec3(-1.2f, 0.62f, 1.8f), {1.6f, 0.03f, 0.35f}, RED, {0.0f, yaw, 0.0f});
    }
}

void LevelPirates::_enemy_ship() {
    auto* ship = make_child<Node3D>("enemy");
    ship->set_position({24.0f, SEA_TOP, -4.0f});
    enemy = ship;
    // The gun first, aimed at the deck; it kicks up at every shot.
    auto* gun = ship->make_child<Node3D>("gun");
    _gun_rest = 4.6f;
    gun->set_position({-3.2f, _gun_rest, 0.0f});
    Props g = props();
    g.cyl({0.0f, 0.0f, 0.0f}, 0.45f, 0.32f, 2.2f, IRON, 10, {0.0f, 0.0f, PI * 0.5f});
    g.box({0.4f, -0.35f, 0.0f}, {1.0f, 0.4f, 1.0f}, darkened(ENEMY_HULL, 0.2f));
    g.commit(*gun);
    Props p = props();
    p.box({0.0f, 1.4f, 0.0f}, {7.0f, 3.0f, 18.0f}, ENEMY_HULL);
    p.box({0.0f, -0.4f, 0.0f}, {5.4f, 1.2f, 15.0f}, darkened(ENEMY_HULL, 0.15f));
    p.box({0.0f, 3.0f, 0.0f}, {7.2f, 0.2f, 18.2f}, darkened(ENEMY_HULL, 0.3f));
    p.box({-3.56f, 2.2f, 0.0f}, {0.06f, 0.14f, 18.0f}, RED);
    for (float z : {-4.5f, 4.5f}) {
        p.cyl({0.0f, 2.9f, z}, 0.28f, 0.18f, 15.0f, darkened(MAST, 0.3f), 8);
        p.box({0.0f, 13.0f, z}, {0.2f, 0.2f, 0.2f}, darkened(MAST, 0.3f));
        p.box({0.0f, 12.5f, z}, {6.5f, 0.2f, 0.2f}, darkened(MAST, 0.3f));
        p.box({0.0f, 9.8f, z + 0.2f}, {5.8f, 5.0f, 0.05f}, DARK_SAIL);
    }
    p.box({0.0f, 17.4f, -4.5f}, {0.04f, 0.8f, 1.3f}, BLACK);
    p.commit(*ship);
}

void LevelPirates::_gulls() {
    Random* rng = context().rng;
    Anim* flock = anim({0.0f, 13.0f, 0.0f}, {0.0f, 0.35f, 0.0f});
    Props p = props();
    for (int i = 0; i < GULLS; ++i) {
        const float b = TAU * static_cast<float>(i) / GULLS + rnd(rng, -0.4f, 0.4f);
        const float r = 16.0f + rnd(rng, -1.5f, 1.5f);
        const glm::vec3 at = dressing::at_bearing(b, r, rnd(rng, -0.8f, 0.8f));
        // Flying along the circle, the way the flock turns.
        const float yaw = b + PI * 0.5f;
        dressing::gull(p, at, yaw);
        p.box(at + prop_kit::turned({0.0f, 0.0f, 0.55f}, yaw), {0.1f, 0.08f, 0.2f}, BEAK, {0.0f, yaw, 0.0f});
    }
    p.commit(*flock);
}
