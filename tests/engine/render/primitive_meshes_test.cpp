/*
 * Checks that the generated solids wind their triangles clockwise, point their normals outward and
 * fill the asked bounds, then looks closer at the cube and the quad. The solids come from one
 * table, which both looping tests build anew. The outward test relies on each solid being convex
 * and centred on the origin.
 */
#include "engine/render/primitive_meshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    Mesh mesh;
    glm::vec3 half;  // half extents of the bounds
};

// The half extents follow from the arguments: a cube of 1 x 2 x 3 reaches 0.5, 1 and 1.5 from its
// centre, and the frustum takes the larger of its two radii, 0.5, for x and z.
std::vector<Case> cases() {
    std::vector<Case> out;
    out.push_back({"cube", PrimitiveMeshes::cube({1, 2, 3}), {0.5f, 1.0f, 1.5f}});
    out.push_back({"sphere", PrimitiveMeshes::sphere(1.0f, 12, 6), {1.0f, 1.0f, 1.0f}});
    out.push_back({"cylinder", PrimitiveMeshes::cylinder(1.0f, 1.0f, 2.0f, 12, 1), {1.0f, 1.0f, 1.0f}});
    out.push_back({"frustum with bands", PrimitiveMeshes::cylinder(0.25f, 0.5f, 1.0f, 8, 3), {0.5f, 0.5f, 0.5f}});
    out.push_back({"cone", PrimitiveMeshes::cone(0.5f, 2.0f, 12), {0.5f, 1.0f, 0.5f}});
    return out;
}

}  // namespace

// Seen from outside, every triangle runs clockwise: its (b - a) x (c - a) points inward.
TEST(PrimitiveMeshes, EveryTriangleIsClockwiseSeenFromOutside) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        const auto& v = c.mesh.vertices();
        const auto& idx = c.mesh.indices();
        ASSERT_GT(idx.size(), 0u);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, d = v[idx[i + 2]].position;
            const glm::vec3 n = glm::cross(b - a, d - a);
            // With the origin inside a convex solid, a face's centroid also serves as an outward
            // direction, so the sign of the dot product tells inward from outward. A solid
            // standing on y = 0 would give 0 for its base and fail.
            const glm::vec3 centroid = (a + b + d) / 3.0f;
            ASSERT_GT(glm::dot(n, n), 0.0f) << "degenerate triangle " << i / 3;
            EXPECT_LT(glm::dot(n, centroid), 0.0f) << "triangle " << i / 3;
            // Normals point out of the surface, on the same side as the face.
            EXPECT_GT(glm::dot(v[idx[i]].normal, centroid), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(PrimitiveMeshes, BoundsMatchTheAskedSizes) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.what);
        const Aabb& b = c.mesh.bounds();
        for (int k = 0; k < 3; ++k) {
            // Testing both ends also pins the centre to the origin.
            EXPECT_NEAR(b.max[k], c.half[k], 1e-4);
            EXPECT_NEAR(b.min[k], -c.half[k], 1e-4);
        }
    }
}

TEST(PrimitiveMeshes, CubeHasTwentyFourVerticesAndTwelveTriangles) {
    const Mesh cube = PrimitiveMeshes::cube();
    EXPECT_EQ(cube.triangle_count(), 12u);
    EXPECT_EQ(cube.vertices().size(), 24u);  // flat faces: corners are not shared between faces
}

TEST(PrimitiveMeshes, QuadFacesPlusZWithTextureCorners) {
    const Mesh q = PrimitiveMeshes::quad({2, 1});
    ASSERT_EQ(q.triangle_count(), 2u);
    const auto& v = q.vertices();
    const auto& idx = q.indices();
    const glm::vec3 n = glm::cross(v[idx[1]].position - v[idx[0]].position, v[idx[2]].position - v[idx[0]].position);
    EXPECT_LT(n.z, 0.0f);  // clockwise seen from +z
    for (const auto& vert : v) {
        EXPECT_EQ(vert.normal, glm::vec3(0, 0, 1));
        // u grows with x and v falls as y grows: the top left corner, x < 0 and y > 0, has uv (0,
        // 0).
        EXPECT_EQ(vert.uv.x, vert.position.x > 0 ? 1.0f : 0.0f);
        EXPECT_EQ(vert.uv.y, vert.position.y > 0 ? 0.0f : 1.0f);
    }
}
