/*
 * Checks the store of shared meshes and materials, mostly by comparing pointers: equal requests
 * must give the same object, different ones must not. The unit shapes and discs are reached
 * through their own methods and custom meshes through store and fetch, with the unit names
 * reserved. Static helpers accept a null cache and then make a fresh mesh for the caller.
 */
#include "kit/mesh_cache.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "kit/mesh_checks.h"

namespace {

const glm::vec4 ORANGE(0.9f, 0.5f, 0.1f, 1.0f);

// Compares corner by corner with a tolerance; the printed index tells which axis is off, 0 for x
// to 2 for z.
void expect_box(const Aabb& b, glm::vec3 lo, glm::vec3 hi) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], lo[i], 1e-5f) << i;
        EXPECT_NEAR(b.max[i], hi[i], 1e-5f) << i;
    }
}

}  // namespace

// The key is the colour together with the unshaded flag, so a blue of 0.2 in place of 0.1 makes a
// second material and the flag a third.
TEST(MeshCache, SameColourAndFlagShareOneMaterial) {
    MeshCache cache;
    const MaterialPtr a = cache.mat(ORANGE);
    EXPECT_EQ(cache.mat(ORANGE), a);
    const MaterialPtr lit_other = cache.mat({0.9f, 0.5f, 0.2f, 1.0f});
    EXPECT_NE(lit_other, a);
    const MaterialPtr unshaded = cache.mat(ORANGE, true);
    EXPECT_NE(unshaded, a);
    EXPECT_EQ(cache.mat(ORANGE, true), unshaded);
    EXPECT_EQ(unshaded->shading, Material::Shading::UNSHADED);
    EXPECT_EQ(a->shading, Material::Shading::LIT);
    EXPECT_EQ(a->albedo, ORANGE);
    EXPECT_EQ(cache.material_count(), 3u);
}

TEST(MeshCache, EnhancesEachMaterialOnceWhenMade) {
    int calls = 0;
    // The hook runs when a material is created and not when it is looked up again. It captures the
    // counter by reference, so the counter is declared before the cache and outlives it.
    MeshCache cache([&calls](Material& m) {
        ++calls;
        m.roughness = 0.25f;
    });
    const MaterialPtr a = cache.mat(ORANGE);
    cache.mat(ORANGE);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(a->roughness, 0.25f);
    cache.mat(ORANGE, true);
    // The unshaded variant is a material of its own, so the hook runs for it too.
    EXPECT_EQ(calls, 2);
}

TEST(MeshCache, NonFiniteColourStillGivesAMaterial) {
    MeshCache cache;
    const MaterialPtr m = cache.mat({std::nanf(""), 0.5f, 0.5f, 1.0f});
    ASSERT_TRUE(m);
    // NaN never equals itself, so a key compared as plain floats would miss every time and add
    // another material per call.
    EXPECT_EQ(cache.mat({std::nanf(""), 0.5f, 0.5f, 1.0f}), m);
}

TEST(MeshCache, UnitMeshesHaveTheirSizes) {
    MeshCache cache;
    ASSERT_TRUE(cache.sphere() && cache.cylinder() && cache.cube());
    // Ten sides put corners on ±z but not on ±x.
    const float x = std::sin(0.4f * 3.14159265f);
    expect_box(cache.sphere()->bounds(), {-x, -1.0f, -1.0f}, {x, 1.0f, 1.0f});
    expect_box(cache.cylinder()->bounds(), {-x, -1.0f, -1.0f}, {x, 1.0f, 1.0f});
    expect_box(cache.cube()->bounds(), glm::vec3(-0.5f), glm::vec3(0.5f));
    EXPECT_EQ(cache.sphere()->triangle_count(), 2u * 10u * 5u);
    // Ten sides of two triangles make 20, and the two caps of ten make another 20.
    EXPECT_EQ(cache.cylinder()->triangle_count(), 10u * 4u);
    EXPECT_EQ(cache.cube()->triangle_count(), 12u);
    for (const MeshPtr& m : {cache.sphere(), cache.cylinder(), cache.cube()}) {
        EXPECT_EQ(mesh_checks::counter_clockwise(*m), 0);
    }
    EXPECT_EQ(cache.sphere(), cache.sphere());
    EXPECT_EQ(cache.fetch("sphere"), cache.sphere());
    EXPECT_EQ(cache.fetch("cyl"), cache.cylinder());
    EXPECT_EQ(cache.fetch("cube"), cache.cube());
}

TEST(MeshCache, DiscsAreHalfUnitCylindersOnePerSideCount) {
    MeshCache cache;
    struct Case {
        int asked, sides;
    };
    // Side counts are kept to 3..64.
    for (const Case c : {Case{12, 12}, Case{3, 3}, Case{1, 3}, Case{-5, 3}, Case{64, 64}, Case{500, 64}}) {
        SCOPED_TRACE(c.asked);
        const MeshPtr d = cache.disc(c.asked);
        ASSERT_TRUE(d);
        EXPECT_EQ(d, cache.disc(c.sides));
        // Sides of two triangles and two caps of one triangle per side.
        EXPECT_EQ(d->triangle_count(), 4u * static_cast<size_t>(c.sides));
        EXPECT_NEAR(d->bounds().min.y, -0.5f, 1e-5f);
        EXPECT_NEAR(d->bounds().max.y, 0.5f, 1e-5f);
        // Only z is checked for width: every side count puts a corner on +z, whereas the reach
        // along x varies with the number of sides.
        EXPECT_NEAR(d->bounds().max.z, 0.5f, 1e-5f);
        EXPECT_EQ(mesh_checks::counter_clockwise(*d), 0);
    }
    // Six requests leave three discs, 12, 3 and 64, because the count is clamped before the
    // lookup: 1 and -5 share the disc of 3, and 500 shares that of 64.
    EXPECT_EQ(cache.disc_count(), 3u);
    EXPECT_NE(cache.disc(8), cache.disc(9));
}

TEST(MeshCache, HelpersUseTheCacheOrMakeAMeshForTheCallerAlone) {
    MeshCache cache;
    EXPECT_EQ(MeshCache::sphere_of(&cache), cache.sphere());
    EXPECT_EQ(MeshCache::cube_of(&cache), cache.cube());
    EXPECT_EQ(MeshCache::disc_of(&cache, 7), cache.disc(7));
    // Without a cache nothing is shared, not even between two calls.
    const MeshPtr own_sphere = MeshCache::sphere_of(nullptr);
    const MeshPtr own_cube = MeshCache::cube_of(nullptr);
    const MeshPtr own_disc = MeshCache::disc_of(nullptr, 7);
    ASSERT_TRUE(own_sphere && own_cube && own_disc);
    // The first mesh is still held here, so a new one cannot reuse its address and the pointers
    // differ only if a second mesh was really made.
    EXPECT_NE(own_sphere, MeshCache::sphere_of(nullptr));
    EXPECT_NE(own_cube, MeshCache::cube_of(nullptr));
    EXPECT_NE(own_disc, MeshCache::disc_of(nullptr, 7));
    EXPECT_NE(own_cube, cache.cube());
    // The same shapes either way.
    EXPECT_EQ(own_sphere->triangle_count(), cache.sphere()->triangle_count());
    EXPECT_EQ(own_cube->triangle_count(), cache.cube()->triangle_count());
    EXPECT_EQ(own_disc->triangle_count(), cache.disc(7)->triangle_count());
}

TEST(MeshCache, TwoCachesShareNothing) {
    MeshCache a;
    MeshCache b;
    EXPECT_NE(a.sphere(), b.sphere());
    EXPECT_NE(a.cube(), b.cube());
    EXPECT_NE(a.cylinder(), b.cylinder());
    EXPECT_NE(a.disc(10), b.disc(10));
    EXPECT_NE(a.mat(ORANGE), b.mat(ORANGE));
}

TEST(MeshCache, StoresAndFetchesByKey) {
    MeshCache cache;
    EXPECT_EQ(cache.fetch("stripe"), nullptr);
    auto a = std::make_shared<const Mesh>();
    auto b = std::make_shared<const Mesh>();
    EXPECT_TRUE(cache.store("stripe", a));
    EXPECT_EQ(cache.fetch("stripe"), a);
    // Storing under a key already in use replaces the mesh and still reports success.
    EXPECT_TRUE(cache.store("stripe", b));
    EXPECT_EQ(cache.fetch("stripe"), b);
}

TEST(MeshCache, RefusesTheUnitNamesAndNullMeshes) {
    MeshCache cache;
    // Fetched before the refused stores, so the later comparison shows that the shared sphere was
    // not replaced.
    const MeshPtr sphere = cache.sphere();
    for (const char* name : {"sphere", "cyl", "cube"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cache.store(name, std::make_shared<const Mesh>()));
    }
    EXPECT_EQ(cache.fetch("sphere"), sphere);
    EXPECT_FALSE(cache.store("other", nullptr));
    // A refused null leaves no entry behind, so the key still reads as absent.
    EXPECT_EQ(cache.fetch("other"), nullptr);
}
