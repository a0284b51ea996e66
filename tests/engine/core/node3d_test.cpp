#include "engine/core/node3d.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

void expect_near(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

}  // namespace

TEST(Node3D, EulerOrderIsYawThenPitchThenRoll) {
    const float h = static_cast<float>(M_PI / 2);
    // Ry * Rx * Rz applied to +z: roll leaves z, pitch +90 sends z to -y, yaw keeps -y.
    expect_near(Node3D::euler_basis({h, h, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Yaw alone turns +z toward +x: forward of yaw t is (sin t, 0, cos t).
    expect_near(Node3D::euler_basis({0, 0.3f, 0}) * glm::vec3(0, 0, 1), {std::sin(0.3f), 0, std::cos(0.3f)});
    // Roll first, then yaw: +x rolls to +y, which yaw keeps.
    expect_near(Node3D::euler_basis({0, h, h}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(Node3D, GlobalTransformChainsThroughPlainNodes) {
    Node3D root("root");
    root.set_position({10, 0, 0});
    root.set_rotation({0, static_cast<float>(M_PI / 2), 0});
    root.set_scale({2, 2, 2});
    auto* middle = root.make_child<Node>("plain");
    auto* leaf = middle->make_child<Node3D>("leaf");
    leaf->set_position({0, 0, 1});
    expect_near(leaf->global_position(), {12, 0, 0});
    leaf->set_global_position({10, 4, 0});
    expect_near(leaf->position(), {0, 2, 0});
    const glm::mat4 both = leaf->global_transform() * leaf->global_inverse();
    EXPECT_NEAR(both[0][0], 1.0f, 1e-5);
    EXPECT_NEAR(both[3][1], 0.0f, 1e-5);
}

TEST(Node3D, VisibilityInTree) {
    Node3D root("root");
    auto* leaf = root.make_child<Node3D>("leaf");
    EXPECT_TRUE(leaf->is_visible_in_tree());
    root.hide();
    EXPECT_TRUE(leaf->is_visible());
    EXPECT_FALSE(leaf->is_visible_in_tree());
}
