/*
 * Checks that virtual time moves by advance and by sleeping to a later moment, and that seeds
 * follow from the clock's base number and how many were drawn before.
 */
#include "engine/core/clock.h"

#include <set>

#include <gtest/gtest.h>

TEST(VirtualClock, AdvancesOnlyWhenAskedAndNeverSleepsBack) {
    VirtualClock c;
    EXPECT_DOUBLE_EQ(c.now(), 0.0);
    c.advance(1.5);
    EXPECT_DOUBLE_EQ(c.now(), 1.5);
    EXPECT_EQ(c.now_ms(), 1500u);
    // A deadline already past leaves the time at 1.5.
    c.sleep_until(1.0);
    EXPECT_DOUBLE_EQ(c.now(), 1.5);
    c.sleep_until(4.25);
    EXPECT_DOUBLE_EQ(c.now(), 4.25);
}

TEST(VirtualClock, SeedsRepeatFromRunToRunAndDifferFromCallToCall) {
    VirtualClock a(9), b(9), other(10);
    std::set<uint64_t> seen;
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE(i);
        const uint64_t bits = a.seed_bits();
        EXPECT_EQ(bits, b.seed_bits());
        EXPECT_NE(bits, other.seed_bits());
        seen.insert(bits);
    }
    // The set drops duplicates, so 50 entries mean no seed came twice.
    EXPECT_EQ(seen.size(), 50u);
}

TEST(RealClock, APinnedSeedBaseGivesTheSameSeedsAsAVirtualClock) {
    RealClock pinned(9);
    VirtualClock virtual_clock(9);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pinned.seed_bits(), virtual_clock.seed_bits());
}
