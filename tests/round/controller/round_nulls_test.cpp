/*
 * Checks that a round works with its optional services left at their defaults. Default services
 * must be non-null, answer no to queries and accept calls without effect, and a plain harness
 * round must reach the results. The last tests cover how stick input is turned when there is no
 * display to supply a camera.
 */
#include "round/controller/round_nulls.h"

#include <gtest/gtest.h>

#include <memory>

#include "round/controller/round_services.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

using namespace round_test;

TEST(RoundNulls, EveryServiceStartsAtItsNullBackEndAndCopiesKeepThem) {
    auto original = std::make_unique<RoundServices>();
    const RoundServices copy = *original;
    // Destroying the source before using the copy shows that the null back ends do not live inside
    // the RoundServices object; otherwise the copied pointers would dangle.
    original.reset();
    ASSERT_NE(copy.net, nullptr);
    EXPECT_FALSE(copy.net->active());
    EXPECT_FALSE(copy.net->is_host());
    EXPECT_FALSE(copy.net->is_client());
    EXPECT_FALSE(copy.net->is_dedicated());
    ASSERT_NE(copy.gfx, nullptr);
    EXPECT_FALSE(copy.gfx->hq());
    ASSERT_NE(copy.os, nullptr);
    EXPECT_FALSE(copy.os->has("--autotest"));
    // The services have unrelated types, so they are cast to plain pointers to share one loop.
    for (const void* p : {static_cast<const void*>(copy.sound), static_cast<const void*>(copy.music),
                          static_cast<const void*>(copy.level_gfx), static_cast<const void*>(copy.hud),
                          static_cast<const void*>(copy.results), static_cast<const void*>(copy.net_link),
                          static_cast<const void*>(copy.test_switches), static_cast<const void*>(copy.extras)}) {
        EXPECT_NE(p, nullptr);
    }
    // These calls have no result to compare; the test is that they return normally.
    copy.sound->play("go", 0.0f, 1.0f);
    copy.music->duck(true);
    Value none;
    copy.net->send_event(none);
}

TEST(RoundNulls, ARoundWithNoPartsPluggedInRunsToTheResults) {
    RoundHarness h;
    Main& m = h.start();
    EXPECT_EQ(m.racers().size(), 8u);
    EXPECT_FALSE(m.net_host());
    EXPECT_FALSE(m.net_client());
    EXPECT_TRUE(h.run_to_end());
    EXPECT_EQ(m.state(), Main::State::RESULTS);
}

TEST(RoundNulls, WithoutADisplayTheStickStaysAsItIsOnAPlainLevel) {
    RoundHarness h;
    Main& m = h.start();
    // Compared exactly, since on a plain level the stick must pass through untouched, not rotated
    // by a zero angle with rounding.
    EXPECT_EQ(m.cam_input({0.3f, 0.8f}), glm::vec2(0.3f, 0.8f));
}

TEST(RoundNulls, WithoutADisplayTheStickFollowsTheLevelsCameraOffset) {
    RoundHarness h;
    // This level brings its own camera offset, which takes the place of a real camera's direction.
    h.levels.add("side", [] { return std::make_unique<SideCamLevel>(); });
    h.plan.level = "side";
    Main& m = h.start();
    ASSERT_NE(m.player(), nullptr);
    // The camera stands at +x of the racer: forward on the stick runs toward -x.
    const glm::vec2 v = m.cam_input({0.0f, 1.0f});
    // Stick y points forward, which is -z in the world, hence the sign change. A result of (-1, 0)
    // becomes a move of (-1, 0, 0).
    const glm::vec3 move{v.x, 0.0f, -v.y};
    EXPECT_NEAR(move.x, -1.0f, 1e-4f);
    EXPECT_NEAR(move.z, 0.0f, 1e-4f);
}
