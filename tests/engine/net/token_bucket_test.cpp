/*
 * Drives a token bucket built from a rate per second, a burst and a start time. Each take is
 * handed the clock reading, so the tests move time by hand and never sleep.
 */
#include "engine/net/token_bucket.h"

#include <gtest/gtest.h>

TEST(TokenBucket, AFullBucketGivesItsBurstThenRefillsAtItsRate) {
    TokenBucket bucket(10.0, 5.0, 0.0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(bucket.take(0.0)) << i;
    EXPECT_FALSE(bucket.take(0.0));
    EXPECT_FALSE(bucket.take(0.05)) << "half a token after 50 ms";
    EXPECT_TRUE(bucket.take(0.1)) << "one token after 100 ms";
    EXPECT_FALSE(bucket.take(0.1));
}

TEST(TokenBucket, ALongPauseRefillsNoMoreThanTheBurst) {
    TokenBucket bucket(10.0, 3.0, 0.0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(bucket.take(0.0));
    int taken = 0;
    while (bucket.take(100.0)) ++taken;
    EXPECT_EQ(taken, 3);
}

TEST(TokenBucket, AClockThatGoesBackAddsNothing) {
    TokenBucket bucket(10.0, 2.0, 5.0);
    ASSERT_TRUE(bucket.take(5.0));
    ASSERT_TRUE(bucket.take(5.0));
    EXPECT_FALSE(bucket.take(1.0));
    // Had the step back to 1.0 moved the bucket's clock, this call would count 4 s of refill and
    // pass.
    EXPECT_FALSE(bucket.take(5.0));
    EXPECT_TRUE(bucket.take(5.1));
}

TEST(TokenBucket, ASteadySenderAtTheRateIsNeverRefused) {
    TokenBucket bucket(60.0, 2.0, 0.0);
    for (int step = 1; step <= 600; ++step) ASSERT_TRUE(bucket.take(step / 60.0)) << step;
}
