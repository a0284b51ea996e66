/*
 * Checks how a triangle list becomes an indexed mesh, and how a box is carried through a matrix.
 * Vertices merge only when position, normal, texture coordinate and colour all agree, and the
 * indices must still give back the input corners in order.
 */
#include "engine/render/mesh.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {

Vertex v(glm::vec3 p, glm::vec4 c = glm::vec4(1.0f)) {
    Vertex out;
    out.position = p;
    out.color = c;
    return out;
}

}  // namespace

TEST(Mesh, MergesIdenticalVerticesOnly) {
    struct Case {
        const char* what;
        Vertex second;
        size_t vertices;
    };
    Vertex other_normal = v({0, 0, 0});
    other_normal.normal = {1, 0, 0};
    Vertex other_uv = v({0, 0, 0});
    other_uv.uv = {1, 0};
    // Minus zero equals zero but has other bits, so comparing or hashing raw bytes would keep the
    // two apart.
    Vertex negative_zero = v({-0.0f, 0, 0});
    // Six corners go in and (0, 1, 0) comes twice, which leaves five; four remain when the second
    // triangle's first corner also merges with (0, 0, 0).
    const Case cases[] = {
        {"same vertex", v({0, 0, 0}), 4},
        {"minus zero equals zero", negative_zero, 4},
        {"other colour", v({0, 0, 0}, {1, 0, 0, 1}), 5},
        {"other normal", other_normal, 5},
        {"other texture coordinate", other_uv, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vertex> tris = {v({0, 0, 0}), v({1, 0, 0}), v({0, 1, 0}), c.second, v({0, 1, 0}), v({0, 0, 1})};
        const Mesh mesh = Mesh::from_triangles(tris);
        EXPECT_EQ(mesh.vertices().size(), c.vertices);
        ASSERT_EQ(mesh.indices().size(), 6u);
        EXPECT_EQ(mesh.triangle_count(), 2u);
        // The indices still draw the triangles as given.
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(mesh.vertices()[mesh.indices()[i]].position, tris[i].position);
    }
}

TEST(Mesh, DropsAnUnfinishedTriangle) {
    const std::vector<Vertex> tris = {v({0, 0, 0}), v({1, 0, 0}), v({0, 1, 0}), v({5, 5, 5})};
    const Mesh mesh = Mesh::from_triangles(tris);
    EXPECT_EQ(mesh.triangle_count(), 1u);
    // The leftover corner at (5, 5, 5) must not stretch the bounds either.
    EXPECT_EQ(mesh.bounds().max, glm::vec3(1, 1, 0));
}

TEST(Mesh, EveryMeshHasItsOwnId) {
    const Mesh a, b = Mesh::from_triangles(std::vector<Vertex>{});
    const Mesh c({v({0, 0, 0})}, {});
    EXPECT_NE(b.id(), c.id());
    // A vertex without indices draws nothing, so the mesh counts as empty.
    EXPECT_TRUE(c.is_empty());
}

TEST(Aabb, TransformedBoxHoldsEveryTurnedCorner) {
    Aabb box;
    EXPECT_TRUE(box.empty);
    EXPECT_TRUE(box.transformed(glm::mat4(1.0f)).empty);
    box.add(glm::vec3(-1, -2, -3));
    box.add(glm::vec3(1, 2, 3));
    EXPECT_EQ(box.center(), glm::vec3(0));
    EXPECT_EQ(box.size(), glm::vec3(2, 4, 6));
    // The turn comes first, then the shift. A quarter turn about y swaps the x and z extents, so x
    // becomes 10 - 3 to 10 + 3, z becomes -1 to 1, and y keeps its 2.
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), glm::radians(90.0f), {0, 1, 0});
    const Aabb t = box.transformed(m);
    EXPECT_NEAR(t.min.x, 7.0f, 1e-5);
    EXPECT_NEAR(t.max.x, 13.0f, 1e-5);
    EXPECT_NEAR(t.min.z, -1.0f, 1e-5);
    EXPECT_NEAR(t.max.z, 1.0f, 1e-5);
    EXPECT_NEAR(t.max.y, 2.0f, 1e-5);
}
