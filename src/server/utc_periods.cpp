/*
 * Turns Unix seconds into UTC calendar periods and dates. Times are first cut to whole days since
 * 1970-01-01 by a division that rounds down; months and date numbers then go through the civil
 * date conversions, which undo each other. days_of relies on that round trip to refuse impossible
 * dates.
 */
#include "server/utc_periods.h"

namespace {

constexpr int64_t DAY = 86400;

// Plain division rounds towards zero and would put second -1 on day 0; this gives day -1.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so a leap day falls at the end. 1970-01-01 counts as year 1969,
    // day 306, and comes out as 0.
    y -= m <= 2;
    const int64_t era = floor_div(y, 400);
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t y;
    unsigned m;
    unsigned d;
};

Civil civil_from_days(int64_t z) {
    z += 719468;
    const int64_t era = floor_div(z, 146097);
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

}  // namespace

std::optional<UtcPeriods::Period> UtcPeriods::parse(std::string_view name) {
    if (name == "all") return Period::ALL;
    if (name == "day") return Period::DAY;
    if (name == "week") return Period::WEEK;
    if (name == "month") return Period::MONTH;
    return std::nullopt;
}

std::string_view UtcPeriods::name(Period p) {
    switch (p) {
        case Period::ALL: return "all";
        case Period::DAY: return "day";
        case Period::WEEK: return "week";
        case Period::MONTH: return "month";
    }
    return "all";
}

int64_t UtcPeriods::start(Period p, int64_t now) {
    const int64_t days = floor_div(now, DAY);
    switch (p) {
        case Period::ALL: return 0;
        case Period::DAY: return days * DAY;
        case Period::WEEK: {
            // 1970-01-01 was a Thursday: three days after a Monday.
            const int64_t since_monday = ((days + 3) % 7 + 7) % 7;
            return (days - since_monday) * DAY;
        }
        case Period::MONTH: {
            const Civil c = civil_from_days(days);
            return days_from_civil(c.y, c.m, 1) * DAY;
        }
    }
    return 0;
}

int64_t UtcPeriods::day_id(int64_t now) {
    const Civil c = civil_from_days(floor_div(now, DAY));
    // 5 March 2024 becomes 20240305.
    return c.y * 10000 + c.m * 100 + c.d;
}

std::optional<int64_t> UtcPeriods::days_of(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const int64_t days = days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const Civil back = civil_from_days(days);
    // 2023-02-30 converts back as 2 March, so the mismatch refuses it.
    if (back.y != year || back.m != static_cast<unsigned>(month) || back.d != static_cast<unsigned>(day)) {
        return std::nullopt;
    }
    return days;
}
