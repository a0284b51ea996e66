/*
 * Builds level pieces through LevelBase's own operations and checks what comes out: floor heights
 * by casting rays into a physics world, meshes and colours by walking the node tree, network state
 * by reading it back. Fixture supplies the world, random source, event sink and scene tree that a
 * LevelContext points to. Tests that need none of these use a plain BareLevel with no context.
 * Level directions run toward minus z, so a far end has the smaller z.
 */
#include "round/level/level_base.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/world_environment.h"
#include "kit/mesh_cache.h"
#include "kit/snow.h"
#include "round/table_translator.h"
#include "round/test_level.h"

using round_test::TestHazard;

namespace {

// A level that builds nothing by itself: each test calls the operations it checks.
class BareLevel final : public LevelBase {
public:
    void build() override {}
};

// Members are destroyed in reverse order, so the tree and its level go before the world, the
// random source and the event list that the context points to. Keep tree declared after them. The
// send_event lambda holds this, so a Fixture must stay where it was built.
struct Fixture {
    explicit Fixture(MeshCache* meshes = nullptr) {
        LevelContext ctx;
        ctx.meshes = meshes;
        ctx.physics = &world;
        ctx.rng = &rng;
        ctx.send_event = [this](const Value& v) { sent.push_back(v); };
        // The tree owns the level; the level member is a plain pointer that stays valid as long as
        // the tree keeps the node.
        level = static_cast<BareLevel*>(tree.root().add_child(std::make_unique<BareLevel>()));
        level->set_context(std::move(ctx));
    }
    // The height of the first floor straight below (x, z), if any.
    std::optional<float> floor_at(float x, float z) {
        // Solids may have been added since the last query, so the world is synced before each ray.
        world.sync();
        // The ray runs from y = 50 down to y = -50 and takes the first hit, so with stacked solids
        // the highest face counts, and anything outside that span is not seen.
        const auto hit = world.ray({x, 50.0f, z}, {x, -50.0f, z}, LAYER_WORLD);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    }
    // A miss becomes NAN, which fails every EXPECT_NEAR, so a missing floor can't pass as height
    // 0.
    float height_at(float x, float z) { return floor_at(x, z).value_or(NAN);
    }
    PhysicsWorld world;
    Random rng{5};
    std::vector<Value> sent;
    SceneTree tree;
    BareLevel* level = nullptr;
};

// Looks through the root and all its descendants for one vertex whose four channels each lie
// within 1e-4 of c. The walk takes a non-const node, hence the cast; nothing is changed.
bool has_vertex_colour(const Node& root, glm::vec4 c) {
    bool found = false;
    const_cast<Node&>(root).for_each_preorder([&](Node& n) {
        auto* mi = dynamic_cast<MeshInstance*>(&n);
        if (!mi || !mi->mesh()) return;
        for (const Vertex& v : mi->mesh()->vertices()) {
            if (glm::all(glm::lessThan(glm::abs(v.color - c), glm::vec4(1e-4f)))) found = true;
        }
    });
    return found;
}

// The mesh of a solid: the node itself when it has no body, else the body's mesh child.
const MeshInstance* mesh_of(Node3D* solid) {
    // A null solid falls through both casts and gives null, so callers assert the result before
    // they use it. Only the first child is tried.
    auto* mesh = dynamic_cast<MeshInstance*>(solid);
    if (!mesh && solid && solid->child_count() > 0) mesh = dynamic_cast<MeshInstance*>(solid->child(0));
    return mesh;
}

}  // namespace

TEST(LevelBase, TextsComeThroughTheContextsTranslator) {
    BareLevel l;
    EXPECT_EQ(l.tr("CURSA ZIBO"), "CURSA ZIBO");  // no round: as written
    const round_test::TableTranslator tr({{"CURSA ZIBO", "ZIBO RACE"}});
    LevelContext ctx;
    ctx.translator = &tr;
    l.set_context(ctx);
    EXPECT_EQ(l.tr("CURSA ZIBO"), "ZIBO RACE");
    // A text that the table lacks comes back unchanged, even with a translator set.
    EXPECT_EQ(l.tr("Ajungi la sosire!"), "Ajungi la sosire!");
}

TEST(LevelBase, StartsWithTheRoundDefaults) {
    BareLevel l;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.lives, 0);
    EXPECT_EQ(l.respawn_spread, glm::vec2(4.0f, 1.0f));
    EXPECT_EQ(l.record_key, "best");
    EXPECT_EQ(l.cam_offset, glm::vec3(0.0f, 4.6f, 7.2f));
    EXPECT_EQ(l.wall_color, glm::vec4(0.95f, 0.95f, 1.0f, 1.0f));
    // From here on the optional parts are checked: friction is neutral, and a null pointer or an
    // empty optional means the level has no team rules, survival hooks or finish line.
    EXPECT_FLOAT_EQ(l.friction_at({1, 2, 3}), 1.0f);
    EXPECT_EQ(l.team_rules(), nullptr);
    EXPECT_EQ(l.survival_hooks(), nullptr);
    EXPECT_FALSE(l.finish_z().has_value());
}

TEST(LevelBase, BoxTopIsItsUpperFaceAndColoursShareAMaterial) {
    Fixture f;
    // The first pair is x and z, and the next number is the height of the top face. The body's
    // centre is half the height lower: 1.5 - 1.0 / 2 = 1.0, which is the y expected below.
    Node3D* a = f.level->box({2.0f, -3.0f}, 1.5f, {2.0f, 1.0f, 2.0f}, {1, 0, 0, 1});
    f.level->box({8.0f, -3.0f}, 1.0f, {2.0f, 1.0f, 2.0f}, {1, 0, 0, 1});
    f.level->box({14.0f, -3.0f}, 1.0f, {2.0f, 1.0f, 2.0f}, {0, 1, 0, 1});
    EXPECT_NE(dynamic_cast<StaticBody*>(a), nullptr);
    EXPECT_EQ(a->position(), glm::vec3(2.0f, 1.0f, -3.0f));
    EXPECT_NEAR(f.height_at(2.0f, -3.0f), 1.5f, 1e-3f);
    // Three boxes but two colours: the reds share one material and the green one adds the second.
    EXPECT_EQ(f.level->material_count(), 2u);
    // The last argument turns the body off, so the box is a bare mesh and the ray passes through
    // it.
    Node3D* ghost = f.level->box({20.0f, 0.0f}, 1.0f, glm::vec3(1.0f), {1, 0, 0, 1}, false);
    EXPECT_EQ(dynamic_cast<StaticBody*>(ghost), nullptr);
    EXPECT_FALSE(f.floor_at(20.0f, 0.0f).has_value());
}

TEST(LevelBase, PlatformHasItsSlabAndWallsAtTheSides) {
    Fixture f;
    // Arguments are start z, end z, width, top height and colour. The probes below sit 0.1 inside
    // and 0.1 beyond each end, which pins the slab to z from -12 to 4.
    f.level->platform(4.0f, -12.0f, 12.0f, 0.0f, {0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_NEAR(f.height_at(0.0f, 3.9f), 0.0f, 1e-3f);
    EXPECT_NEAR(f.height_at(0.0f, -11.9f), 0.0f, 1e-3f);
    EXPECT_FALSE(f.floor_at(0.0f, 4.1f).has_value());
    EXPECT_FALSE(f.floor_at(0.0f, -12.1f).has_value());
    // Slab, then the two walls 0.5 thick, from the floor top up 1 m, along the whole slab.
    ASSERT_EQ(f.level->child_count(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        auto* wall = dynamic_cast<StaticBody*>(f.level->child(i));
        ASSERT_NE(wall, nullptr);
        auto* mesh = dynamic_cast<MeshInstance*>(wall->child(0));
        ASSERT_NE(mesh, nullptr);
        // Half the width plus half the wall gives x: 12 / 2 + 0.5 / 2 = 6.25. The z centre is (4 -
        // 12) / 2 = -4. The first wall stands on the negative x side.
        EXPECT_EQ(wall->position(), glm::vec3(i == 1 ? -6.25f : 6.25f, 0.5f, -4.0f));
        // The mesh is a unit cube, so its scale is the wall's size: 0.5 thick, 1 high and 4 -
        // (-12) = 16 long.
        EXPECT_EQ(mesh->scale(), glm::vec3(0.5f, 1.0f, 16.0f));
    }
}

TEST(LevelBase, RampFaceClimbsTowardMinusZ) {
    Fixture f;
    // Starts at z = -100, is 8 long and 10 wide, and rises from 0 to 3. Halfway, at z = -104, the
    // face is at 1.5.
    f.level->ramp(-100.0f, 8.0f, 10.0f, 0.0f, 3.0f, {0.5f, 0.5f, 0.5f, 1.0f});
    struct Case {
        float z, want;
    };
    for (const Case c : {Case{-100.0f, 0.0f}, Case{-104.0f, 1.5f}, Case{-108.0f, 3.0f}}) {
        SCOPED_TRACE(c.z);
        EXPECT_NEAR(f.height_at(0.0f, c.z), c.want, 1e-3f);
    }
    // The side walls stand 1 m on the tilted face, so a little more than 1 m straight up.
    EXPECT_NEAR(f.height_at(5.25f, -104.0f), 1.5f + 1.0f / std::cos(std::atan2(3.0f, 8.0f)), 1e-2f);
}

TEST(LevelBase, DiscTopIsItsUpperFace) {
    Fixture f;
    // Top height 2 and radius 3: the probe at x = 2.5 lands on the disc and the one at 3.2 misses
    // it.
    f.level->disc({0.0f, 0.0f}, 2.0f, 3.0f, 1.0f, {1, 1, 1, 1});
    EXPECT_NEAR(f.height_at(2.5f, 0.0f), 2.0f, 1e-3f);
    EXPECT_FALSE(f.floor_at(3.2f, 0.0f).has_value());
}

TEST(LevelBase, SolidsTakeTheirUnitMeshesFromTheRoundsCache) {
    MeshCache cache;
    Fixture f(&cache);
    const MeshInstance* box = mesh_of(f.level->box({0.0f, 0.0f}, 1.0f, glm::vec3(1.0f), {1, 0, 0, 1}));
    const MeshInstance* ghost = mesh_of(f.level->box({5.0f, 0.0f}, 1.0f, glm::vec3(1.0f), {1, 0, 0, 1}, false));
    const MeshInstance* disc = mesh_of(f.level->disc({9.0f, 0.0f}, 1.0f, 2.0f, 1.0f, {1, 1, 1, 1}, true, 12));
    ASSERT_TRUE(box && ghost && disc);
    // These compare pointers, not shapes: the level must hand out the cache's own mesh, with or
    // without a body.
    EXPECT_EQ(box->mesh(), cache.cube());
    EXPECT_EQ(ghost->mesh(), cache.cube());
    EXPECT_EQ(disc->mesh(), cache.disc(12));
    // The unit disc is 1 across, so radius 2 gives a scale of 4 in x and z.
    EXPECT_EQ(disc->scale(), glm::vec3(4.0f, 1.0f, 4.0f));
}

TEST(LevelBase, WithoutACacheTwoLevelsShareNoMesh) {
    // Both fixtures live to the end of the test, so unequal pointers really mean two meshes and
    // not one address used twice.
    Fixture a;
    Fixture b;
    const MeshInstance* in_a = mesh_of(a.level->box({0.0f, 0.0f}, 1.0f, glm::vec3(1.0f), {1, 0, 0, 1}));
    const MeshInstance* in_b = mesh_of(b.level->box({0.0f, 0.0f}, 1.0f, glm::vec3(1.0f), {1, 0, 0, 1}));
    ASSERT_TRUE(in_a && in_b && in_a->mesh() && in_b->mesh());
    EXPECT_NE(in_a->mesh(), in_b->mesh());
    // A cube has 6 faces of 2 triangles each.
    EXPECT_EQ(in_a->mesh()->triangle_count(), 12u);
}

TEST(LevelBase, FinishArchPostsAreBrownUntilAWallColourIsSet) {
    {
        Fixture f;
        f.level->finish_arch(-100.0f, 12.0f, 0.0f);
        EXPECT_TRUE(has_vertex_colour(*f.level, {0.5f, 0.33f, 0.2f, 1.0f}));
    }
    {
        Fixture f;
        // Set before the arch is built, because the colour is looked for in the arch's vertices.
        // The posts take 0.85 of the wall colour: 0.2, 0.4 and 0.6 become 0.17, 0.34 and 0.51,
        // with alpha left at 1.
        f.level->wall_color = {0.2f, 0.4f, 0.6f, 1.0f};
        f.level->finish_arch(-100.0f, 12.0f, 0.0f);
        EXPECT_TRUE(has_vertex_colour(*f.level, {0.17f, 0.34f, 0.51f, 1.0f}));
        EXPECT_FALSE(has_vertex_colour(*f.level, {0.5f, 0.33f, 0.2f, 1.0f}));
    }
}

TEST(LevelBase, SkyGradientBottomRowsAreHorizon) {
    Fixture f;
    // The environment is set up first, since the fog and background checks at the end read it
    // through env.
    f.level->setup_env({0.5f, 0.6f, 0.7f});
    const glm::vec3 top{0.1f, 0.2f, 0.9f}, horizon{0.9f, 0.8f, 0.7f};
    f.level->sky_gradient(top, horizon);
    const Image& img = f.level->sky_image;
    ASSERT_EQ(img.width, 1);
    ASSERT_EQ(img.height, 32);
    // Rows 20 to 31 must equal the last row, so the lower part of the sky is one flat colour. Row
    // 0 is the top end and differs in blue, 0.9 against 0.7.
    for (int y = 20; y < 32; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(img.pixel(0, y)[0], img.pixel(0, 31)[0]);
        EXPECT_EQ(img.pixel(0, y)[2], img.pixel(0, 31)[2]);
    }
    EXPECT_NE(img.pixel(0, 0)[2], img.pixel(0, 31)[2]);
    const Environment& e = f.level->env.get()->environment();
    EXPECT_EQ(e.fog_color, horizon);
    EXPECT_EQ(e.background_color, horizon);
}

TEST(LevelBase, MergedBoxesAreOneMeshWoundClockwiseFromOutside) {
    Fixture f;
    // Each entry is centre, size, colour. The first box spans x from -0.5 to 0.5 and the second
    // from 4.5 to 5.5, so x = 2.5 below tells which box a triangle belongs to.
    const LevelBase::MergedBox boxes[] = {{{0, 0, 0}, {1, 2, 3}, {1, 0, 0, 1}}, {{5, 0, 0}, {1, 1, 1}, {0, 0, 1, 1}}};
    MeshInstance* mi = f.level->merged_boxes(boxes);
    ASSERT_NE(mi, nullptr);
    const Mesh& mesh = *mi->mesh();
    EXPECT_EQ(mesh.triangle_count(), 24u);
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        const glm::vec3 centre = a.x > 2.5f ? glm::vec3(5, 0, 0) : glm::vec3(0.0f);
        // Clockwise seen from outside: the right-handed normal points inward.
        EXPECT_LT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f);
    }
}

TEST(LevelBase, WaypointsAndCheckpointsAppendInOrder) {
    BareLevel l;
    l.wp(-10.0f, 3.0f, 1.0f, 0.5f);
    l.cp(-20.0f, {0, 1, -22});
    ASSERT_EQ(l.waypoints.size(), 1u);
    // The call gives z first, while pos is in x, y, z order: -10 ends up as pos.z, and 1 and 0.5
    // as x and y.
    EXPECT_EQ(l.waypoints[0].pos, glm::vec3(1.0f, 0.5f, -10.0f));
    EXPECT_FLOAT_EQ(l.waypoints[0].w, 3.0f);
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_FLOAT_EQ(l.checkpoints[0].trigger_z, -20.0f);
}

TEST(LevelBase, CollectsSyncedNodesInPreOrder) {
    Fixture f;
    // The nodes are added in an order that differs from the walk: b_in_a is made after c_in_plain
    // but comes before it, since a's children follow a directly. A plain node adds no number, yet
    // its children are still collected. The order matters because apply_net_state matches numbers
    // to nodes by position.
    auto* a = f.level->make_child<TestHazard>(1.0f, "a");
    f.level->make_child<Node3D>("plain")->make_child<TestHazard>(3.0f, "c_in_plain");
    a->make_child<TestHazard>(2.0f, "b_in_a");
    f.level->make_child<TestHazard>(4.0f, "d");
    f.level->collect_net_nodes();
    ASSERT_EQ(f.level->net_node_count(), 4u);
    EXPECT_EQ(f.level->net_state(), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(f.level->net_node(1)->name(), "b_in_a");
}

TEST(LevelBase, NoSyncedNodesGiveAnEmptyState) {
    Fixture f;
    f.level->collect_net_nodes();
    EXPECT_TRUE(f.level->net_state().empty());
}

TEST(LevelBase, ApplyNetStateSetsWhatBothSidesHave) {
    struct Case {
        const char* name;
        std::vector<float> in;
        std::vector<float> want;
    };
    // Nodes beyond the end of a short state keep their value, surplus numbers are ignored, and a
    // NAN skips its own node while the 2 after it is still applied.
    const Case cases[] = {
        {"shorter", {9, 8, 7}, {9, 8, 7, 0, 0}},
        {"longer", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5}},
        {"empty", {}, {0, 0, 0, 0, 0}},
        {"not a number", {NAN, 2}, {0, 2, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so untouched nodes read 0 and not a value from the case
        // before.
        Fixture f;
        for (int i = 0; i < 5; ++i) f.level->make_child<TestHazard>(0.0f);
        f.level->collect_net_nodes();
        f.level->apply_net_state(c.in);
        EXPECT_EQ(f.level->net_state(), c.want);
    }
}

TEST(LevelBase, NetClientStopsTheLevelAndItsSyncedNodes) {
    Fixture f;
    auto* h = f.level->make_child<TestHazard>(0.0f);
    // Collecting comes before net_client, so the hazard is already in the list when the level
    // turns into a mirror.
    f.level->collect_net_nodes();
    f.level->net_client();
    EXPECT_FALSE(f.level->is_physics_processing());
    EXPECT_TRUE(h->mirrored);
}

TEST(LevelBase, NetEmitSendsOnlyFromTheHost) {
    Fixture f;
    f.level->net_emit({Value("bomb"), Value(3)});
    EXPECT_TRUE(f.sent.empty());  // offline
    // The context is copied, changed and set again, which keeps the send_event hook from the
    // fixture.
    LevelContext ctx = f.level->context();
    ctx.net_host = true;
    f.level->set_context(ctx);
    f.level->net_emit({Value("bomb"), Value(3)});
    f.level->net_emit({Value(7)});  // no tag: dropped
    ASSERT_EQ(f.sent.size(), 1u);
    // The whole event is sent as one array value with its text tag at index 0.
    EXPECT_EQ(*f.sent[0].at(0).as_text(), "bomb");
}

TEST(LevelBase, SnowAddsAFieldWithTheGivenSettings) {
    struct Case {
        const char* what;
        glm::vec4 c;
        int amount;
        float size;
        float fall;
    };
    const Case cases[] = {
        {"defaults", glm::vec4(1.0f), 160, 0.12f, 2.0f},
        {"rising embers", {1.0f, 0.5f, 0.1f, 1.0f}, 90, 0.15f, -1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // An amount of 160 marks the defaults row, which calls snow() with no arguments so that
        // the default values themselves are checked.
        Snow* field = c.amount == 160 ? f.level->snow() : f.level->snow(c.c, c.amount, c.size, c.fall);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->parent(), f.level);
        const ParticleSettings& s = field->settings();
        EXPECT_EQ(s.color, c.c);
        EXPECT_EQ(s.amount, c.amount);
        EXPECT_FLOAT_EQ(s.quad_size, c.size);
        // The fall speed goes through with its sign, so -1.2 makes the flakes rise.
        EXPECT_FLOAT_EQ(s.initial_velocity, c.fall);
    }
}
