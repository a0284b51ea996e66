#include "engine/render/shadow_splits.h"

#include <gtest/gtest.h>

#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/render_scene.h"
#include "engine/render/scene_collector.h"

namespace {

// A camera at (0, 3, 12) looking straight down -z; the sun shines down and toward +z (toward
// and past the camera), two splits over 50 m, the first ending at 15 m.
class ShadowSplitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* cam = root.make_child<Camera3D>("cam");
        cam->set_fov(60.0f);
        cam->set_clip(0.1f, 75.0f);
        cam->set_position({0, 3, 12});
        cam->look_at({0, 3, 0});
        cam->set_current(true);
        auto* sun = root.make_child<DirectionalLight>("sun");
        sun->set_rotation({-2.0344f, 0, 0});  // travelling along (0, -0.894, 0.447)
        sun->set_shadows(true);
        sun->set_shadow_splits(2);
        sun->set_shadow_max_distance(50.0f);
        sun->set_shadow_split(0.3f);
        collector.collect(root, 16.0f / 9.0f, RenderQuality::high(), scene);
        ASSERT_TRUE(scene.shadows);
        ASSERT_NEAR(scene.sun_direction.y, -0.894f, 0.01f);
        ASSERT_NEAR(scene.sun_direction.z, 0.447f, 0.01f);
        ASSERT_TRUE(splits.fit(scene, 16.0f / 9.0f, 1024));
    }

    static Aabb box(glm::vec3 centre, float half) {
        Aabb b;
        b.add(centre - glm::vec3(half));
        b.add(centre + glm::vec3(half));
        return b;
    }

    Node3D root{"root"};
    SceneCollector collector;
    RenderScene scene;
    ShadowSplits splits;
};

}  // namespace

TEST_F(ShadowSplitsTest, FitsTwoSplitsOverTheShadowRange) {
    EXPECT_EQ(splits.count(), 2);
    EXPECT_FLOAT_EQ(splits.ranges().x, 15.0f);
    EXPECT_FLOAT_EQ(splits.ranges().y, 50.0f);
    EXPECT_FLOAT_EQ(splits.ranges().z, 1.5f);
    // The near split's texels are finer.
    EXPECT_LT(splits.split(0).texel_world, splits.split(1).texel_world);
}

TEST_F(ShadowSplitsTest, KeepsCastersWhoseShadowReachesTheViewAndDropsTheOthers) {
    // On the ground 6 m ahead of the camera: in the near split's slice.
    const glm::vec3 ground(0, 0, 6);
    struct Case {
        const char* what;
        Aabb bounds;
        bool near_split;
        int far_split;  // -1: either (the sweep may graze the far slice's top)
    };
    const Case cases[] = {
        {"in view, near", box(ground + glm::vec3(0, 0.5f, 0), 0.5f), true, 0},
        {"in view, far", box({0, 0.5f, -20}, 0.5f), false, 1},
        // 15 m up the sun's ray from the ground point, above the top of the view.
        {"above the view, its shadow on the ground ahead", box(ground - scene.sun_direction * 15.0f, 0.5f), true, -1},
        // The sun throws these shadows farther behind the camera or farther to the side.
        {"behind the camera", box({0, 1, 28}, 1.0f), false, 0},
        {"far to the left", box({-40, 1, -12}, 1.0f), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(splits.needs(0, c.bounds), c.near_split);
        if (c.far_split >= 0) {
            EXPECT_EQ(splits.needs(1, c.bounds), c.far_split == 1);
        }
    }
    // Those two lie in the far split's box of the sun all the same: only the view drops them.
    EXPECT_TRUE(splits.split(1).light_frustum.intersects(cases[3].bounds));
    EXPECT_TRUE(splits.split(1).light_frustum.intersects(cases[4].bounds));
}

TEST_F(ShadowSplitsTest, NoSplitsWithoutASun) {
    RenderScene dark = scene;
    dark.sun = nullptr;
    ShadowSplits none;
    EXPECT_FALSE(none.fit(dark, 16.0f / 9.0f, 1024));
    EXPECT_EQ(none.count(), 0);
}
