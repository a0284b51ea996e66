/*
 * Checks how meshes that stand still are merged into batches, first through the merging function
 * alone, then through a scene collector run frame after frame. A mesh must stay unchanged for a
 * number of frames before it joins a batch; the tests run that many, look at the merged draws,
 * change something and look at the next frame. Batches live in the collector and carry over
 * between frames, so the number and order of collect calls matter. In the scene, a draw without an
 * instance is a batch.
 */
#include "engine/render/static_batches.h"

#include <gtest/gtest.h>

#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/scene_collector.h"

namespace {

// After this many frames the meshes are still drawn separately; the frame after it is the first
// with batches, hence the many runs of STILL + 1.
constexpr int STILL = StaticBatches::STILL_FRAMES;
// The test meshes sit round here, inside one batch cell.
constexpr glm::vec3 ORIGIN{4, 4, 0};

bool near(glm::vec4 a, glm::vec4 b) { return glm::length(a - b) < 1e-5f; }

// Red and blue differ in colour alone, which does not keep meshes apart. A test that needs two
// separate kinds must change another setting as well.
class StaticBatchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        cam = root.make_child<Camera3D>("cam");
        cam->set_position(ORIGIN + glm::vec3(0, 0, 12));
        cam->set_current(true);
        red = std::make_shared<Material>();
        red->albedo = {1, 0, 0, 1};
        blue = std::make_shared<Material>();
        blue->albedo = {0, 0, 1, 1};
    }

    MeshInstance* add(glm::vec3 pos, MaterialPtr m, Node* parent = nullptr) {
        // The cast gives both branches the type Node&, which the conditional needs.
        auto* inst = (parent ? *parent : static_cast<Node&>(root)).make_child<MeshInstance>(cube, std::move(m), "box");
        // The offset from ORIGIN is applied in the parent's space, so pos is relative to ORIGIN in
        // the world only while the parent has no transform of its own.
        inst->set_position(ORIGIN + pos);
        return inst;
    }

    // One call is one frame to the collector: it counts toward the still frames and may build or
    // drop batches.
    RenderScene collect(RenderQuality q = RenderQuality::low()) {
        RenderScene out;
        collector.collect(root, 4.0f / 3.0f, q, out);
        return out;
    }
    // `frames` frames; the last one's scene.
    RenderScene run(int frames, RenderQuality q = RenderQuality::low()) {
        RenderScene out;
        for (int i = 0; i < frames; ++i) out = collect(q);
        return out;
    }

    static int batch_draws(const std::vector<MeshDraw>& draws) {
        int n = 0;
        // A batch stands for several meshes, so its instance is null; the comparison adds 1 for
        // each such draw.
        for (const MeshDraw& d : draws) n += d.instance == nullptr;
        return n;
    }
    static size_t triangles(const std::vector<MeshDraw>& draws) {
        size_t n = 0;
        // Counts through the meshes, whether merged or not, so a lost or doubled member shows up
        // even when the number of draws looks right.
        for (const MeshDraw& d : draws) n += (*d.mesh)->triangle_count();
        return n;
    }

    Node3D root{"root"};
    Camera3D* cam = nullptr;
    MeshPtr cube = std::make_shared<const Mesh>(PrimitiveMeshes::cube());
    MaterialPtr red;
    MaterialPtr blue;
    SceneCollector collector;
};

}  // namespace

TEST_F(StaticBatchesTest, MergedMeshHoldsTheSameWorldTrianglesAndColours) {
    std::vector<Vertex> tris;
    for (glm::vec4 c : {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 0.5f), glm::vec4(0, 0, 1, 1)}) {
        Vertex v;
        // Each corner gets a colour and uv of its own, so that a mix-up of corners during merging
        // is noticed.
        v.color = c;
        v.uv = {c.r, c.g};
        tris.push_back(v);
    }
    tris[1].position = {1, 0, 0};
    tris[2].position = {0, 0, 1};
    const MeshPtr tri = std::make_shared<const Mesh>(Mesh::from_triangles(tris));
    const auto white = std::make_shared<Material>();
    MeshInstance a(tri, white), b(tri, white);
    a.set_position({3, 1, -2});
    a.set_rotation({0, 1.5707964f, 0});
    b.set_position({-4, 0, 0});
    b.set_scale({2, 2, 2});
    // Each item pairs an instance with the world matrix to apply; the instances need no tree.
    const StaticBatches::Item items[] = {{&a, a.global_transform()}, {&b, b.global_transform()}};
    const Mesh m = StaticBatches::merged(items);
    ASSERT_EQ(m.triangle_count(), 2u);
    ASSERT_EQ(m.vertices().size(), 6u);
    // a: turned a quarter about y (x -> -z, z -> x), then moved.
    const glm::vec3 want[6] = {{3, 1, -2}, {3, 1, -3}, {4, 1, -2}, {-4, 0, 0}, {-2, 0, 0}, {-4, 0, 2}};
    for (size_t i = 0; i < 6; ++i) {
        // Read through the indices, so the test fixes the order of the triangles' corners but not
        // how the vertices are stored.
        const Vertex& v = m.vertices()[m.indices()[i]];
        EXPECT_NEAR(glm::distance(v.position, want[i]), 0.0f, 1e-5f) << i;
        EXPECT_TRUE(near(v.color, tris[i % 3].color)) << i;
        EXPECT_EQ(v.uv, tris[i % 3].uv) << i;
        // A turn about y and an even scale both leave the upward normal upward. Its length is not
        // tested, hence the normalize.
        EXPECT_NEAR(glm::length(glm::normalize(v.normal) - glm::vec3(0, 1, 0)), 0.0f, 1e-5f) << i;
    }
    // The left end comes from b at x = -4, the right end from a's last corner at x = 4.
    EXPECT_NEAR(m.bounds().min.x, -4.0f, 1e-5f);
    EXPECT_NEAR(m.bounds().max.x, 4.0f, 1e-5f);
}

TEST_F(StaticBatchesTest, TheMaterialColourGoesIntoTheVertices) {
    Vertex v;
    v.color = {1.0f, 0.5f, 0.0f, 1.0f};
    const Vertex tri[3] = {v, v, v};
    const MeshPtr mesh = std::make_shared<const Mesh>(Mesh(std::vector<Vertex>(tri, tri + 3), {0, 1, 2}));
    auto tinted = std::make_shared<Material>();
    // Each product has a 1 or a 0 in it, so the results are exact in linear light: red 0.5 x 1,
    // green 1 x 0.5, blue 1 x 0, alpha 0.8 x 1.
    tinted->albedo = {0.5f, 1.0f, 1.0f, 0.8f};
    auto plain = tinted->unique_copy();
    // With vertex colours off, the mesh's own colour must be ignored and the albedo written
    // unchanged, which gives the second expected value.
    plain->use_vertex_color = false;
    MeshInstance a(mesh, tinted), b(mesh, plain);
    const StaticBatches::Item items[] = {{&a, glm::mat4(1.0f)}, {&b, glm::mat4(1.0f)}};
    const Mesh m = StaticBatches::merged(items);
    ASSERT_EQ(m.vertices().size(), 6u);
    // Multiplied in linear light: a channel times 1 keeps its value.
    const glm::vec4 want[2] = {{0.5f, 0.5f, 0.0f, 0.8f}, {0.5f, 1.0f, 1.0f, 0.8f}};
    for (size_t i = 0; i < 6; ++i) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.vertices()[i].color[c], want[i / 3][c], 1e-5f) << i << " " << c;
    }
}

TEST_F(StaticBatchesTest, StillMeshesOfOneMaterialDrawAsOneAfterTheStillFrames) {
    for (int i = 0; i < 4; ++i) add({i * 1.5f - 2.0f, 0, 0}, red);
    // Without this, blue would differ from red in colour alone and would join the batch.
    blue->two_sided = true;  // another kind of material
    add({0, 2, 0}, blue);
    RenderScene s = run(STILL);
    EXPECT_EQ(s.opaque.size(), 5u) << "not yet still long enough";
    EXPECT_EQ(batch_draws(s.opaque), 0);
    s = collect();
    ASSERT_EQ(s.opaque.size(), 2u) << "four red in one batch, the lone blue on its own";
    EXPECT_EQ(batch_draws(s.opaque), 1);
    // The batch of four cubes plus the lone one: 48 + 12 = 60, so nothing is lost or drawn twice.
    EXPECT_EQ(triangles(s.opaque), 5u * 12u);
    EXPECT_EQ(collector.batches().live_count(), 1u);
    s = run(10);
    EXPECT_EQ(s.opaque.size(), 2u) << "and stays merged";
}

TEST_F(StaticBatchesTest, MaterialsAlikeButForColourMergeAndOthersStayApart) {
    add({-1, 0, 0}, red);
    add({1, 0, 0}, blue);
    auto two_sided = red->unique_copy();
    two_sided->two_sided = true;
    add({0, 1, 0}, two_sided);
    const RenderScene s = run(STILL + 1);
    ASSERT_EQ(s.opaque.size(), 2u);
    ASSERT_EQ(batch_draws(s.opaque), 1);
    for (const MeshDraw& d : s.opaque) {
        if (d.instance) {
            EXPECT_EQ(d.material, two_sided.get());
            continue;
        }
        // The batch's material must be white, or the colour in the vertices would be multiplied by
        // an albedo a second time.
        EXPECT_EQ(d.material->albedo, glm::vec4(1.0f)) << "the colours are in the vertices";
        const auto& v = (*d.mesh)->vertices();
        // Each cube brings 24 vertices, so both colours must appear that often.
        EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const Vertex& x) { return near(x.color, {1, 0, 0, 1}); }), 24);
        EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const Vertex& x) { return near(x.color, {0, 0, 1, 1}); }), 24);
    }
}

TEST_F(StaticBatchesTest, ARecolouredMaterialIsMergedAgainInItsNewColour) {
    add({-1, 0, 0}, red);
    add({1, 0, 0}, red);
    ASSERT_EQ(run(STILL + 1).opaque.size(), 1u);
    // Changed in place: no mesh moves or gets another material, yet the next frame must already
    // show the new colour, without another wait of STILL frames.
    red->albedo = {0, 1, 0, 1};
    const RenderScene s = collect();
    ASSERT_EQ(s.opaque.size(), 1u);
    ASSERT_EQ(batch_draws(s.opaque), 1);
    for (const Vertex& v : (*s.opaque[0].mesh)->vertices()) EXPECT_TRUE(near(v.color, {0, 1, 0, 1}));
}

TEST_F(StaticBatchesTest, AMovingMeshIsNotMerged) {
    for (int i = 0; i < 3; ++i) add({i * 1.5f - 2.0f, 0, 0}, red);
    MeshInstance* mover = add({0, 2, 0}, red);
    RenderScene s;
    for (int i = 0; i < STILL + 20; ++i) {
        // A small step of 0.01 per frame is enough to keep this mesh out, while its three still
        // neighbours merge without it.
        mover->set_position(ORIGIN + glm::vec3(0.01f * i, 2, 0));
        s = collect();
    }
    ASSERT_EQ(s.opaque.size(), 2u);
    EXPECT_EQ(batch_draws(s.opaque), 1);
    const auto loose = std::find_if(s.opaque.begin(), s.opaque.end(), [](const MeshDraw& d) { return d.instance; });
    ASSERT_NE(loose, s.opaque.end());
    EXPECT_EQ(loose->instance, mover);
    EXPECT_EQ(glm::vec3(loose->model[3]), ORIGIN + glm::vec3(0.01f * (STILL + 19), 2, 0));
}

TEST_F(StaticBatchesTest, AMemberThatMovesLaterBreaksItsBatchAndStaysOnItsOwn) {
    auto* group = root.make_child<Node3D>("group");
    MeshInstance* a = add({-1, 0, 0}, red, group);
    add({0, 0, 0}, red);
    add({1, 0, 0}, red);
    ASSERT_EQ(run(STILL + 1).opaque.size(), 1u);
    // The member's local position stays the same, so the change shows only in its world transform.
    group->set_position({0, 1, 0});  // the parent moves: so does its member
    RenderScene s = collect();
    ASSERT_EQ(s.opaque.size(), 2u) << "the mover on its own the very frame it moved, the two others merged again";
    EXPECT_EQ(batch_draws(s.opaque), 1);
    const auto mover = std::find_if(s.opaque.begin(), s.opaque.end(), [a](const MeshDraw& d) { return d.instance == a; });
    ASSERT_NE(mover, s.opaque.end());
    EXPECT_EQ(glm::vec3(mover->model[3]), ORIGIN + glm::vec3(-1, 1, 0));
    // 24 triangles are the two remaining cubes: the moved one has left the merged mesh and is not
    // drawn twice.
    EXPECT_EQ((*std::find_if(s.opaque.begin(), s.opaque.end(), [](const MeshDraw& d) { return !d.instance; })->mesh)
                  ->triangle_count(),
              24u);
    // The same wait that merged it at first no longer does: once a member has broken its batch by
    // moving, standing still does not bring it back within this time.
    s = run(STILL + 1);
    EXPECT_EQ(s.opaque.size(), 2u) << "still again, the mover stays on its own";
    EXPECT_EQ(std::count_if(s.opaque.begin(), s.opaque.end(), [a](const MeshDraw& d) { return d.instance == a; }), 1);
}

// What happens to one member of a merged pair, and what the frame after it must draw.
struct Change {
    const char* what;
    // A plain function pointer, so the lambdas below capture nothing and get the root and the
    // second material as arguments.
    void (*apply)(MeshInstance& m, Node3D& root, MaterialPtr other);
    // 1 where the change takes the member out of the picture, 2 where it is still drawn but in a
    // new state.
    size_t drawn;
};

class StaticBatchesChangeTest : public StaticBatchesTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StaticBatchesChangeTest, AChangedMemberIsDrawnAsItIsNow) {
    MeshInstance* a = add({-1, 0, 0}, red);
    add({1, 0, 0}, red);
    ASSERT_EQ(run(STILL + 1).opaque.size(), 1u);
    // May destroy the member, as in the "removed" case, so a is not used after this call.
    GetParam().apply(*a, root, blue);
    RenderScene s = collect();
    EXPECT_EQ(s.opaque.size(), GetParam().drawn);
    // No batch in any case: either one mesh is left, or the changed one is drawn by itself beside
    // the other.
    EXPECT_EQ(batch_draws(s.opaque), 0);
    EXPECT_EQ(triangles(s.opaque), GetParam().drawn * 12u);
    for (const MeshDraw& d : s.opaque) EXPECT_EQ(d.material, d.instance->material().get());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticBatchesChangeTest,
    ::testing::Values(Change{"hidden", [](MeshInstance& m, Node3D&, MaterialPtr) { m.hide(); }, 1},
                      Change{"removed", [](MeshInstance& m, Node3D& root, MaterialPtr) { root.remove_child(&m).reset(); }, 1},
                      Change{"no layers", [](MeshInstance& m, Node3D&, MaterialPtr) { m.set_layers(0); }, 1},
                      Change{"new material", [](MeshInstance& m, Node3D&, MaterialPtr b) { m.set_material(b); }, 2},
                      Change{"scaled", [](MeshInstance& m, Node3D&, MaterialPtr) { m.set_scale({1, 2, 1}); }, 2}),
    [](const auto& info) {
        // GoogleTest allows just letters, digits and underscores in these names, so "no layers"
        // becomes "no_layers".
        std::string n = info.param.what;
        for (char& c : n) c = c == ' ' ? '_' : c;
        return n;
    });

TEST_F(StaticBatchesTest, SeeThroughFarApartAndRangedMeshesStayApart) {
    auto glass = std::make_shared<Material>();
    glass->transparent = true;
    add({-1, 0, 0}, glass);
    add({1, 0, 0}, glass);
    // These two merge with each other but not with the red pair near ORIGIN, 30 away in z.
    add({0, -1, -30}, red);
    add({0, 1, -30}, red);  // a cell of their own
    add({-1, 0, 0}, red);
    add({1, 0, 0}, red);
    // Well inside the range from this camera, so both are drawn; having a range at all is what
    // keeps them out of a batch.
    add({0, 2, 0}, red)->set_visibility_range(50.0f);
    add({0, 3, 0}, red)->set_visibility_range(50.0f);
    const RenderScene s = run(STILL + 1);
    EXPECT_EQ(s.transparent.size(), 2u);
    EXPECT_EQ(collector.batches().live_count(), 2u) << "a batch per cell";
    EXPECT_EQ(batch_draws(s.opaque), 2) << "both batches reach the view";
    EXPECT_EQ(s.opaque.size(), 4u) << "the two ranged meshes on their own";
}

TEST_F(StaticBatchesTest, DetailTexturesStayApartWhileTheyAreDrawn) {
    red->triplanar = TextureHandle{.id = 7};
    add({-1, 0, 0}, red);
    add({1, 0, 0}, red);
    RenderQuality detail = RenderQuality::low();
    detail.surface_detail = true;
    EXPECT_EQ(run(STILL + 1, detail).opaque.size(), 2u);
    RenderQuality plain = detail;
    plain.surface_detail = false;
    // Two frames suffice here because the meshes have already been still through the run with
    // detail on.
    EXPECT_EQ(run(2, plain).opaque.size(), 1u);
    EXPECT_EQ(collect(detail).opaque.size(), 2u) << "the batch goes when detail comes back";
}

TEST_F(StaticBatchesTest, BatchesCastShadowsAndTheSwitchTurnsThemOff) {
    root.make_child<DirectionalLight>("sun")->set_shadows(true);
    add({-1, 0, 0}, red);
    add({1, 0, 0}, red);
    // The same material as the first pair, but with shadows off: a batch casts as a whole, so the
    // two pairs must not be mixed.
    add({0, 1, 0}, red)->set_casts_shadow(false);
    add({0, -1, 0}, red)->set_casts_shadow(false);
    RenderScene s = run(STILL + 1, RenderQuality::high());
    EXPECT_EQ(s.opaque.size(), 2u) << "casters and the others apart";
    ASSERT_EQ(s.casters.size(), 1u);
    EXPECT_EQ(s.casters[0].instance, nullptr);
    EXPECT_EQ((*s.casters[0].mesh)->triangle_count(), 24u);
    RenderQuality off = RenderQuality::high();
    // Turning merging off takes effect in the very next frame: four separate draws, two of them
    // casters, and no batch left alive.
    off.merge_static = false;
    s = collect(off);
    EXPECT_EQ(s.opaque.size(), 4u);
    EXPECT_EQ(s.casters.size(), 2u);
    EXPECT_EQ(collector.batches().live_count(), 0u);
}
