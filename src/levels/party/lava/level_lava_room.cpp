// The room of the floor-is-lava level: its world, floor, walls, furniture and spawn points.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/mesh_instance.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/lava/level_lava.h"
#include "round/level/level_world.h"

namespace {

constexpr glm::vec4 BLUE{0.3f, 0.5f, 0.9f, 1.0f};
constexpr glm::vec4 WOOD{0.55f, 0.36f, 0.2f, 1.0f};
constexpr glm::vec4 PINK{0.98f, 0.6f, 0.75f, 1.0f};
constexpr glm::vec4 ORANGE{1.0f, 0.6f, 0.2f, 1.0f};
constexpr glm::vec4 BROWN{0.62f, 0.42f, 0.26f, 1.0f};
constexpr glm::vec4 RED{0.9f, 0.25f, 0.25f, 1.0f};
constexpr glm::vec4 GREEN{0.35f, 0.75f, 0.4f, 1.0f};
constexpr glm::vec4 YELLOW{1.0f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 MAGENTA{0.85f, 0.3f, 0.75f, 1.0f};
constexpr glm::vec4 LILAC{0.72f, 0.6f, 0.95f, 1.0f};
constexpr glm::vec4 WORLD0_FLOOR{0.78f, 0.6f, 0.42f, 1.0f};

constexpr float WALL_T = 0.6f;
constexpr float WALL_H = 4.0f;
constexpr float FRONT_H = 1.2f;
constexpr float EDGE = 0.6f;
constexpr float MIDDLE_FREE = 3.5f;
constexpr float APART = 1.4f;
constexpr int TRIES = 60;
constexpr int ROWS = 14;
constexpr int NUDGES = 8;
constexpr float NUDGE_PAST = 0.05f;
constexpr float SPAWN_Y = 0.5f;

}  // namespace

// Fields run x, z, width, depth, top. In world 0 a row's position here becomes its index in
// furniture, which the network uses, so reordering rows changes what an index means. The lowest
// top, 0.6, stays clear of BURN_BELOW.
std::vector<LevelLava::Row> LevelLava::table() {
    return {{-9.0f, -7.0f, 5.0f, 2.0f, 1.0f, "canapea", BLUE}, {-2.0f, -7.6f, 3.0f, 1.4f, 1.8f, "dulap", WOOD},
            {4.5f, -7.0f, 3.6f, 2.2f, 0.9f, "pat", PINK},      {10.0f, -6.5f, 2.0f, 2.0f, 1.2f, "fotoliu", ORANGE},
            {-10.0f, 0.0f, 2.0f, 2.0f, 1.1f, "fotoliu", ORANGE}, {-5.0f, -1.5f, 3.0f, 2.0f, 0.8f, "masa", BROWN},
            {0.5f, 1.0f, 1.4f, 1.4f, 0.6f, "perna", RED},      {4.0f, -1.5f, 2.4f, 1.6f, 0.85f, "masa", BROWN},
            {9.5f, 1.0f, 1.4f, 1.4f, 1.0f, "scaun", GREEN},    {-7.5f, 6.0f, 2.6f, 1.6f, 0.7f, "cutie", BLUE},
            {-2.5f, 6.5f, 1.4f, 1.4f, 1.0f, "scaun", GREEN},   {2.5f, 6.0f, 1.6f, 1.6f, 0.6f, "perna", YELLOW},
            {8.0f, 6.5f, 3.0f, 1.6f, 0.75f, "cutie", MAGENTA}, {0.0f, -4.5f, 1.2f, 1.2f, 1.3f, "taburet", LILAC}};
}

void LevelLava::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    LevelWorld::apply(*this, ID, v);
    // World 0 keeps the default size and colours and draws nothing from rng here.
    if (Themes::world(v) == 0) return;
    const ThemeColors& t = Themes::pick(v);
    // Moves the theme's floor 35 percent of the way to world 0's, so a channel of 0.2 against 0.78
    // becomes 0.403. Alpha is blended too, hence the reset below.
    C_FLOOR = t.floor + (WORLD0_FLOOR - t.floor) * 0.35f;
    C_FLOOR.a = 1.0f;
    C_RWALL = prop_kit::lightened(t.wall, 0.45f);
    // These draws come before those of _shuffle_room on the same generator, so adding or swapping
    // one changes every layout that follows.
    HX = static_cast<float>(rng.randf_range(11.0, 14.0));
    HZ = static_cast<float>(rng.randf_range(8.5, 10.5));
}

// The slab stays for collision with its mesh hidden; the tiles drawn over the same area are what
// is seen.
void LevelLava::_floor() {
    Node3D* slab = box({0.0f, 0.0f}, 0.0f, {2.0f * HX, 1.0f, 2.0f * HZ}, C_FLOOR);
    for (const auto& c : slab->children()) {
        if (auto* mesh = dynamic_cast<MeshInstance*>(c.get())) mesh->hide();
    }
    // The sixteen tiles are one mesh in one material, which the phase recolours at once.
    const glm::vec3 tile{HX * 0.5f, 1.0f, HZ * 0.5f};
    Props p(Props::Options{.single = true});
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // With HX at 13 a tile is 6.5 wide and the centres fall at -9.75, -3.25, 3.25 and
            // 9.75.
            const float x = -HX + tile.x * (static_cast<float>(i) + 0.5f);
            const float z = -HZ + tile.z * (static_cast<float>(j) + 0.5f);
            p.box({x, -0.5f, z}, tile, glm::vec4(1.0f));
        }
    }
    // A copy of its own, so the recolouring in _visuals stays with this floor. The tiles' vertex
    // colour is white, which leaves the albedo to decide the shade.
    floor_mat = material_for(C_FLOOR)->unique_copy();
    floor_mat->albedo = C_FLOOR;
    floor_mat->use_vertex_color = true;
    if (MeshInstance* m = p.commit(*this)) m->set_material(floor_mat);
}

void LevelLava::_walls() {
    for (const float s : {-1.0f, 1.0f}) {
        // Half the thickness is added to HX, which puts the inner face exactly on the room's edge.
        // The extra 1.2 in length closes the corners.
        box({s * (HX + 0.3f), 0.0f}, WALL_H, {WALL_T, WALL_H, 2.0f * HZ + 1.2f}, C_RWALL);
    }
    // Slightly short of the gap between the side walls, so the end faces don't lie in the same
    // plane as theirs.
    const float across = 2.0f * HX - 0.02f;
    box({0.0f, -(HZ + 0.3f)}, WALL_H, {across, WALL_H, WALL_T}, C_RWALL);
    // Low on the camera's side, so the room can be seen into.
    box({0.0f, HZ + 0.3f}, FRONT_H, {across, FRONT_H, WALL_T}, C_RWALL);
}

// Draws from the level's own seeded rng rather than the shared one, so the same seed gives the
// same room. The order of placing becomes the order of furniture and thus each item's network
// index.
std::vector<LevelLava::Row> LevelLava::_shuffle_room(std::vector<Row> rows) {
    // Needs at least one row: the unsigned size() - 1 would wrap round on an empty list.
    for (size_t i = rows.size() - 1; i >= 1; --i) {
        const size_t j = rng.next_u32() % (i + 1);
        std::swap(rows[i], rows[j]);
    }
    std::vector<Row> placed;
    for (const Row& r : rows) {
        for (int k = 0; k < TRIES; ++k) {
            // Keeps the whole footprint EDGE away from the walls: a 5.0 wide item in a room with
            // HX 11 gets an x from -7.9 to 7.9.
            const auto x = static_cast<float>(rng.randf_range(-HX + r.w * 0.5f + EDGE, HX - r.w * 0.5f - EDGE));
            const auto z = static_cast<float>(rng.randf_range(-HZ + r.d * 0.5f + EDGE, HZ - r.d * 0.5f - EDGE));
            // Leaves the middle open; a rejected point uses up one of the TRIES.
            if (std::hypot(x, z) <= MIDDLE_FREE) continue;
            const bool clash = std::any_of(placed.begin(), placed.end(), [&](const Row& o) {
                // Items clash only when too near on both axes. Two that are 2.0 wide need centres
                // 3.4 apart in x, unless z already parts them.
                return std::abs(x - o.x) < (r.w + o.w) * 0.5f + APART && std::abs(z - o.z) < (r.d + o.d) * 0.5f + APART;
            });
            if (clash) continue;
            Row at = r;
            at.x = x;
            at.z = z;
            placed.push_back(at);
            break;
        }
    }
    return placed;
}

void LevelLava::_furnish() {
    std::vector<Row> rows = table();
    if (Themes::world(v) != 0) rows = _shuffle_room(std::move(rows));
    // Changes only how items look; the rows are settled before it is read, so the layout doesn't
    // depend on it.
    const bool plain = context().decor_off;
    for (const Row& r : rows) {
        Item it;
        it.top = r.top;
        // Half the height, the body's resting centre, from which _sink subtracts the depth.
        it.base_y = r.top * 0.5f;
        it.pos = {r.x, 0.0f, r.z};
        it.size = {r.w, r.top, r.d};
        it.col = r.col;
        it.kind = std::string(r.kind);
        Node3D* body = box({r.x, r.z}, r.top, it.size, r.col);
        it.body = NodeRef<Node3D>(body);
        MeshInstance* plain_mesh = nullptr;
        for (const auto& c : body->children()) {
            if (auto* mesh = dynamic_cast<MeshInstance*>(c.get())) plain_mesh = mesh;
        }
        if (plain) {
            // Without decor the plain box stands for the item; its own material takes the blink.
            it.mesh = NodeRef<MeshInstance>(plain_mesh);
        } else {
            // The hidden box goes on giving the item its collision, while the detailed mesh hangs
            // under the same body and sinks with it.
            if (plain_mesh) plain_mesh->hide();
            Props p(Props::Options{.single = true});
            _detail(it, p);
            it.mesh = NodeRef<MeshInstance>(p.commit(*body));
        }
        // Gives the mesh its own material up front, so a blink doesn't spread to other items.
        if (MeshInstance* m = it.mesh.get()) m->own_material();
        furniture.push_back(std::move(it));
    }
}

// Compares x and z only, so callers that care about height must test it themselves. The margin
// widens the rectangle on all four sides, and a point exactly on the border is outside.
bool LevelLava::covers(const Item& it, glm::vec3 p, float margin) {
    return std::abs(p.x - it.pos.x) < it.size.x * 0.5f + margin && std::abs(p.z - it.pos.z) < it.size.z * 0.5f + margin;
}

void LevelLava::_spawns() {
    constexpr float TAU = 6.2831853f;
    for (int i = 0; i < 8; ++i) {
        // Eight points an eighth of a turn apart on an ellipse centred at z = 1.5; the first lies
        // near x 0.89, z 4.44.
        const float a = TAU * static_cast<float>(i) / 8.0f + 0.2f;
        spawn_points.push_back({4.5f * std::sin(a), SPAWN_Y, 3.0f * std::cos(a) + 1.5f});
    }
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 1.0f, 0.0f});
    _clear_spawns();
}

void LevelLava::_clear_spawns() {
    // A spawn point inside or against furniture goes out past the nearest side of it, a pure
    // function of the layout, so every peer moves it the same way.
    auto covering = [this](glm::vec3 p) -> const Item* {
        for (const Item& it : furniture) {
            if (covers(it, p, SPAWN_CLEAR)) return &it;
        }
        return nullptr;
    };
    auto inside = [this](glm::vec3 p) { return std::abs(p.x) <= HX - EDGE && std::abs(p.z) <= HZ - EDGE; };
    for (glm::vec3& s : spawn_points) {
        // Leaving one item may lead into another, so the push repeats. The limit ends a point
        // bouncing between two, which then stays where the last push left it.
        for (int n = 0; n < NUDGES; ++n) {
            const Item* it = covering(s);
            if (!it) break;
            // The small extra carries the point clearly over the border covers tests, so rounding
            // can't leave it inside. For a 1.4 wide item this is 1.35 from its centre.
            const float rx = it->size.x * 0.5f + SPAWN_CLEAR + NUDGE_PAST;
            const float rz = it->size.z * 0.5f + SPAWN_CLEAR + NUDGE_PAST;
            std::array<glm::vec3, 4> exits = {{{it->pos.x - rx, s.y, s.z},
                                               {it->pos.x + rx, s.y, s.z},
                                               {s.x, s.y, it->pos.z - rz},
                                               {s.x, s.y, it->pos.z + rz}}};
            // Stable, so exits at equal distance keep the order above and the choice doesn't hang
            // on the sort's implementation.
            std::stable_sort(exits.begin(), exits.end(), [&s](glm::vec3 a, glm::vec3 b) {
                return glm::length(a - s) < glm::length(b - s);
            });
            const glm::vec3* pick = nullptr;
            for (const glm::vec3& e : exits) {
                if (!inside(e)) continue;
                // The nearest exit within the room is kept as a fallback, and the first one free
                // of furniture replaces it. If none is free, the fallback is taken and the next
                // turn pushes on from there.
                if (!pick) pick = &e;
                if (!covering(e)) {
                    pick = &e;
                    break;
                }
            }
            // With no exit inside the room the point is left where it is.
            if (!pick) break;
            s = *pick;
        }
    }
}
