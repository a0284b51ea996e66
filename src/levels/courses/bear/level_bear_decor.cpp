/*
 * Adds the look of the course: the bear on its hill, the lamps, and the trim on floors, bales and
 * hives. Shapes are gathered in Props and then committed to the level, except for the bear, which
 * becomes one mesh under its own node so that it can turn. _bear and _lamps store that node and
 * the lamp material in members, and process updates both as the cycle runs. The bale and hive trim
 * reads the block lists, so it has to come after they have been moved apart.
 */
#include "levels/courses/bear/level_bear.h"

#include <numbers>

#include "engine/render/mesh_instance.h"
#include "kit/mesh_cache.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 DARK{0.08f, 0.06f, 0.06f, 1.0f};
constexpr glm::vec4 NOSE{0.15f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 HONEY{1.0f, 0.72f, 0.12f, 1.0f};
constexpr glm::vec4 BEE{1.0f, 0.85f, 0.1f, 1.0f};
constexpr glm::vec4 POT{0.75f, 0.45f, 0.25f, 1.0f};

constexpr std::array<std::array<glm::vec4, 3>, 10> FUR = {{
    {{{0.52f, 0.33f, 0.2f, 1.0f}, {0.72f, 0.52f, 0.34f, 1.0f}, {0.35f, 0.55f, 1.0f, 1.0f}}},
    {{{0.8f, 0.6f, 0.35f, 1.0f}, {0.95f, 0.82f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {{{0.95f, 0.96f, 1.0f, 1.0f}, {0.85f, 0.9f, 1.0f, 1.0f}, {0.3f, 0.6f, 1.0f, 1.0f}}},
    {{{1.0f, 0.5f, 0.65f, 1.0f}, {1.0f, 0.75f, 0.82f, 1.0f}, {0.6f, 0.35f, 0.95f, 1.0f}}},
    {{{0.62f, 0.65f, 0.75f, 1.0f}, {0.85f, 0.88f, 0.95f, 1.0f}, {0.3f, 1.0f, 0.85f, 1.0f}}},
    {{{0.18f, 0.15f, 0.2f, 1.0f}, {0.45f, 0.35f, 0.4f, 1.0f}, {1.0f, 0.55f, 0.1f, 1.0f}}},
    {{{0.55f, 0.32f, 0.18f, 1.0f}, {0.8f, 0.6f, 0.4f, 1.0f}, {0.9f, 0.15f, 0.2f, 1.0f}}},
    {{{0.45f, 0.3f, 0.18f, 1.0f}, {0.7f, 0.55f, 0.38f, 1.0f}, {0.12f, 0.12f, 0.14f, 1.0f}}},
    {{{0.85f, 0.65f, 0.4f, 1.0f}, {1.0f, 0.88f, 0.7f, 1.0f}, {0.95f, 0.3f, 0.3f, 1.0f}}},
    {{{0.45f, 0.3f, 0.75f, 1.0f}, {0.7f, 0.55f, 0.95f, 1.0f}, {0.2f, 0.9f, 1.0f, 1.0f}}},
}};

}  // namespace

// The row is picked by world and the table has ten rows, so Themes::world has to give 0 to 9; the
// index is not checked.
std::array<glm::vec4, 3> LevelBear::fur_of(int w) { return FUR[static_cast<size_t>(Themes::world(w))]; }

void LevelBear::_bear() {
    Props hill = props();
    hill.hill({0.0f, TOP - 0.5f, BEAR_Z}, 9.0f, 3.0f, _grass2);
    hill.commit(*this);
    auto* node = make_child<Node3D>("bear");
    node->set_position({0.0f, TOP + 2.0f, BEAR_Z});
    // Starts at the yaw that target_yaw gives for the song, so the bear does not swing round when
    // the level opens.
    node->set_rotation({0.0f, PI, 0.0f});
    bear = node;
    const auto [fur, light, cap] = fur_of(v);
    // Facing +z at yaw 0, toward the racers.
    Props p(Props::Options{.single = true, .off = context().decor_off});
    // Parts are placed relative to the node, whose rotation therefore turns the whole bear.
    p.sphere({0.0f, 0.0f, 0.0f}, 1.0f, fur, 12, 8, {2.4f, 2.6f, 2.0f});
    p.sphere({0.0f, -0.2f, 1.2f}, 1.0f, light, 12, 8, {1.6f, 1.9f, 0.9f});
    p.sphere({0.0f, 3.4f, 0.2f}, 1.0f, fur, 12, 8, {1.5f, 1.4f, 1.4f});
    // s mirrors the paired parts in x: ears, eyes, arms and feet. It also flips the roll of the
    // arms, so they lean opposite ways.
    for (float s : {-1.0f, 1.0f}) {
        p.sphere({s * 1.1f, 4.6f, 0.1f}, 0.5f, fur, 10, 6);
        p.sphere({s * 1.1f, 4.6f, 0.35f}, 0.3f, light, 8, 5, {1.0f, 1.0f, 0.5f});
        p.sphere({s * 0.55f, 3.75f, 1.4f}, 0.22f, WHITE, 8, 5);
        p.sphere({s * 0.55f, 3.75f, 1.6f}, 0.11f, DARK, 6, 4);
        p.sphere({s * 2.4f, 0.6f, 0.5f}, 1.0f, fur, 10, 6, {0.6f, 1.4f, 0.6f}, {0.0f, 0.0f, s * 0.5f});
        p.sphere({s * 1.2f, -2.4f, 0.8f}, 1.0f, fur, 10, 6, {0.8f, 0.5f, 1.1f});
    }
    p.sphere({0.0f, 3.0f, 1.35f}, 1.0f, light, 10, 6, {0.75f, 0.55f, 0.55f});
    p.sphere({0.0f, 3.2f, 1.85f}, 0.22f, NOSE, 8, 5);
    p.box({0.0f, 2.75f, 1.85f}, {0.5f, 0.08f, 0.08f}, DARK);
    // A top radius of 0 makes a cone, tipped backward by 0.35. Its tip lies at about y 4.5 + 1.9 *
    // cos(0.35) = 6.28 and z 0.1 - 1.9 * sin(0.35) = -0.55, which is where the bobble below sits.
    // Changing the height or tilt means moving the bobble too.
    p.cyl({0.0f, 4.5f, 0.1f}, 1.05f, 0.0f, 1.9f, cap, 12, {-0.35f, 0.0f, 0.0f});
    p.sphere({0.0f, 6.25f, -0.55f}, 0.3f, WHITE, 8, 5);
    if (MeshPtr mesh = p.mesh()) {
        auto m = std::make_shared<Material>();
        // One mesh holds fur, eyes and cap under a single material, so the colours have to come
        // from the vertices.
        m->use_vertex_color = true;
        node->make_child<MeshInstance>(mesh, m, "bear_mesh");
    }
}

void LevelBear::_lamps() {
    // The lamps share this one material, so process recolours them together by setting a single
    // albedo.
    lamp_mat = glow(lamp_color());
    Props posts = props();
    auto lamp = [&](glm::vec3 c, float r) {
        auto* s = make_child<MeshInstance>(MeshCache::sphere_of(context().meshes), lamp_mat, "lamp");
        s->set_position(c);
        s->set_scale(glm::vec3(r));
    };
    for (int k = 0; k < 7; ++k) {
        const float z = -12.0f - 20.0f * static_cast<float>(k);
        // The posts alternate sides and stand at 9.2, outside the floor's half width of 8.
        const float x = k % 2 == 0 ? 9.2f : -9.2f;
        posts.cyl({x, 0.0f, z}, 0.14f, 0.12f, 3.6f, _dark_wood, 8);
        lamp({x, 3.9f, z}, 0.45f);
    }
    for (float x : {-10.5f, 10.5f}) {
        posts.cyl({x, TOP, FINISH_Z - 4.0f}, 0.3f, 0.25f, 9.0f, _dark_wood, 8);
        lamp({x, TOP + 10.0f, FINISH_Z - 4.0f}, 1.3f);
    }
    posts.commit(*this);
}

void LevelBear::_bale_decor(Props& p) const {
    const glm::vec4 strap = prop_kit::darkened(_wood, 0.1f);
    const glm::vec4 top = prop_kit::darkened(_hay, 0.12f);
    for (const Block& b : bales) {
        for (float dx : {-0.55f, 0.55f}) {
            // The strap is 0.04 larger than the bale in height and depth, so it stands 0.02 proud
            // of the faces instead of sharing a surface with them.
            p.box({b.xz.x + dx, b.size.y * 0.5f, b.xz.y}, {0.12f, b.size.y + 0.04f, b.size.z + 0.04f}, strap);
        }
        p.box({b.xz.x, b.size.y + 0.01f, b.xz.y}, {b.size.x - 0.1f, 0.02f, b.size.z - 0.1f}, top);
    }
}

void LevelBear::_hive_decor(Props& p) const {
    for (const Block& h : hives) {
        const glm::vec3 base{h.xz.x, h.size.y, h.xz.y};
        for (int i = 0; i < 4; ++i) {
            // Four rings narrow from 0.7 to 0.34. A ring's top is 0.08 narrower than its base and
            // the next base 0.12 narrower, so each ring sits within the one below: 0.58 on 0.62.
            // They end at 0.88, where the round cap covers them.
            const float r = 0.7f - 0.12f * static_cast<float>(i);
            const glm::vec4 c = i % 2 == 0 ? _hay : prop_kit::darkened(_hay, 0.1f);
            p.cyl(base + glm::vec3(0.0f, 0.22f * static_cast<float>(i), 0.0f), r, r - 0.08f, 0.22f, c, 12);
        }
        p.sphere(base + glm::vec3(0.0f, 0.9f, 0.0f), 0.3f, _hay, 8, 5);
        p.sphere(base + glm::vec3(0.0f, 0.2f, 0.62f), 0.16f, DARK, 6, 4, {1.0f, 1.0f, 0.3f});
        p.sphere(base + glm::vec3(0.45f, 0.85f, 0.4f), 0.1f, BEE, 6, 4, {1.3f, 1.0f, 1.0f});
    }
}

void LevelBear::_decor() {
    Props p = props();
    struct Stretch {
        float z0, z1, y;
    };
    // These repeat the extents of the three floors laid in the build file and have to follow them.
    // The creek and the ramp get no stripes or fence.
    const Stretch stretches[] = {{6.0f, -64.0f, 0.0f}, {-76.0f, -136.0f, 0.0f}, {-142.0f, -172.0f, TOP}};
    for (const Stretch& s : stretches) {
        // Stripes 4 long with gaps of 4. On the first floor they run from 4 to 0, then -4 to -8,
        // and the last one ends at -64 with the floor.
        for (float z = s.z0 - 2.0f; z > s.z1 + 2.0f; z -= 8.0f) {
            p.box({0.0f, s.y + 0.005f, z - 2.0f}, {WIDTH, 0.01f, 4.0f}, _grass2);
        }
        fence(p, s.z0, s.z1, s.y, s.y, WIDTH * 0.5f + 0.9f, _wood, prop_kit::lightened(_wood, 0.2f));
    }
    const glm::vec4 paved[] = {_path, prop_kit::darkened(_path, 0.06f)};
    pave(p, -60.0f, -66.0f, 0.0f, 3.0f, paved, 1.5f);
    _bale_decor(p);
    _hive_decor(p);
    for (float s : {-6.5f, 6.5f}) {
        const glm::vec3 at{s, TOP, BEAR_Z + 5.0f};
        p.cyl(at, 0.55f, 0.45f, 0.9f, POT, 10);
        p.cyl(at + glm::vec3(0.0f, 0.9f, 0.0f), 0.42f, 0.42f, 0.06f, HONEY, 10);
    }
    Props gl = props();
    // Scattering takes the level's rng last, so its draws cannot shift the layout, while any
    // change to the layout draws shifts the scatter.
    Themes::scatter(p, gl, v, 9.0f, 89.0f, rng, 48, 2.5f, 9.0f, 0.0f, -83.0f);
    p.commit(*this);
    gl.commit(*this, true);
}
