/*
 * Pins down the geometry that the Props builder makes and how it shares it out over meshes. An
 * ordinary builder sorts primitives into chunks by the cell of their centre and by size, and
 * lowers the number of sides on small radii, while a single builder keeps one chunk and all the
 * sides asked for. Most rules are written as tables of callbacks or positions that are run on
 * fresh builders. Results are read from mesh() where shape matters, or from the children that
 * commit() adds to a local Node where chunks, groups and materials matter.
 */
#include "kit/props.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/node3d.h"
#include "engine/render/mesh_instance.h"
#include "kit/mesh_checks.h"

namespace {

using mesh_checks::instances;

const glm::vec4 RED(1.0f, 0.0f, 0.0f, 1.0f);
// Used where a test needs exact sides or wants all its geometry in one mesh.
const Props::Options SINGLE{.single = true};

using Build = std::function<void(Props&)>;

// Makes a new builder for each call, so the count belongs to this one shape. Without options it
// measures the ordinary, reduced form.
int tris_of(const Build& build, Props::Options options = {}) {
    Props p(options);
    build(p);
    return p.tris();
}

// A null instance counts as being in no group. An expected false therefore proves nothing by
// itself about a null pointer; check the pointer, or a group it must have, first.
bool in_group(const MeshInstance* mi, std::string_view group) { return mi && mi->is_in_group(group); }

}  // namespace

// Four vertices for each of the six faces: a corner is not shared between faces, because each face
// needs its own normal to look flat.
TEST(Props, BoxHasTwelveTrianglesAndTwentyFourVertices) {
    Props p;
    p.box({1, 2, 3}, {0.05f, 0.3f, 2.0f}, RED);
    ASSERT_EQ(p.tris(), 12);
    const MeshPtr m = p.mesh();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->triangle_count(), 12u);
    EXPECT_EQ(m->vertices().size(), 24u);
}

// A closed cylinder has 4 triangles per side, while a cone or an open cylinder has 2. So 8 sides
// give 32 and 16 in a single builder, and 5 sides give 20 and 10 in a reduced one. Ordinary
// builders also stop at 12 sides: 20 or 40 sides asked for both end at 48 triangles, where the
// single builder gives 80 and 160.
TEST(Props, TessellationFollowsRadiusOutsideSingleBuilders) {
    struct Case {
        const char* what;
        Build build;
        int reduced;
        int single;
    };
    // The callbacks hold p by reference, so they may only run inside this test.
    const glm::vec3 p(0.0f);
    const Case cases[] = {
        {"sphere 0.5", [&](Props& b) { b.sphere(p, 0.5f, RED); }, 20, 64},
        {"sphere 1.0", [&](Props& b) { b.sphere(p, 1.0f, RED); }, 42, 64},
        {"sphere 2.0", [&](Props& b) { b.sphere(p, 2.0f, RED); }, 64, 64},
        {"cylinder 0.5", [&](Props& b) { b.cyl(p, 0.5f, 0.5f, 1.0f, RED); }, 20, 32},
        {"cone 0.5", [&](Props& b) { b.cyl(p, 0.5f, 0.0f, 1.0f, RED); }, 10, 16},
        {"cone on its point", [&](Props& b) { b.cyl(p, 0.0f, 0.5f, 1.0f, RED); }, 10, 16},
        {"open cylinder", [&](Props& b) { b.cyl(p, 0.5f, 0.5f, 1.0f, RED, 8, {}, false); }, 10, 16},
        {"20 sides at 3.8", [&](Props& b) { b.cyl(p, 3.8f, 3.8f, 1.0f, RED, 20); }, 48, 80},
        {"40 sides at 10", [&](Props& b) { b.cyl(p, 10.0f, 10.0f, 1.0f, RED, 40); }, 48, 160},
        {"5 sides stand", [&](Props& b) { b.cyl(p, 0.1f, 0.1f, 1.0f, RED, 5); }, 20, 20},
        {"capsule", [&](Props& b) { b.capsule(p, 0.42f, 0.45f, RED); }, 192, 192},
        {"sphere capped at 12 x 7", [&](Props& b) { b.sphere(p, 10.0f, RED, 20, 20); }, 2 * 12 * 6, 2 * 20 * 19},
        {"rod of 6 sides", [&](Props& b) { b.segment(p, {0, 3, 0}, 0.7f, RED); }, 24, 24},
        {"thin rod", [&](Props& b) { b.segment(p, {0, 3, 0}, 0.1f, RED); }, 20, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tris_of(c.build), c.reduced);
        EXPECT_EQ(tris_of(c.build, SINGLE), c.single);
    }
}

// Checks the winding, and also that no triangle faces a point inside the shape, which would catch
// a shape turned inside out as a whole.
TEST(Props, EveryPrimitiveTurnsClockwiseSeenFromOutside) {
    struct Case {
        const char* what;
        Build build;
        glm::vec3 centre;
    };
    // Away from the origin and turned about all three axes, so an offset or an angle that gets
    // lost changes the result.
    const glm::vec3 p(3.0f, -2.0f, 5.0f);
    const glm::vec3 tilt(0.4f, 1.1f, -0.7f);
    // The centre must match how each shape is placed. Boxes, spheres and capsules sit around p,
    // but a cylinder stands on it, so 2 m of height puts the centre 1 m up. A rod runs past its
    // end by half its radius: 3 m at radius 0.3 is 3.15 m long, with the centre 1.575 m along.
    const Case cases[] = {
        {"box", [&](Props& b) { b.box(p, {1, 2, 3}, RED); }, p},
        {"turned box", [&](Props& b) { b.box(p, {1, 0.2f, 3}, RED, tilt); }, p},
        {"cylinder", [&](Props& b) { b.cyl(p, 1, 1, 2, RED); }, p + glm::vec3(0, 1, 0)},
        {"frustum", [&](Props& b) { b.cyl(p, 1, 0.3f, 2, RED, 9); }, p + glm::vec3(0, 1, 0)},
        {"cone", [&](Props& b) { b.cyl(p, 1, 0, 2, RED); }, p + glm::vec3(0, 1, 0)},
        {"point-down cone", [&](Props& b) { b.cyl(p, 0, 1, 2, RED); }, p + glm::vec3(0, 1, 0)},
        {"thin disc", [&](Props& b) { b.cyl(p, 3, 3, 0.05f, RED, 12); }, p + glm::vec3(0, 0.025f, 0)},
        {"turned cylinder", [&](Props& b) { b.cyl(p, 1, 0.5f, 2, RED, 8, tilt); },
         p + Node3D::euler_basis(tilt) * glm::vec3(0, 1, 0)},
        {"sphere", [&](Props& b) { b.sphere(p, 1.5f, RED); }, p},
        {"ellipsoid", [&](Props& b) { b.sphere(p, 1.0f, RED, 10, 6, {0.5f, 0.8f, 1.6f}, tilt); }, p},
        {"capsule", [&](Props& b) { b.capsule(p, 0.5f, 1.0f, RED); }, p},
        {"slanted rod", [&](Props& b) { b.segment(p, p + glm::vec3(1, 2, -3), 0.3f, RED); },
         p + glm::normalize(glm::vec3(1, 2, -3)) * ((std::sqrt(14.0f) + 0.15f) * 0.5f)},
        {"rod along -z", [&](Props& b) { b.segment(p, p + glm::vec3(0, 0, -3), 0.3f, RED); },
         p + glm::vec3(0, 0, -1.575f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two kinds of builder can make different meshes from the same call, so both are
        // checked.
        for (const Props::Options options : {Props::Options{}, SINGLE}) {
            Props b(options);
            c.build(b);
            const MeshPtr m = b.mesh();
            ASSERT_TRUE(m);
            EXPECT_EQ(mesh_checks::counter_clockwise(*m), 0);
            EXPECT_EQ(mesh_checks::facing_centre(*m, c.centre), 0);
        }
    }
}

// Cell 0 of ordinary primitives reaches from -16 up to but not including 16 on an axis, and small
// ones split at 8 already. So 15.9 and 0 share a chunk, 16.0 starts the next one and -16.1 falls
// into cell -1. Height splits in the same way as x and z.
TEST(Props, PrimitivesLandInTheChunkOfTheirCentre) {
    struct Case {
        const char* what;
        glm::vec3 a, b;
        float size;  // box edge: below 1.2 small
        bool same;
    };
    const Case cases[] = {
        {"15.9 and 16.0 split", {15.9f, 0, 0}, {16.0f, 0, 0}, 2.0f, false},
        {"15.9 and 0 share cell 0", {15.9f, 0, 0}, {0, 0, 0}, 2.0f, true},
        {"-16.0 stays in cell 0", {-16.0f, 0, 0}, {0, 0, 0}, 2.0f, true},
        {"-16.1 is in cell -1", {-16.1f, 0, 0}, {-16.0f, 0, 0}, 2.0f, false},
        {"z edges split too", {0, 0, -15.9f}, {0, 0, -16.1f}, 2.0f, false},
        {"small 7.9 and 8.0 split", {7.9f, 0, 0}, {8.0f, 0, 0}, 0.5f, false},
        {"small 7.9 and 0 share", {7.9f, 0, 0}, {0, 0, 0}, 0.5f, true},
        {"height 20 is another cell", {5, 20, 5}, {5, 0, 5}, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props p;
        p.box(c.a, glm::vec3(c.size), RED);
        p.box(c.b, glm::vec3(c.size), RED);
        EXPECT_EQ(p.chunk_count(), c.same ? 1u : 2u);
        Node parent;
        ASSERT_TRUE(p.commit(parent));
        // Each chunk becomes one child of the parent, so more cells mean more mesh instances.
        EXPECT_EQ(parent.child_count(), c.same ? 1u : 2u);
    }
}

// The edge of 0.3 is below the small limit and 3.0 is above it, so the two get separate chunks
// although their centres are the same.
TEST(Props, SmallAndOrdinaryPrimitivesKeepApartInTheSameCell) {
    Props p;
    p.box({1, 0, 1}, glm::vec3(0.3f), RED);
    p.box({1, 0, 1}, glm::vec3(3.0f), RED);
    EXPECT_EQ(p.chunk_count(), 2u);
}

TEST(Props, WholePrimitiveGoesToTheChunkOfItsCentre) {
    // A long box across a chunk edge stays one piece.
    Props p;
    // The box spans x from 12 to 18 and crosses the edge at 16, but its centre at 15 decides.
    p.box({15.0f, 0, 0}, {6.0f, 1.0f, 1.0f}, RED);
    EXPECT_EQ(p.chunk_count(), 1u);
}

// The limit is 1.2 and is itself no longer small. The full extent counts, not the radius: a sphere
// of 0.59 measures 1.18 and is small, a cylinder of radius 0.6 measures 1.2 and is not. Stretching
// counts as well: radius 0.5 scaled by 1.3 gives 1.3. A capsule is treated as ordinary whatever
// its size.
TEST(Props, SmallMeansLargestExtentBelowLimit) {
    struct Case {
        const char* what;
        Build build;
        bool small;
    };
    const glm::vec3 o(0.0f);
    const Case cases[] = {
        {"box 1.19", [&](Props& b) { b.box(o, {1.19f, 0.2f, 0.2f}, RED); }, true},
        {"box 1.2", [&](Props& b) { b.box(o, {0.2f, 1.2f, 0.2f}, RED); }, false},
        {"rod 0.1 x 1.2", [&](Props& b) { b.segment(o, {0, 1.2f, 0}, 0.1f, RED); }, false},
        {"rod 0.1 x 1.1", [&](Props& b) { b.segment(o, {0, 1.1f, 0}, 0.1f, RED); }, true},
        {"cyl wide", [&](Props& b) { b.cyl(o, 0.6f, 0.1f, 0.3f, RED); }, false},
        {"cyl narrow", [&](Props& b) { b.cyl(o, 0.5f, 0.1f, 1.0f, RED); }, true},
        {"sphere 0.59", [&](Props& b) { b.sphere(o, 0.59f, RED); }, true},
        {"ellipsoid stretched", [&](Props& b) { b.sphere(o, 0.5f, RED, 8, 5, {1, 1.3f, 1}); }, false},
        {"capsule never", [&](Props& b) { b.capsule(o, 0.1f, 0.1f, RED); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props p;
        c.build(p);
        Node parent;
        MeshInstance* mi = p.commit(parent);
        ASSERT_TRUE(mi);
        EXPECT_EQ(in_group(mi, Props::DECOR_DETAIL), c.small);
        // The detail group comes on top of the general one and does not replace it.
        EXPECT_TRUE(in_group(mi, Props::DECOR));
    }
}

TEST(Props, GroupsFollowSingleAndDetailDistance) {
    {
        Props p;
        // The small box is added first, so its chunk is the first child and the one that commit()
        // returns.
        p.box({0, 0, 0}, glm::vec3(0.5f), RED);
        p.box({0, 0, 0}, glm::vec3(5.0f), RED);
        Node parent;
        MeshInstance* first = p.commit(parent);
        ASSERT_EQ(parent.child_count(), 2u);
        EXPECT_TRUE(in_group(first, Props::DECOR_DETAIL));
        const auto all = instances(parent);
        EXPECT_TRUE(in_group(all[1], Props::DECOR));
        EXPECT_FALSE(in_group(all[1], Props::DECOR_DETAIL));
    }
    {
        Props p(SINGLE);
        p.box({0, 0, 0}, glm::vec3(0.5f), RED);
        // Neither the 100 m between the boxes nor their sizes split a single builder, and its mesh
        // joins no group even with a small box in it.
        p.box({100, 0, 0}, glm::vec3(5.0f), RED);
        Node parent;
        MeshInstance* mi = p.commit(parent);
        ASSERT_EQ(parent.child_count(), 1u);
        EXPECT_TRUE(mi->groups().empty());
    }
    {
        Props p;
        // A distance of zero switches the detail group off: the box is still small but is only in
        // the general group.
        p.set_detail_far(0.0f);
        p.box({0, 0, 0}, glm::vec3(0.5f), RED);
        Node parent;
        MeshInstance* mi = p.commit(parent);
        EXPECT_TRUE(in_group(mi, Props::DECOR));
        EXPECT_FALSE(in_group(mi, Props::DECOR_DETAIL));
    }
}

// The boxes at 100 and 101 share a chunk, the one at 0 gets its own. The chunk at 100 comes first
// because it was used first, not because of its position, and holds both its boxes with 24
// triangles.
TEST(Props, CommitSharesOneMaterialInOrderOfFirstUse) {
    Props p;
    p.box({100, 0, 0}, glm::vec3(2.0f), RED);
    p.box({0, 0, 0}, glm::vec3(2.0f), RED);
    p.box({101, 0, 0}, glm::vec3(2.0f), RED);
    Node parent;
    MeshInstance* first = p.commit(parent, true);
    const auto all = instances(parent);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(first, all[0]);
    EXPECT_EQ(all[0]->mesh()->triangle_count(), 24u);
    EXPECT_GT(all[0]->mesh()->bounds().center().x, 50.0f);
    // Compares the pointers: the chunks must share the same material object, not two equal ones.
    EXPECT_EQ(all[0]->material(), all[1]->material());
    EXPECT_EQ(first->material()->shading, Material::Shading::UNSHADED);
    EXPECT_TRUE(first->material()->use_vertex_color);

    Props lit;
    lit.box({0, 0, 0}, glm::vec3(2.0f), RED);
    EXPECT_EQ(lit.commit(parent)->material()->shading, Material::Shading::LIT);
}

TEST(Props, VerticesCarryColourAndMergeAtCommit) {
    // The single builder keeps the 8 x 5 sphere as asked. It has 64 triangles, which would need
    // 192 vertices if none were shared, against 34 after merging.
    Props p(SINGLE);
    p.sphere({0, 0, 0}, 1.0f, RED, 8, 5);
    const MeshPtr m = p.mesh();
    ASSERT_TRUE(m);
    // 8 columns on 4 inner rings (the seam shared) plus one vertex per pole.
    EXPECT_EQ(m->vertices().size(), 4u * 8u + 2u);
    for (const Vertex& v : m->vertices()) EXPECT_EQ(v.color, RED);
}

// An off builder still returns an instance, hidden and in no group, with a tiny mesh and a
// material. A caller can go on using the result of commit() without a null check, which is not so
// for an ordinary builder that is merely empty.
TEST(Props, OffBuilderAddsNothingAndCommitsAStub) {
    Props p(Props::Options{.off = true});
    p.box({0, 0, 0}, glm::vec3(1.0f), RED);
    p.cyl({0, 0, 0}, 1, 1, 1, RED);
    p.sphere({0, 0, 0}, 1, RED);
    p.capsule({0, 0, 0}, 1, 1, RED);
    p.segment({0, 0, 0}, {0, 1, 0}, 0.1f, RED);
    EXPECT_EQ(p.tris(), 0);
    EXPECT_EQ(p.chunk_count(), 0u);
    EXPECT_FALSE(p.mesh());
    Node parent;
    MeshInstance* stub = p.commit(parent);
    ASSERT_TRUE(stub);
    EXPECT_EQ(parent.child_count(), 1u);
    EXPECT_FALSE(stub->is_visible());
    ASSERT_TRUE(stub->material());
    ASSERT_TRUE(stub->mesh());
    EXPECT_NEAR(stub->mesh()->bounds().size().x, 0.01f, 1e-6f);
    EXPECT_TRUE(stub->groups().empty());
}

// Nothing added means a null result and an untouched parent, so callers that may build nothing
// have to check the pointer.
TEST(Props, EmptyCommitAddsNothing) {
    Props p;
    Node parent;
    EXPECT_EQ(p.commit(parent), nullptr);
    EXPECT_EQ(parent.child_count(), 0u);
    EXPECT_FALSE(p.mesh());
}

// A rod of 0.5 mm counts as having no length. Triangles are dropped one by one rather than by
// shape, which is why the flat box keeps two for its top and two for its bottom.
TEST(Props, DegenerateShapesAddNothing) {
    Props p;
    p.segment({1, 1, 1}, {1, 1, 1.0005f}, 0.2f, RED);
    p.cyl({0, 0, 0}, 0.0f, 0.0f, 1.0f, RED);
    p.sphere({0, 0, 0}, 0.0f, RED);
    p.box({0, 0, 0}, {1, 0, 1}, RED);  // its top and bottom survive, the four sides collapse
    EXPECT_EQ(p.tris(), 4);
    EXPECT_EQ(p.chunk_count(), 1u);
}

// The overshoot is at the far end only: 3 + 0.4 / 2 = 3.2, while the start stays at 1.
TEST(Props, RodOvershootsItsEndByHalfItsRadius) {
    Props p(SINGLE);
    p.segment({0, 1, 0}, {0, 3, 0}, 0.4f, RED);
    const MeshPtr m = p.mesh();
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->bounds().min.y, 1.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().max.y, 3.2f, 1e-5f);
}

TEST(Props, RotationIsYawAfterPitchAfterRoll) {
    Props p(SINGLE);
    // Angles are in radians, in the order pitch, yaw, roll. A quarter turn of yaw swaps the
    // extents, so 4 along x and 2 along z become 2 and 4.
    p.box({0, 0, 0}, {4, 1, 2}, RED, {0, 1.5707963f, 0});
    const Aabb b = p.mesh()->bounds();
    EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 4.0f, 1e-4f);

    // A cylinder turned by pitch a quarter turn lies along +z.
    Props c(SINGLE);
    c.cyl({0, 0, 0}, 0.1f, 0.1f, 3.0f, RED, 8, {1.5707963f, 0, 0});
    EXPECT_NEAR(c.mesh()->bounds().max.z, 3.0f, 1e-4f);
}

// Position, height and size, each of which would split an ordinary builder, have no effect here.
TEST(Props, SingleBuilderUsesOneChunkAtTheOrigin) {
    Props p(SINGLE);
    p.box({-40, 0, 0}, glm::vec3(0.2f), RED);
    p.box({40, 30, 90}, glm::vec3(5.0f), RED);
    EXPECT_EQ(p.chunk_count(), 1u);
    EXPECT_EQ(p.mesh()->triangle_count(), 24u);
}
