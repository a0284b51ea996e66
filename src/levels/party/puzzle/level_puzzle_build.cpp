// The plaza of the picture puzzle: the floor and its low walls, the two boards of floor tiles,
// the picture panel behind the back wall, the spawn points, and the scenery round it all (team
// plates and flags, a fountain, lamp posts, the world's pieces and ground). Every random draw is
// made even when the decor is switched off.
#include <algorithm>
#include <cmath>

#include "engine/render/mesh_instance.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/puzzle/level_puzzle.h"
#include "round/level/level_world.h"

namespace {

using prop_kit::darkened;

constexpr float PLAZA_X = 34.0f;
constexpr float PLAZA_Z = 22.0f;
constexpr float WALL_H = 0.9f;
constexpr float WALL_T = 0.6f;
// Equals TILE less GAP (2.6 - 0.25), so neighbouring slabs stand 0.25 apart. Change it together
// with those two.
constexpr float SLAB = 2.35f;
constexpr float SLAB_H = 0.12f;
// A slab is centred at 0.01 and ends at 0.07, which keeps it above the dark team plate, whose top
// lies at 0.04.
constexpr float SLAB_TOP = 0.07f;
constexpr glm::vec3 PANEL_AT{0.0f, 0.0f, -12.5f};
constexpr float PANEL_SIZE = 7.4f;
constexpr float PANEL_Y = 3.5f;
constexpr float SQUARE = 1.43f;
constexpr float SQUARE_PITCH = 1.55f;
constexpr glm::vec4 PLATE_DARK{0.18f, 0.18f, 0.22f, 1.0f};
constexpr glm::vec4 STONE{0.82f, 0.8f, 0.76f, 1.0f};

}  // namespace

// The order matters. _world seeds rng and sets N, BOARD_X and the colours; _plaza draws the
// picture with that N; _tiles and _panel need both. Scenery comes last and shares rng, so its
// draws cannot change the picture.
void LevelPuzzle::build() {
    _world();
    _plaza();
    _tiles();
    _panel();
    _spawns();
    _scenery();
}

void LevelPuzzle::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    LevelWorld::apply(*this, ID, v);
    const ThemeColors& t = Themes::pick(v);
    _floor = t.floor;
    _wall = t.floor2;
    _water = t.water;
    N = size_of_world(Themes::world(v));
    // Half the board's width plus 2.3, so the inner edge stays 2.3 from the middle line at any
    // size: 3.9 + 2.3 = 6.2 for N = 3, and 6.5 + 2.3 = 8.8 for N = 5.
    BOARD_X = static_cast<float>(N) * TILE * 0.5f + 2.3f;
}

void LevelPuzzle::_plaza() {
    box({0.0f, 0.0f}, 0.0f, {PLAZA_X, 1.0f, PLAZA_Z}, _floor);
    // Half a wall thickness beyond the floor's edge, so the inner faces meet the floor at 17 and
    // 11. The 1.2 added to the long walls below carries them to 17.6, the outer face of the side
    // walls, and closes the corners.
    const float wx = PLAZA_X * 0.5f + 0.3f;
    const float wz = PLAZA_Z * 0.5f + 0.3f;
    for (const float s : {-1.0f, 1.0f}) {
        box({s * wx, 0.0f}, WALL_H, {WALL_T, WALL_H, PLAZA_Z + WALL_T}, _wall);
        box({0.0f, s * wz}, WALL_H, {PLAZA_X + 1.2f, WALL_H, WALL_T}, _wall);
    }
    // The picture: the boards start red, so a mostly red picture is thinned out.
    Draws d{[this] { return rng.next_u32(); }, [this] { return rng.randf(); }};
    target = draw_picture(d, N);
}

void LevelPuzzle::_tiles() {
    const auto n2 = static_cast<size_t>(N * N);
    for (size_t t = 0; t < 2; ++t) {
        // Colour 0 is red, the starting colour. The boards must be filled before _draw_board,
        // which takes its tile count from them.
        boards[t].assign(n2, 0);
        _tile_shown[t].clear();
        _board_node[t] = make_child<Node3D>(t == 0 ? "board_red" : "board_blue");
        _draw_board(t);
    }
}

// Builds the whole board as one new mesh under a holder that stays, and marks the old mesh for
// deletion. If the holder is gone, _tile_shown is left as it was.
void LevelPuzzle::_draw_board(size_t t) {
    Node3D* holder = _board_node[t].get();
    if (!holder) return;
    if (Node3D* old = _board_mesh[t].get()) old->queue_free();
    // Not decor: the boards show without scenery too.
    Props p(Props::Options{.single = true});
    for (size_t i = 0; i < boards[t].size(); ++i) {
        const glm::vec3 at = tile_pos(static_cast<int>(t), static_cast<int>(i));
        // COLORS has three entries, so a value outside 0 to 2 is drawn as the nearest end.
        // _tile_shown still keeps the raw value.
        const int c = std::clamp(boards[t][i], 0, 2);
        p.box({at.x, SLAB_TOP - SLAB_H * 0.5f, at.z}, {SLAB, SLAB_H, SLAB}, COLORS[static_cast<size_t>(c)]);
    }
    _board_mesh[t] = NodeRef<Node3D>(p.commit(*holder));
    _tile_shown[t] = boards[t];
}

void LevelPuzzle::_panel() {
    // Level geometry, not decor: the picture shows without scenery too.
    const MaterialPtr wood = material_for(C_WOOD);
    const MaterialPtr legs = material_for(darkened(C_WOOD, 0.3f));
    deco(PANEL_AT + glm::vec3(0.0f, PANEL_Y, 0.0f), {PANEL_SIZE, PANEL_SIZE, 0.4f}, wood);
    for (const float s : {-1.0f, 1.0f}) {
        deco(PANEL_AT + glm::vec3(s * 2.8f, 0.0f, -0.1f), {0.35f, 1.6f, 0.35f}, legs);
    }
    // Centres the grid on the panel: for N = 3 half is 1, so the columns lie at -1.55, 0 and 1.55.
    // Row 0 is the top one, because y falls as the row grows.
    const float half = static_cast<float>(N - 1) * 0.5f;
    Props squares(Props::Options{.single = true});
    for (int i = 0; i < N * N; ++i) {
        const float col = static_cast<float>(i % N);
        const float row = static_cast<float>(i / N);
        const glm::vec3 at = PANEL_AT + glm::vec3((col - half) * SQUARE_PITCH, PANEL_Y - (row - half) * SQUARE_PITCH, 0.25f);
        // The picture is used as an index without a clamp, so its entries must stay within 0 to 2.
        squares.box(at, {SQUARE, SQUARE, 0.06f}, COLORS[static_cast<size_t>(target[static_cast<size_t>(i)])]);
    }
    (void)squares.commit(*this, true);
}

void LevelPuzzle::_spawns() {
    for (int i = 0; i < 8; ++i) {
        // Four rows of two, 3 apart, from z = -4.5 to 4.5. Even indices stand on the red board's
        // side. At 1.4 from the middle line they lie short of the boards, which begin at 2.3.
        spawn_points.push_back({i % 2 == 0 ? -1.4f : 1.4f, 0.5f, -4.5f + static_cast<float>(i / 2) * 3.0f});
    }
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 1.0f, 0.0f});
}

void LevelPuzzle::_scenery() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _board_decor(p);
        _fountain(p);
        for (const float x : {-16.4f, 16.4f}) {
            for (const float z : {-9.0f, 0.0f, 9.0f}) p.lamp_post({x, 0.0f, z}, 3.4f, &glow);
        }
        Themes::scatter(p, glow, v, 18.0f, 12.0f, rng, 26, 1.5f, 9.0f);
        Themes::ground(p, v, 17.6f, 11.6f);
    });
}

// Two stacked plates under each board leave a team-coloured rim 0.3 wide round the dark one. For N
// = 3 they measure 8.7 and 8.1. Their tops differ in height, so the faces do not flicker against
// each other.
void LevelPuzzle::_board_decor(Props& p) const {
    const float w = static_cast<float>(N) * TILE;
    for (int t = RED; t <= BLUE; ++t) {
        const float x = t == RED ? -BOARD_X : BOARD_X;
        const glm::vec4 c = TEAM_COL[static_cast<size_t>(t)];
        p.box({x, 0.01f, 0.0f}, {w + 0.9f, 0.02f, w + 0.9f}, c);
        p.box({x, 0.03f, 0.0f}, {w + 0.3f, 0.02f, w + 0.3f}, PLATE_DARK);
        for (const float s : {-1.0f, 1.0f}) p.flag({x + s * (w * 0.5f + 0.3f), 0.0f, -w * 0.5f - 0.3f}, 3.5f, c);
    }
}

void LevelPuzzle::_fountain(Props& p) const {
    const glm::vec3 at{0.0f, 0.0f, 8.5f};
    p.cyl(at, 1.9f, 1.9f, 0.6f, STONE, 16);
    p.cyl(at + glm::vec3(0.0f, 0.6f, 0.0f), 1.6f, 1.6f, 0.04f, _water, 16);
    p.cyl(at, 0.3f, 0.25f, 1.5f, STONE, 10);
    p.cyl(at + glm::vec3(0.0f, 1.5f, 0.0f), 0.8f, 0.6f, 0.2f, STONE, 12);
    p.sphere(at + glm::vec3(0.0f, 1.9f, 0.0f), 0.3f, _water, 10, 6);
}
