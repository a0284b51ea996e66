/*
 * Checks how score posts and top-list queries are turned into typed values, and that whatever
 * doesn't fit is refused with a reason. Good and bad input goes through ScoreEntry::from_body and
 * TopQuery::from_target without a server or a database. The last test feeds the reader with bodies
 * made by the game's own senders, so the two sides can't drift apart unnoticed.
 */
#include "server/score_request.h"

#include <gtest/gtest.h>

#include "bubble/top_board.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "net/net.h"
#include "net/score_poster.h"
#include "server/http_target.h"

namespace {

// Passed in as the current time, so the result doesn't depend on the day the tests run. The daily
// board bubble_d20261231 is the one of this day.
constexpr int64_t NOW = 1798675200;  // 2026-12-31 00:00 UTC

}  // namespace

TEST(ScoreEntry, ReadsAGoodPostOfEachKind) {
    std::string why;
    const auto race = ScoreEntry::from_body(R"({"level":"bear_3","name":"ANA","time":41.25,"ver":"zibo-net-16","cc":"RO"})",
                                            NOW, &why);
    ASSERT_TRUE(race) << why;
    EXPECT_EQ(race->board, "bear_3");
    EXPECT_EQ(race->kind, BoardNames::Kind::RACE);
    EXPECT_EQ(race->name, "ANA");
    EXPECT_EQ(race->cc, "RO");
    EXPECT_DOUBLE_EQ(race->value, 41.25);
    // A bubble board takes points where a race board takes time; both end up in value. The empty
    // country is accepted.
    const auto bubble =
        ScoreEntry::from_body(R"({"level":"bubble_d20261231","name":"TU","points":1200,"ver":"zibo-net-16","cc":""})", NOW, &why);
    ASSERT_TRUE(bubble) << why;
    EXPECT_EQ(bubble->kind, BoardNames::Kind::BUBBLE);
    EXPECT_DOUBLE_EQ(bubble->value, 1200.0);
}

TEST(ScoreEntry, RefusesEveryMalformedPost) {
    // Most bodies differ from a good post in one thing, so that a single rule has to refuse them.
    // Among them are 1e400, which is too large for a double, 3601 just above an hour, points given
    // as 12.5, a field nobody asked for, and a daily board from years before NOW.
    const char* bodies[] = {
        "",
        "not json",
        "[1,2]",
        R"("text")",
        R"({"level":"race","name":"ANA","time":"12","ver":"zibo-net-16"})",
        R"({"level":"race","name":"ANA","ver":"zibo-net-16"})",
        R"({"level":"race","name":"ANA","time":0,"ver":"zibo-net-16"})",
        R"({"level":"race","name":"ANA","time":-3,"ver":"zibo-net-16"})",
        R"({"level":"race","name":"ANA","time":1e400,"ver":"zibo-net-16"})",
        R"({"level":"race","name":"ANA","time":3601,"ver":"zibo-net-16"})",
        R"({"level":"race","name":"ANA","time":12,"points":5,"ver":"zibo-net-16"})",
        R"({"level":"bubble","name":"ANA","time":12,"ver":"zibo-net-16"})",
        R"({"level":"bubble","name":"ANA","points":12.5,"ver":"zibo-net-16"})",
        R"({"level":"bubble","name":"ANA","points":1e12,"ver":"zibo-net-16"})",
        R"({"level":"race","name":"ANA","time":12,"ver":"zibo-net-15"})",
        R"({"level":"race","name":"ANA","time":12})",
        R"({"level":"nowhere","name":"ANA","time":12,"ver":"zibo-net-16"})",
        R"({"level":"race'; DROP TABLE posts; --","name":"ANA","time":12,"ver":"zibo-net-16"})",
        R"({"level":"race","name":"A'); DELETE FROM posts; --","time":12,"ver":"zibo-net-16"})",
        R"({"level":"race","name":"ana","time":12,"ver":"zibo-net-16"})",
        R"({"level":"race","name":"ANA","time":12,"ver":"zibo-net-16","cc":"ro"})",
        R"({"level":"race","name":"ANA","time":12,"ver":"zibo-net-16","cc":5})",
        R"({"level":"race","name":["ANA"],"time":12,"ver":"zibo-net-16"})",
        R"({"level":"race","name":"ANA","time":12,"ver":"zibo-net-16","admin":true})",
        R"({"level":"race","name":"ANA","time":12,"ver":"zibo-net-16","cc":[[[[[[]]]]]]})",
        R"({"level":"bubble_d20200101","name":"ANA","points":5,"ver":"zibo-net-16"})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // Fresh for each body, so a reason left by an earlier refusal can't pass for this one.
        std::string why;
        EXPECT_FALSE(ScoreEntry::from_body(body, NOW, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(TopQuery, ReadsTheBoardPeriodAndCountry) {
    struct Case {
        const char* target;
        bool ok;
        // Compared only when ok is true; the refused rows leave it at its default.
        UtcPeriods::Period period;
        const char* cc;
    };
    // A missing period means ALL, and an empty cc is the same as none. The refused rows have no
    // level, an unknown level or period, a country with an encoded quote, or a parameter that
    // isn't known.
    const Case cases[] = {
        {"/api/top?level=race", true, UtcPeriods::Period::ALL, ""},
        {"/api/top?level=race&period=month&cc=RO", true, UtcPeriods::Period::MONTH, "RO"},
        {"/api/top?level=bubble&period=day", true, UtcPeriods::Period::DAY, ""},
        {"/api/top?level=race&cc=", true, UtcPeriods::Period::ALL, ""},
        {"/api/top", false, {}, ""},
        {"/api/top?level=moon", false, {}, ""},
        {"/api/top?level=race&period=year", false, {}, ""},
        {"/api/top?level=race&cc=R%27", false, {}, ""},
        {"/api/top?level=race&limit=1000", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto t = HttpTarget::parse(c.target);
        // Even the refused targets must parse here, since it is TopQuery and not the target parser
        // that has to turn them down.
        ASSERT_TRUE(t);
        std::string why;
        const auto q = TopQuery::from_target(*t, &why);
        // Stops the test on a mismatch, so q is not read below when it is empty.
        ASSERT_EQ(q.has_value(), c.ok) << why;
        if (!q) continue;
        EXPECT_EQ(q->period, c.period);
        EXPECT_EQ(q->cc, c.cc);
    }
}

TEST(ScoreEntry, TakesWhatTheGameAndTheBubbleGameSend) {
    std::string why;
    // The version comes from Net::VERSION and not from a literal as in the tests above, so this
    // one also fails if the reader stops accepting what the game now sends.
    const auto race = ScoreEntry::from_body(
        ScorePoster::body({"http://x", "curte_4", "ANA", 33.5, std::string(Net::VERSION), "RO"}), NOW, &why);
    ASSERT_TRUE(race) << why;
    EXPECT_EQ(race->board, "curte_4");
    // Both the lasting board and the daily one are tried; the daily name has to match the date in
    // NOW.
    for (const char* board : {"bubble", "bubble_d20261231"}) {
        SCOPED_TRACE(board);
        const auto bubble = ScoreEntry::from_body(TopBoard::post_body(board, "TU", 4200, std::string(Net::VERSION), ""), NOW, &why);
        ASSERT_TRUE(bubble) << why;
        EXPECT_EQ(bubble->kind, BoardNames::Kind::BUBBLE);
        EXPECT_DOUBLE_EQ(bubble->value, 4200.0);
    }
}
