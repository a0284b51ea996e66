/*
 * Steps ClientControls against a started client round and checks the PeerInput it returns, with
 * the autotest plan on and off.
 */
#include "round/network/client_controls.h"

#include <gtest/gtest.h>

#include "net_round_fixture.h"
#include "round/racer/racer.h"

using namespace net_round_test;

TEST(ClientControls, AnUnattendedClientJumpsEveryPointEightSecondsAndRunsAhead) {
    NetHarness n(true);
    n.h.plan.autotest_on = true;
    Main& m = n.start();
    ClientControls c;
    PeerInput last;
    // 240 steps make 4 s, and 4 / 0.8 gives the five jumps expected.
    for (int i = 0; i < 60 * 4; ++i) last = c.step(m, 1.0 / 60.0);
    EXPECT_EQ(last.jump, 5);
    // In a race: steer to the middle, run forward.
    const float x = m.player()->global_position().x;
    EXPECT_FLOAT_EQ(last.move.y, 1.0f);
    // The steering reaches its full 1 at 2.5 m off the middle, as 2.5 * 0.4 = 1.
    EXPECT_FLOAT_EQ(last.move.x, std::clamp(-x * 0.4f, -1.0f, 1.0f));
}

TEST(ClientControls, CountsOnlyGrowAndTravelWithEveryStep) {
    NetHarness n(true);
    Main& m = n.start();
    ClientControls c;
    const PeerInput a = c.step(m, 1.0 / 60.0);
    const PeerInput b = c.step(m, 1.0 / 60.0);
    EXPECT_EQ(a.jump, 0);
    EXPECT_EQ(b.jump, 0);
    EXPECT_FALSE(b.crouch);
    EXPECT_EQ(b.move, glm::vec2(0.0f));
}
