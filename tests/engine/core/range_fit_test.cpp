#include "engine/core/range_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(RangeFit, WholeNumbersAreKeptClampedWrappedOrRefused) {
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t v, lo, hi;
        OutOfRange outside;
        std::optional<int64_t> want;
    };
    const Case cases[] = {
        {5, 0, 11, OutOfRange::REFUSE, 5},     {12, 0, 11, OutOfRange::REFUSE, std::nullopt},
        {-1, 0, 11, OutOfRange::CLAMP, 0},     {99, 0, 11, OutOfRange::CLAMP, 11},
        {-1, 0, 11, OutOfRange::WRAP, 11},     {25, 0, 12, OutOfRange::WRAP, 12},
        {7, 0, 2, OutOfRange::WRAP, 1},        {-7, 0, 2, OutOfRange::WRAP, 2},
        {MIN, 0, 11, OutOfRange::WRAP, 4},     {MAX, 0, 11, OutOfRange::WRAP, 7},
        {MIN, -1, 9, OutOfRange::WRAP, 3},     {MAX, MIN, MAX, OutOfRange::WRAP, MAX},
        {3, 5, 1, OutOfRange::CLAMP, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " in " << c.lo << ".." << c.hi << " " << static_cast<int>(c.outside));
        EXPECT_EQ(fit_int(c.v, c.lo, c.hi, c.outside), c.want);
    }
}

TEST(RangeFit, RealsAreKeptClampedOrRefusedAndNeverWrapped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v, lo, hi;
        OutOfRange outside;
        std::optional<double> want;
    };
    const Case cases[] = {
        {0.5, 0.0, 1.0, OutOfRange::REFUSE, 0.5}, {7.0, 0.0, 1.0, OutOfRange::CLAMP, 1.0},
        {-2.0, 0.0, 1.0, OutOfRange::CLAMP, 0.0}, {7.0, 0.0, 1.0, OutOfRange::WRAP, std::nullopt},
        {nan, 0.0, 1.0, OutOfRange::CLAMP, std::nullopt}, {inf, 0.0, inf, OutOfRange::CLAMP, std::nullopt},
        {1e308, 4.9e-324, inf, OutOfRange::REFUSE, 1e308}, {0.0, 4.9e-324, inf, OutOfRange::REFUSE, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " in " << c.lo << ".." << c.hi);
        EXPECT_EQ(fit_real(c.v, c.lo, c.hi, c.outside), c.want);
    }
}
