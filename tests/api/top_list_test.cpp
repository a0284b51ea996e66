/*
 * Checks the score board reply, from its exact bytes to what is kept of a malformed one. Anything
 * that is no JSON object is refused whole. Inside an object a wrong member costs only itself:
 * header members fall back to their defaults and a bad entry field to its own, so one broken row
 * does not lose the board. Texts and the number of entries are also bounded on reading.
 */
#include "api/top_list.h"

#include <gtest/gtest.h>

#include <string>

TEST(TopList, BothKindsOfBoardGoThereAndBack) {
    TopList race;
    race.level = "bear_3";
    race.period = "week";
    race.cc = "RO";
    race.top.push_back({"ANA", "RO", 9.25, std::nullopt});
    race.top.push_back({"ION", "", 33.0, std::nullopt});
    // A race entry carries time and a bubble entry carries points, and the unset one is left out
    // of the bytes. The two raw strings are joined into one by the compiler.
    EXPECT_EQ(race.body(),
              R"({"cc":"RO","level":"bear_3","period":"week","top":[{"cc":"RO","name":"ANA","time":9.25},)"
              R"({"cc":"","name":"ION","time":33.0}]})");
    TopList bubble;
    bubble.level = "bubble";
    bubble.top.push_back({"TU", "DE", std::nullopt, 4200});
    EXPECT_EQ(bubble.body(), R"({"cc":"","level":"bubble","period":"all","top":[{"cc":"DE","name":"TU","points":4200}]})");
    EXPECT_EQ(TopList().body(), R"({"cc":"","level":"","period":"all","top":[]})");
    // The default list goes through as well, so an empty board must come back as a list with no
    // entries and not as a failed read.
    for (const TopList& sent : {race, bubble, TopList()}) {
        const auto got = TopList::read(sent.body());
        ASSERT_TRUE(got);
        EXPECT_EQ(got->level, sent.level);
        EXPECT_EQ(got->period, sent.period);
        EXPECT_EQ(got->cc, sent.cc);
        // The sizes must agree before the loop below indexes both lists with the same i.
        ASSERT_EQ(got->top.size(), sent.top.size());
        for (size_t i = 0; i < sent.top.size(); ++i) {
            EXPECT_EQ(got->top[i].name, sent.top[i].name);
            EXPECT_EQ(got->top[i].cc, sent.top[i].cc);
            EXPECT_EQ(got->top[i].time, sent.top[i].time);
            EXPECT_EQ(got->top[i].points, sent.top[i].points);
        }
    }
}

TEST(TopList, OnlyAnObjectIsAList) {
    for (const char* body : {"", "[1]", "\"top\"", "7", "null", "{", "<html>busy</html>"}) {
        EXPECT_FALSE(TopList::read(body)) << body;
    }
}

TEST(TopList, WrongHeaderMembersReadAsTheirDefaults) {
    struct Case {
        const char* body;
        const char* level;
        const char* period;
        const char* cc;
        size_t entries;
    };
    const Case cases[] = {
        {R"({})", "", "all", "", 0},
        {R"({"level":7,"period":null,"cc":["RO"],"top":{"a":1}})", "", "all", "", 0},
        {R"({"level":"race","period":"day","cc":"DE","top":"many"})", "race", "day", "DE", 0},
        {R"({"level":"ra\nce","period":"we\u0001ek","cc":"R\u007fO","top":[]})", "race", "week", "RO", 0},
        {R"({"level":"race","top":[1,"x",null,[],{}]})", "race", "all", "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto got = TopList::read(c.body);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->level, c.level);
        EXPECT_EQ(got->period, c.period);
        EXPECT_EQ(got->cc, c.cc);
        EXPECT_EQ(got->top.size(), c.entries);
        // Elements that are no usable entry still keep their place: 1, "x", null, [] and {} give
        // five entries, all with the default fields checked here. Dropping them would shift the
        // rows after them.
        for (const TopEntry& e : got->top) {
            EXPECT_EQ(e.name, "?");
            EXPECT_EQ(e.cc, "");
            EXPECT_FALSE(e.time);
            EXPECT_FALSE(e.points);
        }
    }
}

// A missing or mistyped name reads as "?", while an empty one stays empty. Time is refused once it
// reaches 10000000 on either side of zero, so 9999999.5 is kept. Points are clamped instead: -7
// gives 0 and 1000000001 gives 1000000000. A real number counts as points when it is whole, so
// 12345.0 is taken and 12.5 is not. Markup in a name passes through unchanged.
TEST(TopList, EachEntryFieldHasItsRule) {
    struct Case {
        const char* entry;
        std::string name;
        std::string cc;
        std::optional<double> time;
        std::optional<int64_t> points;
    };
    const Case cases[] = {
        {R"({"name":"ANA","cc":"RO","time":12})", "ANA", "RO", 12.0, std::nullopt},
        {R"({"name":5,"cc":false,"time":"9","points":"many"})", "?", "", std::nullopt, std::nullopt},
        {R"({"name":"","time":9999999.5})", "", "", 9999999.5, std::nullopt},
        {R"({"time":10000000})", "?", "", std::nullopt, std::nullopt},
        {R"({"time":-10000000.0})", "?", "", std::nullopt, std::nullopt},
        {R"({"time":1e308})", "?", "", std::nullopt, std::nullopt},
        {R"({"time":18446744073709551615})", "?", "", std::nullopt, std::nullopt},
        {R"({"time":true})", "?", "", std::nullopt, std::nullopt},
        {R"({"points":-7})", "?", "", std::nullopt, 0},
        {R"({"points":1000000001})", "?", "", std::nullopt, 1000000000},
        {R"({"points":12345.0})", "?", "", std::nullopt, 12345},
        {R"({"points":12.5})", "?", "", std::nullopt, std::nullopt},
        {R"({"points":1e40})", "?", "", std::nullopt, std::nullopt},
        {R"({"name":"A\nB\u0001C\u007f"})", "ABC", "", std::nullopt, std::nullopt},
        {R"({"name":"[color=#ff0000]X"})", "[color=#ff0000]X", "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Wraps the single entry in a list, so the row goes through the same read() as a whole
        // reply.
        const auto got = TopList::read(std::string(R"({"top":[)") + c.entry + "]}");
        ASSERT_TRUE(got);
        ASSERT_EQ(got->top.size(), 1u);
        EXPECT_EQ(got->top[0].name, c.name);
        EXPECT_EQ(got->top[0].cc, c.cc);
        EXPECT_EQ(got->top[0].time, c.time);
        EXPECT_EQ(got->top[0].points, c.points);
    }
}

TEST(TopList, LongTextsAreCutAndOnlyAHundredEntriesRead) {
    const std::string long_name(500, 'X');
    // The same 500 letters are used as level and as name, since header and entry texts share the
    // limit of 64.
    const auto cut = TopList::read(R"({"level":")" + long_name + R"(","top":[{"name":")" + long_name + R"("}]})");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->level, std::string(64, 'X'));
    EXPECT_EQ(cut->top.at(0).name, std::string(64, 'X'));
    std::string many = R"({"top":[)";
    // The comma goes in front of every entry but the first, which keeps the list valid JSON with
    // the names P0 to P249.
    for (int i = 0; i < 250; ++i) many += std::string(i ? "," : "") + R"({"name":"P)" + std::to_string(i) + R"("})";
    const auto got = TopList::read(many + "]}");
    ASSERT_TRUE(got);
    ASSERT_EQ(got->top.size(), 100u);
    // The first hundred are kept in the order sent, so the last one read is P99 and not P249.
    EXPECT_EQ(got->top.front().name, "P0");
    EXPECT_EQ(got->top.back().name, "P99");
}
