#include "engine/core/random.h"

#include <algorithm>
#include <array>
#include <numeric>

#include <gtest/gtest.h>

TEST(Random, GoldenValuesForAFixedSeed) {
    // Pinned: every peer must draw these same numbers from seed 42.
    Random r(42);
    const std::array<uint32_t, 5> expected = {3270867926u, 1795671209u, 1924641435u, 1143034755u, 4121910957u};
    for (uint32_t e : expected) EXPECT_EQ(r.next_u32(), e);
}

TEST(Random, ReseedRepeatsTheSequence) {
    Random a(7), b(1234);
    b.set_seed(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next_u32(), b.next_u32());
}

TEST(Random, RangesStayInside) {
    Random r(1);
    int seen_lo = 0, seen_hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const double f = r.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        const double g = r.randf_range(-2.0, 3.0);
        ASSERT_GE(g, -2.0);
        ASSERT_LT(g, 3.0);
        const int64_t k = r.randi_range(-3, 3);
        ASSERT_GE(k, -3);
        ASSERT_LE(k, 3);
        seen_lo += k == -3;
        seen_hi += k == 3;
    }
    EXPECT_GT(seen_lo, 2000) << "both ends are included";
    EXPECT_GT(seen_hi, 2000);
    EXPECT_EQ(r.randi_range(5, 5), 5);
    const int64_t swapped = r.randi_range(9, 2);
    EXPECT_TRUE(swapped >= 2 && swapped <= 9);
    EXPECT_EQ(r.below(0), 0u);
}

TEST(Random, ShuffleIsAPermutationAndRepeatable) {
    std::array<int, 16> a{}, b{};
    std::iota(a.begin(), a.end(), 0);
    b = a;
    Random r1(99), r2(99);
    r1.shuffle(std::span<int>(a));
    r2.shuffle(std::span<int>(b));
    EXPECT_EQ(a, b);
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(sorted[i], i);
    EXPECT_FALSE(std::is_sorted(a.begin(), a.end()));
}

TEST(Random, WideRangesTakeTheHighWordFromTheFirstDraw) {
    // Peers built by different compilers must agree on which draw is the high half.
    struct Case {
        int64_t lo, hi;
    };
    const Case cases[] = {{0, (int64_t{1} << 40) - 1}, {-(int64_t{1} << 50), int64_t{1} << 50}, {INT64_MIN, INT64_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lo);
        Random r(42), twin(42);
        const uint64_t high = twin.next_u32();
        const uint64_t low = twin.next_u32();
        const uint64_t wide = high << 32 | low;
        const uint64_t span = static_cast<uint64_t>(c.hi) - static_cast<uint64_t>(c.lo) + 1;
        const uint64_t offset = span == 0 ? wide : wide % span;
        const auto expected = static_cast<int64_t>(static_cast<uint64_t>(c.lo) + offset);
        EXPECT_EQ(r.randi_range(c.lo, c.hi), expected);
    }
}

TEST(Random, TheWholeIntegerRangeDrawsWithoutOverflow) {
    Random r(3);
    for (int i = 0; i < 100; ++i) {
        const int64_t k = r.randi_range(INT64_MIN, INT64_MAX);
        const int64_t near_top = r.randi_range(INT64_MAX - 2, INT64_MAX);
        const int64_t near_bottom = r.randi_range(INT64_MIN, INT64_MIN + 2);
        const int64_t across = r.randi_range(-5, INT64_MAX);
        ASSERT_GE(near_top, INT64_MAX - 2);
        ASSERT_LE(near_bottom, INT64_MIN + 2);
        ASSERT_GE(across, -5);
        (void)k;
    }
}

TEST(Random, PinnedRandomizeRepeatsAcrossGenerators) {
    Random a, b;
    a.pin_randomize(5);
    b.pin_randomize(5);
    EXPECT_TRUE(a.is_randomize_pinned());
    a.randomize();
    b.randomize();
    const uint32_t first = a.next_u32();
    EXPECT_EQ(first, b.next_u32());
    // A second call draws a fresh seed, still the same on both.
    a.randomize();
    b.randomize();
    EXPECT_EQ(a.next_u32(), b.next_u32());
    EXPECT_NE(a.seed(), 0u);
    Random c;
    c.pin_randomize(6);
    c.randomize();
    EXPECT_NE(c.next_u32(), first) << "another base gives another race";
    EXPECT_FALSE(Random().is_randomize_pinned());
}
