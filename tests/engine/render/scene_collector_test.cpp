/*
 * Builds small node trees, runs the collector over them and checks the lists in the resulting
 * scene: what is drawn, in which order, and what casts shadows. The fixture owns the tree and one
 * collector; a test adds nodes, collects, then reads the scene, whose draws point back at the
 * nodes. Tests that collect repeatedly use the same collector, so they also show that changes
 * between frames are picked up.
 */
#include "engine/render/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/world_environment.h"

namespace {

// The camera sits at z = 10 and looks down -z, so a mesh at height 0 and depth z lies 10 - z in
// front of it; a z above 10 is behind it.
class SceneCollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        cam = root.make_child<Camera3D>("cam");
        cam->set_position({0, 0, 10});
        cam->set_current(true);
        opaque = std::make_shared<Material>();
        glass = std::make_shared<Material>();
        glass->transparent = true;
    }

    MeshInstance* add(glm::vec3 pos, MaterialPtr m, const char* name = "") {
        auto* inst = root.make_child<MeshInstance>(cube, std::move(m), name);
        inst->set_position(pos);
        return inst;
    }

    // The scene is new on each call but the collector is not: calling this again stands for the
    // next frame. The default low quality yields no shadow casters, so shadow tests must ask for
    // high.
    RenderScene collect(RenderQuality q = RenderQuality::low()) {
        RenderScene out;
        collector.collect(root, 4.0f / 3.0f, q, out);
        return out;
    }

    Node3D root{"root"};
    // Not owned: the root owns its children, and this pointer dangles once the camera has been
    // removed and destroyed.
    Camera3D* cam = nullptr;
    MeshPtr cube = std::make_shared<const Mesh>(PrimitiveMeshes::cube());
    MaterialPtr opaque;
    MaterialPtr glass;
    SceneCollector collector;
};

}  // namespace

TEST_F(SceneCollectorTest, TransparentItemsComeFarToNear) {
    // Added out of order on purpose. The depths from the camera are far 40, dust 20, mid 15, tag
    // 10 and near 5, so the particles and the label must land between the meshes.
    add({0, 0, -5}, glass, "mid");
    add({0, 0, 5}, glass, "near");
    add({0, 0, -30}, glass, "far");
    auto* p = root.make_child<Particles>("dust");
    p->set_position({0, 0, -10});
    p->settings().amount = 4;
    p->advance(0.5);
    auto* label = root.make_child<Label3D>("tag");
    label->set_position({0, 0, 0});
    const RenderScene s = collect();
    ASSERT_EQ(s.blended.size(), 5u);
    for (size_t i = 1; i < s.blended.size(); ++i) EXPECT_GE(s.blended[i - 1].depth, s.blended[i].depth);
    // A blended entry holds a kind and an index; for a mesh, the index leads into the transparent
    // list, which need not be in drawing order itself.
    EXPECT_EQ(s.transparent[s.blended[0].index].instance->name(), "far");
    EXPECT_EQ(s.blended[1].kind, BlendedDraw::Kind::PARTICLES);
    EXPECT_EQ(s.transparent[s.blended[2].index].instance->name(), "mid");
    EXPECT_EQ(s.blended[3].kind, BlendedDraw::Kind::LABEL);
    EXPECT_EQ(s.transparent[s.blended[4].index].instance->name(), "near");
    EXPECT_TRUE(s.opaque.empty());
}

TEST_F(SceneCollectorTest, SkipsHiddenLayerlessFarAndOffScreenMeshes) {
    // The control: the other meshes below each differ from it in something that must keep them
    // out.
    add({0, 0, 0}, opaque, "drawn");
    add({0, 0, 0}, opaque, "hidden")->hide();
    add({0, 0, 0}, opaque, "no layers")->set_layers(0);
    // 70 from the camera, past its range of 50, though straight ahead.
    add({0, 0, -60}, opaque, "beyond range")->set_visibility_range(50.0f);
    add({0, 0, 30}, opaque, "behind the camera");
    add({300, 0, 0}, opaque, "off to the side");
    auto* group = root.make_child<Node3D>("group");
    group->hide();
    // Not hidden itself; it must drop out because its parent is.
    group->make_child<MeshInstance>(cube, opaque, "under a hidden parent");
    root.make_child<MeshInstance>(nullptr, opaque, "no mesh");
    const RenderScene s = collect();
    ASSERT_EQ(s.opaque.size(), 1u);
    EXPECT_EQ(s.opaque[0].instance->name(), "drawn");
    EXPECT_EQ(s.objects(), 1);
}

TEST_F(SceneCollectorTest, OpaqueMeshesAreGroupedByMaterial) {
    auto other = std::make_shared<Material>();
    // The two materials alternate in tree order, which would mean five switches. All six meshes
    // lie at z = 0, so depth does not pull the groups apart.
    for (int i = 0; i < 6; ++i) add({static_cast<float>(i % 3), 0, 0}, i % 2 ? opaque : other);
    const RenderScene s = collect();
    ASSERT_EQ(s.opaque.size(), 6u);
    int switches = 0;
    // Adds 1 for each neighbouring pair whose materials differ; two whole groups give exactly 1.
    for (size_t i = 1; i < s.opaque.size(); ++i) switches += s.opaque[i].material != s.opaque[i - 1].material;
    EXPECT_EQ(switches, 1);
}

TEST_F(SceneCollectorTest, PicksTheCurrentCameraAndFindsEnvironmentAndSun) {
    auto* other = root.make_child<Camera3D>("other");
    other->set_position({0, 50, 0});
    auto* env = root.make_child<WorldEnvironment>("env");
    auto* sun = root.make_child<DirectionalLight>("sun");
    // The sun shines along its own -z, so turning it by -1 radian about x tips the light downward:
    // y becomes -sin(1), about -0.84.
    sun->set_rotation({-1.0f, 0, 0});
    RenderScene s = collect();
    EXPECT_EQ(s.camera, cam);
    EXPECT_EQ(s.environment, &env->environment());
    EXPECT_EQ(s.sun, sun);
    EXPECT_LT(s.sun_direction.y, 0.0f);
    EXPECT_NEAR(s.camera_pos.z, 10.0f, 1e-5);
    // The old camera is released before the new one is chosen, so the result does not depend on
    // how two current cameras would be ranked.
    cam->set_current(false);
    other->set_current(true);
    s = collect();
    EXPECT_EQ(s.camera, other);
}

TEST_F(SceneCollectorTest, WithoutCameraNothingIsDrawn) {
    cam->set_current(false);
    // remove_child() hands ownership back, and reset() destroys the camera at once; cam must not
    // be used after this.
    root.remove_child(cam).reset();
    add({0, 0, 0}, opaque);
    const RenderScene s = collect();
    EXPECT_EQ(s.camera, nullptr);
    EXPECT_EQ(s.objects(), 0);
}

TEST_F(SceneCollectorTest, ShadowCastersOnlyWhenTheSunAndQualityAllow) {
    auto* sun = root.make_child<DirectionalLight>("sun");
    add({0, 0, 0}, opaque, "caster");
    add({0, 0, 0}, glass, "transparent");
    auto quiet = std::make_shared<Material>();
    quiet->casts_shadow = false;
    add({0, 0, 0}, quiet, "material says no");
    add({0, 0, 0}, opaque, "instance says no")->set_casts_shadow(false);
    // 30 behind the camera, so it is not drawn, yet an unrotated sun shines down -z and carries
    // its shadow into the view. It is the second of the two casters expected below.
    add({0, 0, 40}, opaque, "behind the camera, shadow still falls in view");
    EXPECT_TRUE(collect(RenderQuality::high()).casters.empty());  // the sun has shadows off
    sun->set_shadows(true);
    EXPECT_TRUE(collect(RenderQuality::low()).casters.empty());
    const RenderScene s = collect(RenderQuality::high());
    ASSERT_EQ(s.casters.size(), 2u);
    EXPECT_EQ(s.casters[0].instance->name(), "caster");
}

namespace {

// A game-side kind of mesh: still drawn as a mesh.
class Decor final : public MeshInstance {
public:
    using MeshInstance::MeshInstance;
};

}  // namespace

TEST_F(SceneCollectorTest, MeshesFollowTheirParentsBetweenFramesAndSubclassesCount) {
    auto* arm = root.make_child<Node3D>("arm");
    // A node without a transform stands between arm and piece; movement and hiding must still pass
    // through it.
    auto* holder = arm->make_child<Node>("plain holder");
    auto* piece = holder->make_child<Decor>(cube, opaque, "piece");
    piece->set_position({1, 0, 0});
    RenderScene s = collect();
    ASSERT_EQ(s.opaque.size(), 1u);
    EXPECT_EQ(s.opaque[0].instance, piece);
    EXPECT_NEAR(s.opaque[0].model[3].x, 1.0f, 1e-6);

    struct Move {
        const char* what;
        std::function<void()> apply;
        glm::vec3 at;
    };
    // The moves add up, each starting from the last. The arm lifts the piece from (1, 0, 0) to (1,
    // 2, 0), the quarter turn about y takes its x offset to -z, giving (0, 2, -1), and the root
    // then shifts it by -3 in z.
    const Move moves[] = {
        {"arm moved", [&] { arm->set_position({0, 2, 0}); }, {1, 2, 0}},
        {"arm turned", [&] { arm->set_rotation({0, static_cast<float>(M_PI / 2), 0}); }, {0, 2, -1}},
        {"root moved", [&] { root.set_position({0, 0, -3}); }, {0, 2, -4}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply();
        s = collect();
        ASSERT_EQ(s.opaque.size(), 1u);
        EXPECT_NEAR(s.opaque[0].model[3].x, m.at.x, 1e-5);
        EXPECT_NEAR(s.opaque[0].model[3].y, m.at.y, 1e-5);
        EXPECT_NEAR(s.opaque[0].model[3].z, m.at.z, 1e-5);
        const glm::mat4 world = piece->global_transform();
        // Compared exactly, without a tolerance: the collected matrix must be the very one the
        // node reports.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(s.opaque[0].model[c], world[c]);
    }
    arm->hide();
    EXPECT_TRUE(collect().opaque.empty()) << "a hidden ancestor hides the subtree";
}

TEST_F(SceneCollectorTest, OpaqueMeshesOfOneKindComeNearToFar) {
    auto other = std::make_shared<Material>();
    // Depths are 30, 5 and 10 in the order added. The nearest mesh has a different material from
    // the other two, but one with the same settings, so distance decides.
    MeshInstance* far = add({0, 0, -20}, opaque, "far");
    MeshInstance* near = add({0, 0, 5}, other, "near");
    MeshInstance* middle = add({0, 0, 0}, opaque, "middle");
    const RenderScene s = collect();
    ASSERT_EQ(s.opaque.size(), 3u);
    EXPECT_EQ(s.opaque[0].instance, near);
    EXPECT_EQ(s.opaque[1].instance, middle);
    EXPECT_EQ(s.opaque[2].instance, far);
}

TEST_F(SceneCollectorTest, OpaqueOrderIsTheOneSortingTheDrawsGives) {
    // Many ties (same material and mesh) and mixed kinds: the list comes out exactly as sorting
    // the draws, in the order the walk meets them, with opaque_before would leave it.
    auto textured = std::make_shared<Material>();
    textured->two_sided = true;
    auto flat = std::make_shared<Material>();
    flat->shading = Material::Shading::UNSHADED;
    const MaterialPtr materials[] = {opaque, textured, flat};
    const MeshPtr meshes[] = {cube, std::make_shared<const Mesh>(PrimitiveMeshes::cube())};
    std::vector<MeshDraw> walked;
    for (int i = 0; i < 90; ++i) {
        // Since 7 leaves 1 when divided by 3, this picks material i % 3, while the mesh changes
        // after every three. For i = 4 that is the textured material, the second mesh, x = 0 and
        // depth 10.5. Each pair of material and mesh occurs 15 times at one depth.
        const MaterialPtr& m = materials[(i * 7) % 3];
        auto* inst = root.make_child<MeshInstance>(meshes[(i / 3) % 2], m, "m");
        // Three depths, so depth ties too.
        const float z = -static_cast<float>(i % 3) * 0.5f;
        inst->set_position({static_cast<float>(i % 9) - 4.0f, static_cast<float>(i / 9) * 0.3f - 1.0f, z});
        MeshDraw d;
        d.instance = inst;
        // The address of the instance's own mesh pointer, so the draw owns nothing and the
        // instance must outlive it.
        d.mesh = &inst->mesh();
        d.material = m.get();
        d.depth = 10.0f - z;  // the camera at z = 10 looks down -z
        walked.push_back(d);
    }
    const RenderScene s = collect();
    ASSERT_EQ(s.opaque.size(), walked.size());
    // std::sort promises no order for ties, but the same algorithm with the same comparisons on
    // the same sequence repeats its result. This holds only if the draws were pushed in the order
    // the children were added.
    std::sort(walked.begin(), walked.end(), SceneCollector::opaque_before);
    for (size_t i = 0; i < walked.size(); ++i) EXPECT_EQ(s.opaque[i].instance, walked[i].instance) << i;
}
