/*
 * Drives the animated node by hand with process calls and checks its spin and its bobbing. The
 * generator passed to setup supplies a random start time, so the tests check ranges and
 * differences and not one exact height.
 */
#include "kit/anim.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/random.h"

TEST(Anim, SpinsAtItsRatePerAxis) {
    Random rng(5);
    Anim a;
    a.setup(rng, {0.0f, 0.5f, -0.25f});
    a.process(1.0);
    EXPECT_NEAR(a.rotation().y, 0.5f, 1e-6f);
    EXPECT_NEAR(a.rotation().z, -0.25f, 1e-6f);
    EXPECT_NEAR(a.rotation().x, 0.0f, 1e-6f);
    for (int i = 0; i < 60; ++i) a.process(1.0 / 60.0);
    // One second plus sixty steps of 1/60 s make two seconds in all, so 0.5 per second has added
    // up to 1.0.
    EXPECT_NEAR(a.rotation().y, 1.0f, 1e-4f);
}

TEST(Anim, BobsAroundItsHeightAtSetup) {
    Random rng(11);
    Anim a;
    // The position must be set before setup, which takes the current height, 3, as the middle of
    // the bob: 3 ± 0.6.
    a.set_position({2.0f, 3.0f, -4.0f});
    a.setup(rng, glm::vec3(0.0f), 0.6f, 0.8f);
    float lo = 100.0f, hi = -100.0f;
    // Ten seconds cover more than one period of 2π / 0.8 s.
    for (int i = 0; i < 600; ++i) {
        a.process(1.0 / 60.0);
        lo = std::min(lo, a.position().y);
        hi = std::max(hi, a.position().y);
        EXPECT_FLOAT_EQ(a.position().x, 2.0f);
    }
    EXPECT_NEAR(hi, 3.6f, 1e-3f);
    EXPECT_NEAR(lo, 2.4f, 1e-3f);
}

TEST(Anim, WithoutBobKeepsItsHeight) {
    Random rng(1);
    Anim a;
    a.set_position({0.0f, 7.0f, 0.0f});
    a.setup(rng, {1.0f, 0.0f, 0.0f});
    a.set_position({0.0f, 9.0f, 0.0f});  // a level may move it later
    a.process(0.5);
    EXPECT_FLOAT_EQ(a.position().y, 9.0f);
}

TEST(Anim, SetupMakesExactlyOneDraw) {
    Random rng(42);
    Random twin(42);
    Anim a;
    a.setup(rng, glm::vec3(0.0f), 1.0f);
    twin.randf();
    EXPECT_EQ(rng.state(), twin.state());
}

TEST(Anim, StartTimesDifferBetweenNodes) {
    Random rng(3);
    Anim a, b;
    a.setup(rng, glm::vec3(0.0f), 1.0f);
    b.setup(rng, glm::vec3(0.0f), 1.0f);
    // A step of zero seconds still applies the bob, which exposes the start time alone.
    a.process(0.0);
    b.process(0.0);
    EXPECT_NE(a.position().y, b.position().y);
}
