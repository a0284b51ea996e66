/*
 * Checks both ends of the query for a score board. target() builds the path and query a client
 * asks for, and from_params() turns already decoded parameters back into a request or names the
 * rule they broke. Which boards exist is not known to the request itself: the caller passes a
 * function that decides it.
 */
#include "api/top_request.h"

#include <gtest/gtest.h>

namespace {

// The board check handed to from_params() in these tests, with three names it accepts.
bool known(std::string_view board) { return board == "race" || board == "bear_3" || board == "bubble"; }

}  // namespace

TEST(TopRequest, ItsTargetCarriesEachValueEncoded) {
    TopRequest plain;
    plain.level = "race";
    EXPECT_EQ(plain.target(), "/api/top?level=race&period=all");
    TopRequest filtered{"bear_3", "week", "RO"};
    EXPECT_EQ(filtered.target(), "/api/top?level=bear_3&period=week&cc=RO");
    // Characters that would end or split the value are escaped: a space becomes %20, & becomes
    // %26, and é becomes the two escapes of its UTF-8 bytes. An empty cc leaves its parameter out.
    TopRequest odd{"a b&c=d/é", "day", ""};
    EXPECT_EQ(odd.target(), "/api/top?level=a%20b%26c%3Dd%2F%C3%A9&period=day");
}

TEST(TopRequest, AQueryReadsBackAsItWasSent) {
    const TopRequest sent[] = {{"race", "all", ""}, {"bear_3", "month", "DE"}, {"bubble", "day", ""}};
    for (const TopRequest& s : sent) {
        SCOPED_TRACE(s.target());
        TopRequest::Params params{{"level", s.level}, {"period", s.period}};
        // Follows target(), which sends no cc when it is empty.
        if (!s.cc.empty()) params["cc"] = s.cc;
        std::string why;
        const auto got = TopRequest::from_params(params, &known, &why);
        ASSERT_TRUE(got) << why;
        EXPECT_EQ(got->level, s.level);
        EXPECT_EQ(got->period, s.period);
        EXPECT_EQ(got->cc, s.cc);
    }
    // An empty cc is accepted like a missing one, and the reason pointer may be null when the
    // caller does not want the text.
    const auto bare = TopRequest::from_params({{"level", "race"}, {"cc", ""}}, &known, nullptr);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->period, "all") << "no period is all time";
    EXPECT_EQ(bare->cc, "");
}

TEST(TopRequest, EachBrokenRuleIsNamedTheFirstInFieldOrder) {
    struct Case {
        TopRequest::Params params;
        const char* why;
    };
    // Unknown names come first, even when the board is wrong too. After them the order is level,
    // period, cc, so a query that breaks all three is told about its board. A level that is
    // present but empty is "no such board", not "level missing". An empty period is refused,
    // although a missing one means "all".
    const Case cases[] = {
        {{{"level", "race"}, {"admin", "1"}}, "unknown parameter"},
        {{{"level", "nowhere"}, {"sort", "x"}}, "unknown parameter"},
        {{}, "level missing"},
        {{{"period", "day"}}, "level missing"},
        {{{"level", ""}}, "no such board"},
        {{{"level", "nowhere"}, {"period", "year"}, {"cc", "ro"}}, "no such board"},
        {{{"level", "race"}, {"period", "year"}, {"cc", "ro"}}, "period must be all, day, week or month"},
        {{{"level", "race"}, {"period", ""}}, "period must be all, day, week or month"},
        {{{"level", "race"}, {"period", "All"}}, "period must be all, day, week or month"},
        {{{"level", "race"}, {"cc", "ro"}}, "cc must be two capital letters or empty"},
        {{{"level", "race"}, {"cc", "ROM"}}, "cc must be two capital letters or empty"},
        {{{"level", "race"}, {"cc", "R"}}, "cc must be two capital letters or empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string why;
        EXPECT_FALSE(TopRequest::from_params(c.params, &known, &why));
        EXPECT_EQ(why, c.why);
    }
    // Without a board function even "race" is refused, and the null reason pointer must hold on
    // this failing path too.
    EXPECT_FALSE(TopRequest::from_params({{"level", "race"}}, nullptr, nullptr)) << "no boards known, none taken";
}
