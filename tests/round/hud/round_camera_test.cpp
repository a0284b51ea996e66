/*
 * Checks which racer the camera follows, how it moves toward its wanted position, how a low
 * ceiling pulls it in, and how the stick is turned to suit a side view. The ceiling cases call the
 * static rule with fixed points and boxes added to the level; the others use the camera that
 * start() set up. A box has to be followed by world.sync() before the ray test.
 */
#include "round/hud/round_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/render/camera3d.h"
#include "round/hud_fixture.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

using namespace hud_test;
using round_test::SideCamLevel;

namespace {

// The racer's feet; BEHIND is the place the camera wants, 4.6 m up and 7.2 m back.
constexpr glm::vec3 AT{0.0f, 0.0f, -50.0f};
const glm::vec3 BEHIND = AT + glm::vec3(0.0f, 4.6f, 7.2f);

}  // namespace

TEST(RoundCamera, CeilingOverTheRacerPullsTheCameraIn) {
    HudHarness h;
    Main& m = h.start();
    // A slab whose underside is 3 m above the racer, over the line to the camera.
    m.level()->box({0.0f, -48.0f}, 3.5f, {6.0f, 0.5f, 8.0f}, {1, 1, 1, 1});
    h.round.world.sync();
    const glm::vec3 cam = RoundCamera::ceiling_rule(&h.round.world, AT, BEHIND);
    // Below the slab's underside, still behind the racer, and more than a metre nearer than the
    // wanted z of -42.8.
    EXPECT_LT(cam.y, 3.0f);
    EXPECT_GT(cam.z, AT.z);
    EXPECT_LT(cam.z, BEHIND.z - 1.0f);
}

TEST(RoundCamera, CeilingPullsOnlyAboveItsHeightAndStopsShortOfTheHit) {
    struct Case {
        float underside;  // above the racer's feet
        bool pulled;
    };
    // The limit lies between 2.5 m and 2.7 m: a lower hit leaves the camera alone.
    const Case cases[] = {{2.5f, false}, {2.7f, true}, {3.0f, true}, {3.6f, true}};
    const glm::vec3 head = AT + glm::vec3(0.0f, 1.2f, 0.0f);  // the ray starts at the head
    for (const Case& c : cases) {
        SCOPED_TRACE(c.underside);
        HudHarness h;
        Main& m = h.start();
        m.level()->box({0.0f, -48.0f}, c.underside + 0.5f, {6.0f, 0.5f, 8.0f}, {1, 1, 1, 1});
        h.round.world.sync();
        const glm::vec3 cam = RoundCamera::ceiling_rule(&h.round.world, AT, BEHIND);
        glm::vec3 want = BEHIND;
        if (c.pulled) {
            // Share of the way from head to camera at which the ray meets the underside. For 3.0 m
            // it is (3.0 - 1.2) / (4.6 - 1.2) = 0.53, so the hit is at z = -46.2, and 0.4 m back
            // toward the head puts the camera at about y = 2.83, z = -46.55.
            const float t = (c.underside - head.y) / (BEHIND.y - head.y);
            const glm::vec3 hit = head + (BEHIND - head) * t;
            want = hit + glm::normalize(head - hit) * 0.4f;
        }
        EXPECT_NEAR(cam.x, want.x, 1e-3f);
        EXPECT_NEAR(cam.y, want.y, 1e-3f);
        EXPECT_NEAR(cam.z, want.z, 1e-3f);
    }
}

TEST(RoundCamera, WallsHitLowDoNotMoveTheCamera) {
    HudHarness h;
    Main& m = h.start();
    // A tall wall right behind the racer: the ray meets its face about 1.5 m up.
    m.level()->box({0.0f, -49.5f}, 10.0f, {6.0f, 10.0f, 0.3f}, {1, 1, 1, 1});
    // And a tall wall beside the course, which the ray never meets.
    m.level()->box({5.0f, -48.0f}, 10.0f, {0.5f, 10.0f, 8.0f}, {1, 1, 1, 1});
    h.round.world.sync();
    const glm::vec3 cam = RoundCamera::ceiling_rule(&h.round.world, AT, BEHIND);
    // A hit this low is ignored, so the camera keeps the wanted position unchanged, even with the
    // wall between it and the racer.
    EXPECT_FLOAT_EQ(cam.z, BEHIND.z);
    EXPECT_FLOAT_EQ(cam.y, BEHIND.y);
}

TEST(RoundCamera, FollowsThePlayerThenTheFirstRacerStillIn) {
    HudHarness h;
    Main& m = h.start();
    EXPECT_EQ(RoundCamera::target(m), m.player());
    m.player()->out = true;
    m.racers()[1]->out = true;
    EXPECT_EQ(RoundCamera::target(m), m.racers()[2]);
    for (Racer* r : m.racers()) r->out = true;
    // With everybody out there is no one left to move on to, so the target falls back to the
    // player.
    EXPECT_EQ(RoundCamera::target(m), m.player());
}

TEST(RoundCamera, SmoothsTowardTheWantedPositionAndLooksAhead) {
    HudHarness h;
    Main& m = h.start();
    Camera3D* cam = h.hud.camera().camera();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fov(), 65.0f);
    const glm::vec3 start = cam->global_position();
    // The camera starts at its wanted position, so this move opens a gap of exactly 10 m.
    m.player()->set_global_position(m.player()->global_position() + glm::vec3(0.0f, 0.0f, -10.0f));
    h.hud.camera().update(m, 1.0 / 60.0);
    const glm::vec3 moved = cam->global_position();
    // One tenth of the way in one frame at 60 per second.
    EXPECT_NEAR(moved.z, start.z - 1.0f, 1e-3f);
    // A tenth per 1/60 s is a rate of 6 per second. A delta of 1 s would give 6 times the gap, so
    // the share has to be capped at 1 for the camera to land on the target.
    h.hud.camera().update(m, 1.0);
    const glm::vec3 want = m.player()->global_position() + m.level()->cam_offset;
    EXPECT_NEAR(glm::length(cam->global_position() - want), 0.0f, 1e-3f);
}

TEST(RoundCamera, StickPassesThroughWithoutAPositionCamera) {
    HudHarness h;
    Main& m = h.start();
    // This level sets no camera position of its own, so the stick comes back exactly as given.
    EXPECT_EQ(h.hud.camera().cam_input(m, {0.3f, 0.8f}), glm::vec2(0.3f, 0.8f));
}

TEST(RoundCamera, StickForwardMovesAwayFromASideCamera) {
    HudHarness h;
    h.round.levels.add("side", [] { return std::make_unique<SideCamLevel>(); });
    h.round.plan.level = "side";
    Main& m = h.start();
    m.set_race_time(-1.0);
    // The long delta brings the camera all the way to the side position before the stick is read.
    h.hud.camera().update(m, 1.0);
    const glm::vec2 v = h.hud.camera().cam_input(m, {0.0f, 1.0f});
    // The stick's second part is -z of the move.
    const glm::vec3 move{v.x, 0.0f, -v.y};
    const glm::vec3 away = m.player()->global_position() - h.hud.camera().camera()->global_position();
    // A dot product above 0.9 allows about 25 degrees off the line from camera to player. Height
    // is left out, since the stick moves along the ground.
    EXPECT_GT(glm::dot(move, glm::normalize(glm::vec3(away.x, 0.0f, away.z))), 0.9f);
    // The stick is turned but not scaled, so full tilt stays full tilt.
    EXPECT_NEAR(glm::length(v), 1.0f, 1e-3f);
}

TEST(RoundCamera, StartsBehindThePlayerByThePlainOffset) {
    struct Row {
        const char* level;
        bool side;
    };
    for (const Row& row : {Row{"plain", false}, Row{"side", true}}) {
        SCOPED_TRACE(row.level);
        HudHarness h;
        if (row.side) {
            h.round.levels.add("side", [] { return std::make_unique<SideCamLevel>(); });
            h.round.plan.level = "side";
        }
        Main& m = h.start();
        const Camera3D* cam = h.hud.camera().camera();
        ASSERT_NE(cam, nullptr);
        // Read before any update, so the side level has to start from the plain offset as well.
        const glm::vec3 want = m.player()->global_position() + m.level()->cam_offset;
        const glm::vec3 got = cam->global_position();
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
}
