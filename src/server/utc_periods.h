#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The leaderboard periods in UTC: "all", "day" (since midnight), "week" (since Monday midnight)
// and "month" (since the first of the month at midnight). Times are Unix seconds.
class UtcPeriods {
public:
    enum class Period { ALL, DAY, WEEK, MONTH };

    [[nodiscard]] static std::optional<Period> parse(std::string_view name);
    [[nodiscard]] static std::string_view name(Period p);
    // The first second of the period that holds `now`; 0 for "all".
    [[nodiscard]] static int64_t start(Period p, int64_t now);
    // The UTC date of `now` as YYYYMMDD.
    [[nodiscard]] static int64_t day_id(int64_t now);
    // Days since 1970-01-01 of a date; nothing for a date that does not exist.
    [[nodiscard]] static std::optional<int64_t> days_of(int year, int month, int day);
};
