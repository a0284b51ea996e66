#include "engine/ui/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(TextFormat, FillsPlaceholdersByPositionAndNeverReadsPastTheValues) {
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
        const char* expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"Runda %d/%d", {2, 5}, "Runda 2/5"},
        {"RECORD NOU: %.1f s!", {12.345}, "RECORD NOU: 12.3 s!"},
        {"Apa: %.0f m   (coroana: %.0f m)", {3.6, 12.0}, "Apa: 4 m   (coroana: 12 m)"},
        {"%s castiga!", {"ANA"}, "ANA castiga!"},
        {"%dº LUGAR  +%d pts", {1, 12}, "1º LUGAR  +12 pts"},
        // Fewer values than placeholders: the rest stay as written.
        {"Loc %d/%d", {3}, "Loc 3/%d"},
        {"%s: %d bule", {}, "%s: %d bule"},
        // More values than placeholders: the rest are left over.
        {"%d %d", {1, 2, 3}, "1 2"},
        {"Timp trimis", {7}, "Timp trimis"},
        // Percent signs that are no placeholder use no value.
        {"100%% sigur: %d", {5}, "100% sigur: 5"},
        {"50% gata %d", {5}, "50% gata 5"},
        {"%x %n %p %d", {7}, "%x %n %p 7"},
        {"%", {1}, "%"},
        {"%.", {1}, "%."},
        {"%.1", {1}, "%.1"},
        {"%.12f", {1}, "%.12f"},
        // A value of another kind is written in the placeholder's kind.
        {"%d", {2.6}, "3"},
        {"%d", {-2.5}, "-3"},
        {"%s", {4}, "4"},
        {"%s", {0.5}, "0.5"},
        {"%.1f", {3}, "3.0"},
        {"%d", {"abc"}, "abc"},
        {"%.1f s", {"abc"}, "abc s"},
        {"%.1f|%d|%s", {nan, std::numeric_limits<double>::infinity(), nan}, "-|-|-"},
        {"%d", {1e300}, "-"},
        {"%s", {static_cast<const char*>(nullptr)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(TextFormat::fill(c.pattern, c.args), c.expected);
    }
}

TEST(TextFormat, HugeRealsStayShort) {
    const std::string out = TextFormat::fill("%.9f", {1e300});
    EXPECT_LT(out.size(), 32u);
    EXPECT_FALSE(out.empty());
}
