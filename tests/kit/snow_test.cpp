/*
 * Checks the Snow emitter: what setup() writes into its particle settings, how process() moves it
 * with the current camera, and how its flakes behave. setup() has to come first, and process()
 * must run again after a camera move before the new position can be read. The tests build small
 * node trees by hand and step them by a sixtieth of a second.
 */
#include "kit/snow.h"

#include <gtest/gtest.h>

#include "engine/core/node3d.h"
#include "engine/render/camera3d.h"

namespace {

void expect_near(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(Snow, SetupConfiguresTheEmitter) {
    Snow snow;
    snow.setup({0.9f, 0.95f, 1.0f, 1.0f}, 120, 0.15f, 1.6f);
    const ParticleSettings& s = snow.settings();
    EXPECT_EQ(s.amount, 120);
    EXPECT_FLOAT_EQ(s.lifetime, 5.0f);
    // Equal to the lifetime, so the emitter starts with a full life of flakes already simulated.
    EXPECT_FLOAT_EQ(s.preprocess, 5.0f);
    // World coordinates let flakes in the air stay where they are while the emitter moves with the
    // camera.
    EXPECT_FALSE(s.local_coords);
    EXPECT_EQ(s.emission_box, glm::vec3(16.0f, 1.0f, 18.0f));
    EXPECT_EQ(s.direction, glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_FLOAT_EQ(s.spread, 15.0f);
    EXPECT_FLOAT_EQ(s.initial_velocity, 1.6f);
    EXPECT_EQ(s.gravity, glm::vec3(0.3f, -0.2f, 0.0f));
    EXPECT_FLOAT_EQ(s.quad_size, 0.15f);
    EXPECT_EQ(s.color, glm::vec4(0.9f, 0.95f, 1.0f, 1.0f));
}

TEST(Snow, FollowsTheCurrentCameraInWorldAxes) {
    Node3D root;
    auto* level = root.make_child<Node3D>("level");
    // The shifted parent tells global from local placement: the snow's local x has to become -90
    // to reach 10 in the world.
    level->set_position({100.0f, 0.0f, 0.0f});
    auto* cam = root.make_child<Camera3D>("cam");
    cam->set_current(true);
    cam->set_position({10.0f, 2.0f, 5.0f});
    cam->set_rotation({0.3f, 2.0f, 0.0f});
    auto* snow = level->make_child<Snow>();
    snow->setup(glm::vec4(1.0f), 50);
    snow->process(1.0 / 60.0);
    // The camera's position plus 8 up and 8 towards -z. The camera's rotation is left out, so
    // turning the view does not swing the field around.
    expect_near(snow->global_position(), {10.0f, 10.0f, -3.0f});
    cam->set_position({-4.0f, 1.0f, -30.0f});
    cam->set_rotation({0.0f, -1.0f, 0.5f});
    snow->process(1.0 / 60.0);
    expect_near(snow->global_position(), {-4.0f, 9.0f, -38.0f});
}

TEST(Snow, StaysWithoutACurrentCamera) {
    Node3D root;
    // This camera is never made current, so its position must have no effect.
    auto* cam = root.make_child<Camera3D>("cam");
    cam->set_position({10.0f, 2.0f, 5.0f});
    auto* snow = root.make_child<Snow>();
    snow->set_position({1.0f, 2.0f, 3.0f});
    snow->setup(glm::vec4(1.0f), 20);
    snow->process(1.0 / 60.0);
    expect_near(snow->global_position(), {1.0f, 2.0f, 3.0f});
}

TEST(Snow, FieldIsFullFromTheFirstFrame) {
    Node3D root;
    auto* snow = root.make_child<Snow>();
    snow->setup(glm::vec4(1.0f), 80);
    snow->process(1.0 / 60.0);
    EXPECT_EQ(snow->alive_count(), 80);
}

// A fall of -0.8 along a downward direction starts flakes upwards at up to 0.8, and gravity takes
// 0.2 off each second. The turn comes at about 4 s: at 1 s about 0.6 is left, at 4.6 s it is about
// -0.12. Ages in between are not judged, because the 15 degree spread shifts the turning point.
TEST(Snow, NegativeFallRisesFirstThenIsPulledDown) {
    Node3D root;
    auto* snow = root.make_child<Snow>();
    snow->setup(glm::vec4(1.0f), 100, 0.12f, -0.8f);
    snow->process(1.0 / 60.0);
    int young_rising = 0, young = 0, old_sinking = 0, old = 0;
    for (const Particle& p : snow->particles()) {
        if (!p.alive) continue;
        if (p.age < 1.0f) {
            ++young;
            young_rising += p.velocity.y > 0.0f ? 1 : 0;
        } else if (p.age > 4.6f) {
            ++old;
            old_sinking += p.velocity.y < 0.0f ? 1 : 0;
        }
    }
    // Both groups need members, or the comparisons below would hold with zero on each side.
    ASSERT_GT(young, 0);
    ASSERT_GT(old, 0);
    EXPECT_EQ(young_rising, young);
    EXPECT_EQ(old_sinking, old);
}
