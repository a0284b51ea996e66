/*
 * Pins the calendar arithmetic behind the periods: the start of the day, week or month that holds
 * a given second, the period names, and the numbering of days. Times are seconds since 1970 in
 * UTC, so no local time zone enters the results. Weeks start on Monday, and a start is inclusive:
 * a time right on the boundary is its own start.
 */
#include "server/utc_periods.h"

#include <gtest/gtest.h>

TEST(UtcPeriods, EachPeriodStartsAtItsUtcBoundary) {
    using P = UtcPeriods::Period;
    struct Case {
        const char* name;
        // Example: 1798675200 is 2026-12-31 00:00; three days (259200 s) earlier gives that week's
        // Monday, 1798416000.
        int64_t now;
        P period;
        int64_t start;
    };
    // 2026-12-31 is a Thursday; 2026-12-28 a Monday; 2027-03-01 a Monday.
    const Case cases[] = {
        {"all", 1798675200 + 3600, P::ALL, 0},
        {"day at midnight", 1798675200, P::DAY, 1798675200},
        {"day a second before midnight", 1798675199, P::DAY, 1798588800},
        {"week on a Thursday", 1798675200 + 7200, P::WEEK, 1798416000},
        {"week on Monday at midnight", 1798416000, P::WEEK, 1798416000},
        {"week on Sunday night", 1798416000 - 1, P::WEEK, 1797811200},
        {"month on the last day", 1798675200 + 86399, P::MONTH, 1796083200},
        {"month across a new year", 1798761600, P::MONTH, 1798761600},
        {"month in a leap February", 1709164800, P::MONTH, 1706745600},  // 2024-02-29
        {"week across a new year", 1767225600 + 3600, P::WEEK, 1766966400},  // 2026-01-01 to Monday 2025-12-29
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UtcPeriods::start(c.period, c.now), c.start);
    }
}

TEST(UtcPeriods, NamesAndDaysReadBothWays) {
    for (const char* name : {"all", "day", "week", "month"}) {
        SCOPED_TRACE(name);
        const auto p = UtcPeriods::parse(name);
        ASSERT_TRUE(p);
        EXPECT_EQ(UtcPeriods::name(*p), name);
    }
    // Names match exactly: another case or a trailing space is refused.
    for (const char* bad : {"", "ALL", "year", "day "}) EXPECT_FALSE(UtcPeriods::parse(bad)) << bad;
    // The id is the date written as digits: 2026 * 10000 + 12 * 100 + 31.
    EXPECT_EQ(UtcPeriods::day_id(1798675200), 20261231);
    EXPECT_EQ(UtcPeriods::days_of(1970, 1, 1), 0);
    // 19782 * 86400 is 1709164800, the leap-day time used in the table above.
    EXPECT_EQ(UtcPeriods::days_of(2024, 2, 29), 19782);
    EXPECT_FALSE(UtcPeriods::days_of(2026, 2, 29));
    EXPECT_FALSE(UtcPeriods::days_of(2026, 4, 31));
    EXPECT_FALSE(UtcPeriods::days_of(2026, 13, 1));
}
