/*
 * Tests the leaderboard model through a fake HTTP layer that records requests and answers them in
 * whatever order a test picks. A view is a board, a period and an optional country; showing one
 * either takes it from the cache or sends a request and shows a loading line. A reply is filed
 * under the key it echoes, not under the request it answers, so late or wrong replies can fill the
 * cache without replacing what is on screen. Failures change the info line and are not cached.
 */
#include "frontend/top_model.h"

#include <gtest/gtest.h>

#include "engine/ui/translator.h"
#include "net/net_fixture.h"

namespace {

// http comes before board because the model is given its address and must not outlive it. The
// player is ANA, the name that the gold row is matched against.
struct Board {
    explicit Board(std::string country = "RO")
        : board(&http, "http://games.test", "ANA", std::move(country), PASS_THROUGH_TRANSLATOR) {}
    // The index picks the request to answer, so a test can answer an older one after a newer one.
    void answer(int status, std::string body, size_t i) { http.answer(i, HttpAnswer{HttpError::OK, status, std::move(body)}); }
    void answer(int status, std::string body) { answer(status, std::move(body), http.calls.size() - 1); }
    net_test::FakeHttp http;
    TopModel board;
};

// Builds n entries P1 to Pn with rising times: entry 1 gets 11.5 seconds, entry 2 gets 12.5. Zero
// gives an empty list.
std::string entries(int n) {
    std::string s = "[";
    for (int i = 1; i <= n; ++i) {
        if (i > 1) s += ",";
        s += R"({"name":"P)" + std::to_string(i) + R"(","cc":"DE","time":)" + std::to_string(10 + i) + ".5}";
    }
    return s + "]";
}

// Builds a reply that echoes level, period and country, the three parts of the key under which the
// model files it.
std::string view(const char* board, const char* period, const char* cc, const std::string& top) {
    return std::string(R"({"level":")") + board + R"(","period":")" + period + R"(","cc":")" + cc + R"(","top":)" + top + "}";
}

}  // namespace

TEST(TopModel, HoldsTheSixtyEightCourseBoardsInShowOrder) {
    const auto names = TopModel::board_names();
    ASSERT_EQ(names.size(), 68u);
    EXPECT_EQ(names.front(), "race");
    // bear_0 to bear_9 take places 18 to 27, one board for each of ten worlds.
    EXPECT_EQ(names[18], "bear_0");
    EXPECT_EQ(names[27], "bear_9");
    EXPECT_EQ(names.back(), "curte_9");
    Board b;
    // Worlds count from 0 in the board name but from 1 on screen, so bear_3 is shown as 4. A name
    // the model does not know is shown unchanged.
    EXPECT_EQ(b.board.display_name("bear_3"), "Ursul somnoros - 4: Tara dulciurilor");
    EXPECT_EQ(b.board.display_name("race"), "Cursa Zibo");
    EXPECT_EQ(b.board.display_name("moon"), "moon");
}

TEST(TopModel, AReplyFillsTenRowsAndTheOwnNameIsGold) {
    Board b;
    b.board.load();
    ASSERT_EQ(b.http.calls.size(), 1u);
    EXPECT_EQ(b.http.calls[0].url, "http://games.test/api/top?level=race&period=all");
    EXPECT_DOUBLE_EQ(b.http.calls[0].timeout, 8.0);
    // Nothing has been answered yet, so the first row holds the loading text while the board and
    // info lines already describe the chosen view.
    EXPECT_EQ(b.board.shown().rows[0], "Se incarca...");
    EXPECT_EQ(b.board.shown().board_line, "< Cursa Zibo >  (1/68)");
    EXPECT_EQ(b.board.shown().info, "Tot timpul  -  toata lumea");
    std::string top = entries(14);
    // Replaces the opening bracket and the whole first entry, up to its closing brace, with ANA's
    // entry. P2 to P14 stay, so the list still has fourteen.
    top.replace(0, top.find('}') + 1, R"([{"name":"ANA","cc":"RO","time":9.25})");
    b.answer(200, view("race", "all", "", top));
    const auto& s = b.board.shown();
    EXPECT_EQ(s.rows[0], " 1.  ANA         9.25 s  RO");
    EXPECT_TRUE(s.gold[0]);
    EXPECT_EQ(s.rows[1], " 2.  P2         12.50 s  DE");
    EXPECT_FALSE(s.gold[1]);
    EXPECT_EQ(s.rows[9], "10.  P10        20.50 s  DE") << "only ten of fourteen";
}

TEST(TopModel, MissingAndWrongFieldsShowDefaultsAndMarkupStaysText) {
    Board b;
    b.board.load();
    // Four odd entries: no name or time, both of the wrong type, a bare number in place of an
    // object, and a name with markup and a line break. Each keeps its place in the ranking with
    // defaults of "?" and 0.00 instead of being dropped.
    b.answer(200, view("race", "all", "", R"([{"cc":"RO"},{"name":5,"time":"9"},7,{"name":"[color=#ff0000]X\n","time":1e308}])"));
    const auto& s = b.board.shown();
    EXPECT_EQ(s.rows[0], " 1.  ?           0.00 s  RO");
    EXPECT_EQ(s.rows[1], " 2.  ?           0.00 s  ");
    EXPECT_EQ(s.rows[2], " 3.  ?           0.00 s  ");
    // Compares the start of the row alone, because a time of 1e308 prints as more than 300 digits.
    EXPECT_EQ(s.rows[3].substr(0, 22), " 4.  [color=#ff0000]X ") << "shown as written, without the line break";
    EXPECT_EQ(s.rows[4], "");
}

TEST(TopModel, EachFailureSaysWhyAndNothingIsCached) {
    struct Case {
        const char* name;
        HttpAnswer answer;
        std::string info;
    };
    // Timeout, failed connection and failed lookup share one text, as do the two TLS errors. A
    // status other than 200 is reported by its number whatever the body holds; the body is judged
    // only on a 200.
    const Case cases[] = {
        {"no answer", {HttpError::TIMEOUT, 0, ""}, "Nu ma pot conecta la server (verifica internetul)."},
        {"no connection", {HttpError::CONNECT_FAILED, 0, ""}, "Nu ma pot conecta la server (verifica internetul)."},
        {"no such host", {HttpError::LOOKUP_FAILED, 0, ""}, "Nu ma pot conecta la server (verifica internetul)."},
        {"another status", {HttpError::OK, 500, "{}"}, "Eroare de server (500)."},
        {"not found", {HttpError::OK, 404, ""}, "Eroare de server (404)."},
        {"over the answer cap", {HttpError::TOO_BIG, 0, ""}, "Raspunsul serverului e prea mare."},
        {"not HTTP", {HttpError::BAD_RESPONSE, 0, ""}, "Raspuns ciudat de la server."},
        {"a bad address", {HttpError::BAD_URL, 0, ""}, "Adresa serverului nu e buna."},
        {"no TLS", {HttpError::NO_TLS, 0, ""}, "Conexiunea securizata cu serverul a esuat."},
        {"an untrusted certificate", {HttpError::TLS_FAILED, 0, ""}, "Conexiunea securizata cu serverul a esuat."},
        {"not JSON", {HttpError::OK, 200, "<html>"}, "Raspuns ciudat de la server."},
        {"not an object", {HttpError::OK, 200, "[1,2]"}, "Raspuns ciudat de la server."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.board.load();
        b.http.answer(0, c.answer);
        EXPECT_EQ(b.board.shown().info, c.info);
        for (const std::string& row : b.board.shown().rows) EXPECT_EQ(row, "") << "the loading line goes";
        // A second request after a failure shows that the failure was not stored as the answer for
        // this view.
        b.board.load();
        EXPECT_EQ(b.http.calls.size(), 2u) << "every view asks again";
        EXPECT_EQ(b.board.shown().rows[0], "Se incarca...");
        EXPECT_EQ(b.board.shown().info, "Tot timpul  -  toata lumea") << "asking again shows the view's line";
    }
    // A refused request gets no answer, so load() must replace the loading line by itself.
    Board refused;
    refused.http.refuse = true;
    refused.board.load();
    EXPECT_EQ(refused.board.shown().info, "Nu ma pot conecta la server.");
    EXPECT_EQ(refused.board.shown().rows[0], "");
}

TEST(TopModel, AFailureOfAReadNoLongerChosenChangesNothing) {
    Board b;
    b.board.load();
    // Sends request 1 for the next board. The timeout below belongs to request 0, so the loading
    // line for request 1 must stay.
    b.board.step_board(1);
    b.http.answer(0, HttpAnswer{HttpError::TIMEOUT, 0, ""});
    EXPECT_EQ(b.board.shown().rows[0], "Se incarca...");
    EXPECT_EQ(b.board.shown().info, "Tot timpul  -  toata lumea");
}

TEST(TopModel, AReplyNamingAnotherBoardSaysSoAndStaysForThatBoard) {
    Board b;
    b.board.load();
    // Asked for race, got logs. The reply is stored under logs, the next board, so one step
    // forward needs no request; race was never stored, so stepping back sends request 2.
    b.answer(200, view("logs", "all", "", entries(3)));
    EXPECT_EQ(b.board.shown().info, "Serverul a trimis alt clasament.");
    EXPECT_EQ(b.board.shown().rows[0], "") << "not loading for ever";
    b.board.step_board(1);
    EXPECT_EQ(b.board.levels()[b.board.idx()], "logs");
    EXPECT_EQ(b.http.calls.size(), 1u) << "the board it named comes from the cache";
    EXPECT_EQ(b.board.shown().rows[2].substr(0, 7), " 3.  P3");
    EXPECT_EQ(b.board.shown().info, "Tot timpul  -  toata lumea");
    b.board.step_board(-1);
    EXPECT_EQ(b.http.calls.size(), 2u) << "the board asked for is asked again";
    // The board matches but the period does not: the key race|week| differs from race|all|, so
    // this reply is not shown either.
    b.answer(200, view("race", "week", "", "[]"));
    EXPECT_EQ(b.board.shown().info, "Serverul a trimis alt clasament.") << "another period is another board";
    b.board.load();
    b.answer(200, view("race", "all", "", entries(1)));
    EXPECT_EQ(b.board.shown().info, "Tot timpul  -  toata lumea");
    EXPECT_EQ(b.board.shown().rows[0], " 1.  P1         11.50 s  DE");
}

TEST(TopModel, ViewsComeFromTheCacheAndStrayAnswersAreKeptNotShown) {
    // Requests by index: 0 is race, 1 is logs, 2 is logs again because 1 was still unanswered on
    // the way back, and 3 is the board after logs.
    Board b;
    b.board.load();
    b.answer(200, view("race", "all", "", entries(1)));
    b.board.step_board(1);
    EXPECT_EQ(b.http.calls.size(), 2u);
    b.board.step_board(-1);
    EXPECT_EQ(b.http.calls.size(), 2u) << "a board seen once needs no request";
    EXPECT_EQ(b.board.shown().rows[0], " 1.  P1         11.50 s  DE");
    b.board.step_board(1);
    b.answer(200, R"({"top":[]})", 2);  // no level: a key no view has
    EXPECT_EQ(b.board.shown().rows[0], "");
    EXPECT_EQ(b.board.shown().info, "Serverul a trimis alt clasament.");
    // Request 1 is older than request 2, yet its key matches the view on screen, so its empty list
    // replaces the error line left by the previous answer.
    b.answer(200, view("logs", "all", "", "[]"), 1);  // the older read: its echoed key decides
    EXPECT_EQ(b.board.shown().rows[0], "Inca nu a terminat nimeni aici. Fii primul!");
    EXPECT_EQ(b.board.shown().info, "Tot timpul  -  toata lumea");
    b.board.step_board(1);
    b.answer(200, view("logs", "all", "", entries(2)), 3);  // for the board just left: kept, not shown
    EXPECT_EQ(b.board.shown().rows[0], "");
    EXPECT_EQ(b.board.shown().info, "Serverul a trimis alt clasament.");
    // Back on logs, with the count still at 4: the rows come from the cache, where the two entries
    // of the last reply have replaced the earlier empty list.
    b.board.step_board(-1);
    EXPECT_EQ(b.http.calls.size(), 4u);
    EXPECT_EQ(b.board.shown().rows[1].substr(0, 7), " 2.  P2");
}

TEST(TopModel, BoardsPeriodsAndTheFilterWrap) {
    Board b;
    b.board.load();
    // Stepping back from index 0 must wrap to 67. The index is unsigned, so a plain subtraction
    // would give a huge number.
    b.board.step_board(-1);
    EXPECT_EQ(b.board.idx(), 67u);
    EXPECT_EQ(b.board.shown().board_line.substr(b.board.shown().board_line.size() - 7), "(68/68)");
    // There are four periods, so one step back from 0 gives 3 and one step forward returns to 0.
    b.board.step_period(-1);
    EXPECT_EQ(b.board.period(), 3u);
    b.board.step_period(1);
    EXPECT_EQ(b.board.period(), 0u) << "month to all";
    b.board.toggle_country();
    EXPECT_TRUE(b.board.only_cc());
    EXPECT_EQ(b.board.shown().info, "Tot timpul  -  doar RO");
    // The filter adds the cc parameter to the address and fills the last part of the key, so
    // filtered and unfiltered views are cached apart.
    EXPECT_EQ(b.http.calls.back().url, "http://games.test/api/top?level=curte_9&period=all&cc=RO");
    EXPECT_EQ(b.board.key(), "curte_9|all|RO");
    // With no country to filter by, the toggle must leave both the info line and the key as they
    // were.
    Board nowhere("");
    nowhere.board.toggle_country();
    EXPECT_FALSE(nowhere.board.only_cc()) << "no country, no filter";
    EXPECT_EQ(nowhere.board.shown().info, "Tot timpul  -  toata lumea");
    EXPECT_EQ(nowhere.board.key(), "race|all|");
    nowhere.board.show_board("cloth");
    EXPECT_EQ(nowhere.board.levels()[nowhere.board.idx()], "cloth");
}

TEST(TopModel, AHugeListShowsItsFirstTenAndOddTypesAreSkipped) {
    Board b;
    b.board.load();
    b.answer(200, view("race", "all", "", entries(5000)));
    EXPECT_EQ(b.board.shown().rows[9].substr(0, 8), "10.  P10");
    Board huge;
    huge.board.load();
    huge.answer(200, view("race", "all", "", entries(200000)));  // were it under the answer cap
    EXPECT_EQ(huge.board.shown().rows[9].substr(0, 8), "10.  P10");
    EXPECT_EQ(huge.board.shown().info, "Tot timpul  -  toata lumea");
    // Wrong types are treated like missing fields: level and cc become empty, period falls back to
    // "all", and a top that is not a list gives no entries. Text that is not JSON gives no reply
    // at all, as the empty string below shows.
    const auto reply = TopModel::read(R"({"level":7,"period":null,"cc":["RO"],"top":{"a":1}})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->key, "|all|") << "texts of the wrong type count as missing";
    EXPECT_TRUE(reply->top.empty());
    EXPECT_FALSE(TopModel::read(""));
}
