/*
 * Checks the link between the bubble game and the score server: the requests it builds, how
 * answers are handed on, and what happens to cancelled, refused or orphaned ones. Most tests use a
 * fake HTTP layer that records calls and is answered by hand, which lets an answer arrive twice,
 * late, or after the server object is gone. The last test sends a real request over loopback
 * through the program's own client. A non-zero id means an answer may follow; zero means none
 * will.
 */
#include "app/bubble_score_server.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_net_links.h"
#include "engine/net/http_client.h"
#include "engine/net/net_test_rig.h"
#include "net/net_links.h"

namespace {

// Requests and their callbacks are stored at the same index, so answer(i) replies to the i-th
// request that was accepted.
class FakeHttp final : public HttpRequests {
public:
    bool start(HttpRequest call, Done done) override {
        // A refused request stores neither call nor callback, so nothing is left that could be
        // answered later.
        if (refuse) return false;
        calls.push_back(std::move(call));
        dones.push_back(std::move(done));
        return true;
    }
    void poll(double) override {}
    // The callback stays in the list after the call, which lets a test deliver the same answer
    // twice. An index that was not started throws.
    void answer(size_t i, HttpAnswer a) { dones.at(i)(a); }
    bool refuse = false;
    std::vector<HttpRequest> calls;
    std::vector<Done> dones;
};

// Counts the answers as well as keeping the last one, since a repeated answer with the same
// content would otherwise go unnoticed.
struct Seen {
    int calls = 0;
    ServerReply last;
};

// The callback holds a reference to s, so the Seen must outlive any answer that can still reach
// it.
ScoreServer::Done into(Seen& s) {
    return [&s](const ServerReply& r) {
        ++s.calls;
        s.last = r;
    };
}

bool has_header(const HttpRequest& r, const std::string& name, const std::string& value) {
    for (const auto& [n, v] : r.headers) {
        if (n == name && v == value) return true;
    }
    return false;
}

}  // namespace

TEST(BubbleScoreServer, PostsTheBodyAsJsonToTheScorePathOfTheCurrentServer) {
    FakeHttp http;
    // The slash at the end must not be doubled when the path is added: the expected address has a
    // single one before "api".
    std::string base = "http://127.0.0.1:8080/";
    BubbleScoreServer server(&http, [&base] { return base; }, "zibo-net-16");
    Seen seen;
    const uint64_t id = server.post_score(R"({"level":"bubble","points":120})", into(seen));
    EXPECT_NE(id, 0u);
    ASSERT_EQ(http.calls.size(), 1u);
    const HttpRequest& r = http.calls[0];
    EXPECT_EQ(r.method, HttpMethod::POST);
    EXPECT_EQ(r.url, "http://127.0.0.1:8080/api/score");
    EXPECT_EQ(r.body, R"({"level":"bubble","points":120})");
    EXPECT_DOUBLE_EQ(r.timeout, 8.0);
    EXPECT_TRUE(has_header(r, "Content-Type", "application/json"));
    EXPECT_EQ(server.version(), "zibo-net-16");

    // The address is asked for again on every post, so a server changed while the program runs is
    // used by the next request.
    base = "http://127.0.0.2:9000";
    (void)server.post_score("{}", into(seen));
    EXPECT_EQ(http.calls[1].url, "http://127.0.0.2:9000/api/score");
}

TEST(BubbleScoreServer, ReadsABoardAndPeriodWithOnlyThoseTwoParameters) {
    FakeHttp http;
    BubbleScoreServer server(&http, [] { return std::string("http://127.0.0.1:8080"); }, "v");
    Seen seen;
    EXPECT_NE(server.read_top("bubble_d20270105", "all", into(seen)), 0u);
    EXPECT_NE(server.read_top("bubble", "week", into(seen)), 0u);
    // The board name is escaped before it goes into the query; unescaped, its & and = would add a
    // parameter of their own.
    EXPECT_NE(server.read_top("a b&c=d", "day", into(seen)), 0u);
    ASSERT_EQ(http.calls.size(), 3u);
    EXPECT_EQ(http.calls[0].method, HttpMethod::GET);
    EXPECT_EQ(http.calls[0].url, "http://127.0.0.1:8080/api/top?level=bubble_d20270105&period=all");
    EXPECT_EQ(http.calls[1].url, "http://127.0.0.1:8080/api/top?level=bubble&period=week");
    EXPECT_EQ(http.calls[2].url, "http://127.0.0.1:8080/api/top?level=a%20b%26c%3Dd&period=day");
    EXPECT_DOUBLE_EQ(http.calls[0].timeout, 8.0);
}

TEST(BubbleScoreServer, HandsOnEachAnswerOnceWithItsStatusAndBody) {
    FakeHttp http;
    BubbleScoreServer server(&http, [] { return std::string("http://127.0.0.1:1"); }, "v");
    struct Case {
        HttpAnswer answer;
        bool transferred;
        int status;
    };
    // Being transferred and being successful are separate: a 500 did arrive and keeps its status
    // and body, while a timeout or a failed connection has status 0.
    const std::vector<Case> cases = {
        {{HttpError::OK, 200, R"({"place":3})"}, true, 200},
        {{HttpError::OK, 500, "oops"}, true, 500},
        {{HttpError::TIMEOUT, 0, ""}, false, 0},
        {{HttpError::CONNECT_FAILED, 0, ""}, false, 0},
    };
    // One post is made per round, so case i is also request i of the fake.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Seen seen;
        (void)server.post_score("{}", into(seen));
        http.answer(i, cases[i].answer);
        http.answer(i, cases[i].answer);  // a second delivery is dropped
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.last.transferred, cases[i].transferred);
        EXPECT_EQ(seen.last.status, cases[i].status);
        EXPECT_EQ(seen.last.body, cases[i].answer.body);
    }
    // Failed transfers must leave the list of open requests as well, not just the successful ones.
    EXPECT_EQ(server.live(), 0u);
}

// The fake and the Seen live outside the inner block, so they still exist when an answer is
// delivered after the server has been destroyed.
TEST(BubbleScoreServer, ACancelledRequestOrOneThatOutlivesTheServerAnswersNothing) {
    FakeHttp http;
    Seen seen;
    {
        BubbleScoreServer server(&http, [] { return std::string("http://127.0.0.1:1"); }, "v");
        const uint64_t read = server.read_top("bubble", "day", into(seen));
        server.cancel(read);
        // Request 0 is the cancelled read: its answer still arrives from the HTTP layer and has to
        // be dropped.
        http.answer(0, {HttpError::OK, 200, "{}"});
        EXPECT_EQ(seen.calls, 0);
        (void)server.post_score("{}", into(seen));
    }
    // Request 1 was open when the server went away. Its callback is still held by the fake and
    // must neither reach the destroyed server nor call the game.
    http.answer(1, {HttpError::OK, 200, "{}"});
    EXPECT_EQ(seen.calls, 0);
}

TEST(BubbleScoreServer, ARequestThatCannotStartGivesIdZeroAndNeverAnswers) {
    FakeHttp http;
    http.refuse = true;
    Seen seen;
    BubbleScoreServer refused(&http, [] { return std::string("http://127.0.0.1:1"); }, "v");
    EXPECT_EQ(refused.post_score("{}", into(seen)), 0u);
    EXPECT_EQ(refused.read_top("bubble", "day", into(seen)), 0u);
    // A null HTTP layer is allowed and behaves like one that refuses.
    BubbleScoreServer none(nullptr, [] { return std::string("http://127.0.0.1:1"); }, "v");
    EXPECT_EQ(none.post_score("{}", into(seen)), 0u);
    EXPECT_EQ(seen.calls, 0);
    // Refused requests are not counted as open, or the count would never return to zero.
    EXPECT_EQ(refused.live(), 0u);
}

TEST(BubbleScoreServer, PostsThroughTheProgramsHttpClientToAStandInOnLoopback) {
    net_test::TinyHttpServer stand_in(net_test::TinyHttpServer::answer(200, R"({"place":4,"place_day":2})"));
    AppNetLinks links;
    BubbleScoreServer server(links.http(), [&stand_in] { return stand_in.url(""); }, "zibo-net-16");
    Seen seen;
    ASSERT_NE(server.post_score(R"({"level":"bubble","points":300})", into(seen)), 0u);
    net_test::Rig rig;
    double now = 0.0;
    // Both ends run on this thread, so each round has to serve the loopback server and then poll
    // the client; leaving one out would stall the exchange. The client's clock moves by 0.001 a
    // round and is independent of real time.
    ASSERT_TRUE(rig.until([&] {
        stand_in.pump();
        links.http()->poll(now += 0.001);
        return seen.calls > 0;
    }));
    EXPECT_TRUE(seen.last.transferred);
    EXPECT_EQ(seen.last.status, 200);
    EXPECT_EQ(seen.last.body, R"({"place":4,"place_day":2})");
    ASSERT_EQ(stand_in.requests.size(), 1u);
    // A result of 0 from rfind() means the request begins with this line, so method, path and
    // protocol are checked as they went over the wire.
    EXPECT_EQ(stand_in.requests[0].rfind("POST /api/score HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(stand_in.requests[0].find(R"({"level":"bubble","points":300})"), std::string::npos);
}
