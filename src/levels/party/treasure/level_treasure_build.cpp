// The island of the treasure hunt: its size and barrels from the world's generator, the walls
// round it, the spawn points at both bases, the chests, the coin piles, and the scenery (the sea,
// the bases with their ships and flags, the barrels' hoops, the walls, islets and the world's
// pieces). Every random draw is made even when the decor is switched off.
#include <cmath>

#include "engine/core/random.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/treasure/level_treasure.h"
#include "round/level/level_world.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;

constexpr float WALL_H = 0.8f;
constexpr float WALL_T = 0.6f;
constexpr glm::vec3 SMALL_BOX{0.8f, 0.5f, 0.55f};
constexpr float BIG_SCALE = 1.35f;
constexpr glm::vec4 LOCK{0.15f, 0.13f, 0.12f, 1.0f};
constexpr glm::vec4 HOOP{0.2f, 0.18f, 0.16f, 1.0f};
constexpr float TAU = 6.2831853f;

}  // namespace

// The order matters: the world sets the sizes the other steps use, the barrels must stand before
// draw_spot tests chests against them, and the scenery reads the finished barrel list.
void LevelTreasure::build() {
    _world();
    _island();
    _barrels();
    _spawns();
    _chests();
    _scenery();
}

void LevelTreasure::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    LevelWorld::apply(*this, ID, v);
    const ThemeColors& t = Themes::pick(v);
    _sand = t.floor;
    _sand2 = t.floor2;
    _water = t.water;
    _wood = t.wood;
    // These draws follow the seeding and come before the barrels' draws from the same generator.
    // Adding or swapping one changes the island that a given seed produces.
    HX = static_cast<float>(rng.randf_range(22.0, 26.0));
    HZ = static_cast<float>(rng.randf_range(14.0, 17.0));
    // Each base is a strip 2.8 deep inside the end wall: HX 24 puts its line at 21.2.
    BASE_X = HX - 2.8f;
}

void LevelTreasure::_island() {
    box({0.0f, 0.0f}, 0.0f, {2.0f * HX, 1.0f, 2.0f * HZ}, _sand);
    // Solid and unseen: the decor draws them.
    const auto wall = [this](glm::vec2 at, glm::vec3 size) {
        Node3D* holder = box(at, WALL_H, size, _wood);
        // This relies on box() keeping its mesh as the second child; the holder itself stays
        // visible and solid.
        if (Node* mesh = holder->child(1)) static_cast<Node3D*>(mesh)->hide();
    };
    for (const float s : {-1.0f, 1.0f}) {
        // Half the thickness is 0.3, so the inner face lies exactly on HX. The extra 1.2 of length
        // carries each wall 0.6 past both corners, where it meets its neighbour.
        wall({s * (HX + 0.3f), 0.0f}, {WALL_T, WALL_H, 2.0f * HZ + 1.2f});
        wall({0.0f, s * (HZ + 0.3f)}, {2.0f * HX + 1.2f, WALL_H, WALL_T});
    }
}

void LevelTreasure::_barrels() {
    const int64_t n = rng.randi_range(4, 7);
    for (int64_t k = 0; k < n; ++k) {
        // Keeping x at 3.5 or more leaves the middle line beyond BARREL_CLEAR, which is 1.5. The
        // big chest's place and the fallback of draw_spot both depend on that.
        const auto x = static_cast<float>(rng.randf_range(3.5, BASE_X - 3.0));
        const auto z = static_cast<float>(rng.randf_range(-HZ + 2.0, HZ - 2.0));
        // The two halves of the island match.
        for (const glm::vec3 c : {glm::vec3(x, 0.0f, z), glm::vec3(-x, 0.0f, -z)}) {
            disc({c.x, c.z}, BARREL_H, BARREL_R, BARREL_H, _wood, true, 14);
            obstacles.push_back({c, BARREL_R});
        }
    }
}

void LevelTreasure::_spawns() {
    for (int i = 0; i < 8; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // Even indices start on red's side and odd ones on blue's, and the whole-number division
        // puts each pair in one row. Index 5 gives blue's side with 5 / 2 = 2, so z is 1.5.
        spawn_points.push_back({side * (BASE_X - 2.0f), 0.5f, -4.5f + static_cast<float>(i / 2) * 3.0f});
    }
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 1.0f, 0.0f});
    for (size_t t = 0; t < 2; ++t) {
        // The pile stands midway across the base strip: with HX 24 that is 22.6, between 21.2 and
        // 24. _coin_piles later hangs its coins on this node.
        pile_at[t] = {(t == 0 ? -1.0f : 1.0f) * (HX - 1.4f), 0.0f, 0.0f};
        auto* pile = make_child<Node3D>("coin_pile");
        pile->set_position(pile_at[t]);
        _piles[t] = pile;
    }
}

// The model is built upward from its node's origin, so a chest placed at height 0 stands on the
// ground. The big one swaps the body and band colours and scales the box by 1.35.
Node3D* LevelTreasure::_chest_node(bool big) {
    auto* node = make_child<Node3D>(big ? "big_chest" : "chest");
    const float s = big ? BIG_SCALE : 1.0f;
    const glm::vec4 body = big ? C_GOLD : _wood;
    const glm::vec4 band = big ? _wood : C_GOLD;
    const glm::vec3 size = SMALL_BOX * s;
    // Not decor: the chests show without scenery too.
    Props p(Props::Options{.single = true});
    p.box({0.0f, size.y * 0.5f, 0.0f}, size, body);
    // The lid is a cylinder laid along x by a quarter turn. It starts at the left side and is as
    // long as the box, with its lower half sunk in the body.
    p.cyl({-size.x * 0.5f, size.y, 0.0f}, size.z * 0.5f, size.z * 0.5f, size.x, lightened(body, 0.1f), 10,
          {0.0f, 0.0f, -TAU * 0.25f});
    for (const float bx : {-0.28f, 0.28f}) {
        // The bands are slightly deeper than the box, so they stand out at the front and back
        // instead of sharing its faces.
        p.box({bx * s, size.y * 0.5f + 0.05f * s, 0.0f}, {0.08f * s, size.y + 0.12f * s, size.z + 0.04f * s}, band);
    }
    p.box({0.0f, size.y * 0.8f, size.z * 0.5f + 0.02f}, {0.12f * s, 0.14f * s, 0.05f}, LOCK);
    (void)p.commit(*node);
    return node;
}

void LevelTreasure::_chests() {
    // The loop includes SMALL itself, giving eight small chests and the big one last. Its value of
    // 3 also marks it as big elsewhere, where the test is a value above 1.
    for (int i = 0; i <= SMALL; ++i) {
        const bool big = i == SMALL;
        Chest c;
        c.value = big ? 3 : 1;
        Node3D* node = _chest_node(big);
        // Only the small chests draw a spot, and from the shared generator rather than this
        // level's own.
        node->set_position(big ? glm::vec3(0.0f) : draw_spot());
        c.node = node;
        chests.push_back(c);
    }
}

void LevelTreasure::_scenery() {
    // The island decor draws its islet pieces from rng before the scatter goes on with the same
    // generator, so swapping the two calls would change both.
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _sea(glow);
        _bases(p, glow);
        _island_decor(p, glow);
        Themes::scatter(p, glow, v, HX + 14.0f, HZ + 12.0f, rng, 8, 0.0f, 6.0f, -1.4f);
    });
}

void LevelTreasure::_sea(Props& glow) const {
    for (int ix = 0; ix < 6; ++ix) {
        for (int iz = 0; iz < 4; ++iz) {
            const glm::vec4 c = (ix + iz) % 2 == 0 ? _water : darkened(_water, 0.08f);
            // Six by four tiles of 18 cover x from -54 to 54 and z from -36 to 36, with their tops
            // at -1.5, below the island.
            glow.box({-45.0f + 18.0f * static_cast<float>(ix), -1.6f, -27.0f + 18.0f * static_cast<float>(iz)},
                     {18.0f, 0.2f, 18.0f}, c);
        }
    }
}

void LevelTreasure::_bases(Props& p, Props& glow) const {
    for (int t = RED; t <= BLUE; ++t) {
        const float s = t == RED ? -1.0f : 1.0f;
        const glm::vec4 c = TEAM_COL[static_cast<size_t>(t)];
        const float mid = s * (BASE_X + HX) * 0.5f;
        glow.box({mid, 0.02f, 0.0f}, {HX - BASE_X - 0.2f, 0.03f, 2.0f * HZ - 0.6f}, lightened(c, 0.35f));
        for (int k = 0; k < 7; ++k) {
            // Seven dashes run from 1.5 inside one long side to 1.5 inside the other, 4.5 apart
            // when HZ is 15. They mark the line that in_base tests.
            const float z = -HZ + 1.5f + (2.0f * HZ - 3.0f) * static_cast<float>(k) / 6.0f;
            p.box({s * BASE_X, 0.05f, z}, {0.25f, 0.06f, 1.2f}, c);
        }
        p.boat({s * (HX + 6.0f), -1.4f, 0.0f}, 2.2f, _wood, 0.0f, c);
        for (const float z : {-HZ + 0.6f, HZ - 0.6f}) p.flag({s * (HX - 0.6f), 0.0f, z}, 4.0f, c, s < 0 ? 0.0f : TAU * 0.5f);
    }
}

void LevelTreasure::_island_decor(Props& p, Props& glow) {
    Random* g = context().rng;
    for (int k = 0; k < 14; ++k) {
        // These loose coins are decor round the big chest: they are not in the chest list and
        // cannot be picked up or scored.
        const float a = dressing::rnd(g, 0.0, TAU);
        const float r = dressing::rnd(g, 0.0, 2.0);
        p.cyl({std::sin(a) * r, 0.0f, std::cos(a) * r}, 0.22f, 0.22f, 0.05f, C_GOLD, 10);
    }
    p.cyl({0.0f, -0.02f, 0.0f}, 3.2f, 3.2f, 0.04f, _sand2, 24);
    for (const Barrel& b : obstacles) {
        for (const float y : {0.25f, 1.0f}) p.cyl(b.centre + glm::vec3(0.0f, y, 0.0f), b.radius + 0.06f, b.radius + 0.06f, 0.08f, HOOP, 16);
    }
    // The walls, in segments along the long sides and whole at the ends.
    const glm::vec4 wood_dark = darkened(_wood, 0.2f);
    // Twelve planks share the full length of the unseen wall. HX 24 gives 49.2 / 12 = 4.1 each,
    // drawn 0.08 shorter to leave a gap between them.
    const float seg = (2.0f * HX + 1.2f) / 12.0f;
    for (const float s : {-1.0f, 1.0f}) {
        for (int k = 0; k < 12; ++k) {
            const float x = -HX - 0.6f + seg * (static_cast<float>(k) + 0.5f);
            p.box({x, WALL_H * 0.5f, s * (HZ + 0.3f)}, {seg - 0.08f, WALL_H, WALL_T}, k % 2 == 0 ? _wood : wood_dark);
        }
        p.box({s * (HX + 0.3f), WALL_H * 0.5f, 0.0f}, {WALL_T, WALL_H, 2.0f * HZ + 1.2f}, _wood);
    }
    const dressing::Islet look{.r_bot = 3.2f, .r_top = 2.8f, .hill_r = 1.8f, .hill_h = 1.4f, .sand = _sand,
                               .grass = lightened(_sand2, 0.1f)};
    for (int k = 0; k < 10; ++k) {
        const float a = TAU * static_cast<float>(k) / 10.0f + 0.3f;
        // The islets stand on an oval outside the walls. Each is 1.5 high from a base at -1.5, so
        // its top is at height 0, where the piece is placed.
        const glm::vec3 c{std::sin(a) * (HX + 8.0f), -1.5f, std::cos(a) * (HZ + 6.0f)};
        p.cyl(c, look.r_bot, look.r_top, 1.5f, look.sand, 16);
        Themes::_piece(p, glow, v, c + glm::vec3(0.0f, 1.5f, 0.0f), rng, k);
    }
}
