/*
 * Checks that instances share one mesh and material until one asks for a copy of its own, and that
 * world bounds follow the whole chain of parents. Writes through the own copy are compared with
 * the shared material, which must keep its values.
 */
#include "engine/render/mesh_instance.h"

#include <gtest/gtest.h>

#include "engine/render/primitive_meshes.h"

TEST(MeshInstance, SharedMaterialStaysUntouchedByOwnCopies) {
    auto shared = std::make_shared<Material>();
    shared->albedo = {0.2f, 0.4f, 0.6f, 1.0f};
    auto mesh = std::make_shared<const Mesh>(PrimitiveMeshes::cube());
    MeshInstance a(mesh, shared), b(mesh, shared);
    EXPECT_EQ(a.material(), b.material());
    EXPECT_EQ(a.mesh(), b.mesh());

    Material& own = a.own_material();
    own.albedo.a = 0.3f;
    own.transparent = true;
    EXPECT_NE(a.material(), shared);
    EXPECT_EQ(b.material(), shared);
    EXPECT_FLOAT_EQ(shared->albedo.a, 1.0f);
    EXPECT_FALSE(shared->transparent);
    EXPECT_FLOAT_EQ(a.material()->albedo.g, 0.4f);  // the copy starts as the shared one
    // Asking again hands back the same copy.
    EXPECT_EQ(&a.own_material(), &own);
    // Replacing the material makes the next own copy afresh.
    a.set_material(shared);
    // Replacing the material must also forget that a copy was made; otherwise this write would
    // land in the shared one and turn its red from 0.2 to 1.
    a.own_material().albedo.r = 1.0f;
    EXPECT_FLOAT_EQ(shared->albedo.r, 0.2f);
}

TEST(MeshInstance, OwnMaterialWithoutAnyMaterialIsADefaultOne) {
    MeshInstance a;
    a.own_material().albedo = {1, 0, 0, 1};
    ASSERT_TRUE(a.material());
    EXPECT_EQ(a.material()->albedo, glm::vec4(1, 0, 0, 1));
}

TEST(MeshInstance, WorldBoundsFollowTheNodeAndItsParents) {
    Node3D parent;
    parent.set_position({0, 10, 0});
    auto* inst = parent.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::cube()), nullptr);
    inst->set_position({2, 0, 0});
    inst->set_scale({2, 2, 2});
    const Aabb b = inst->world_bounds();
    // The cube's half size 0.5 is doubled to 1, so x runs 2 - 1 to 2 + 1 and y starts at 10 - 1.
    EXPECT_NEAR(b.min.x, 1.0f, 1e-5);
    EXPECT_NEAR(b.max.x, 3.0f, 1e-5);
    EXPECT_NEAR(b.min.y, 9.0f, 1e-5);
    // Without a mesh there is nothing to bound.
    EXPECT_TRUE(MeshInstance().world_bounds().empty);
}
