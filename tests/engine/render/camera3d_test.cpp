/*
 * Checks where a camera looks, by reading axes out of its global transform and by carrying a point
 * through view and projection. The cases cover a free camera, one under a turned parent, and
 * settings that must be refused without changing the old ones.
 */
#include "engine/render/camera3d.h"

#include <gtest/gtest.h>

namespace {

// The third column is the camera's own z axis in world space; it looks along the negative of it.
glm::vec3 forward(const Camera3D& c) { return -glm::normalize(glm::vec3(c.global_transform()[2])); }

}  // namespace

TEST(Camera3D, LooksAtTargetsInEveryDirection) {
    // The last target is almost straight above the camera, where the up direction is hardest to
    // keep.
    const glm::vec3 targets[] = {{0, 0, -5}, {5, 0, 0}, {-3, 2, 4}, {0, -4, 0.5f}, {1, 8, -1}};
    for (const auto& t : targets) {
        SCOPED_TRACE(testing::Message() << t.x << "," << t.y << "," << t.z);
        Camera3D cam;
        cam.set_position({0.5f, 1.0f, -0.5f});
        cam.look_at(t);
        const glm::vec3 want = glm::normalize(t - cam.position());
        const glm::vec3 got = forward(cam);
        EXPECT_NEAR(got.x, want.x, 1e-4);
        EXPECT_NEAR(got.y, want.y, 1e-4);
        EXPECT_NEAR(got.z, want.z, 1e-4);
        EXPECT_GE(glm::vec3(cam.global_transform()[1]).y, 0.0f);  // no roll upside down
    }
}

TEST(Camera3D, LookAtUnderATurnedParent) {
    Node3D parent;
    parent.set_position({10, 0, 0});
    parent.set_rotation({0, 1.2f, 0});
    auto* cam = parent.make_child<Camera3D>();
    cam->set_position({0, 2, 0});
    cam->look_at({10, 0, -20});
    // look_at() takes a world point, so the direction is measured from the global position: the
    // parent puts the camera at (10, 2, 0).
    const glm::vec3 want = glm::normalize(glm::vec3(10, 0, -20) - cam->global_position());
    const glm::vec3 got = forward(*cam);
    EXPECT_NEAR(glm::dot(got, want), 1.0f, 1e-4);
}

TEST(Camera3D, ProjectionAndViewPlaceTheTargetInTheMiddle) {
    Camera3D cam;
    cam.set_position({3, 3, 3});
    cam.look_at({0, 0, 0});
    const glm::vec4 clip = cam.projection(16.0f / 9.0f) * Camera3D::view_from(cam.global_transform()) * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-4);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-4);
    // The divided x and y would also be zero for a point straight behind the camera; only a
    // positive w shows that it is in front.
    EXPECT_GT(clip.w, 0.0f);
}

TEST(Camera3D, RefusesBadSettings) {
    Camera3D cam;
    cam.set_fov(0.0f);
    cam.set_fov(std::nanf(""));
    EXPECT_FLOAT_EQ(cam.fov(), 70.0f);
    // The first call puts far before near, the second has a negative near. Neither may alter the
    // defaults.
    cam.set_clip(5.0f, 1.0f);
    cam.set_clip(-1.0f, 10.0f);
    EXPECT_FLOAT_EQ(cam.near(), 0.1f);
    cam.set_clip(0.5f, 300.0f);
    EXPECT_FLOAT_EQ(cam.far(), 300.0f);
}
