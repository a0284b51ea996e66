#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include "engine/net/net_test_rig.h"

namespace {

using namespace net_test;

// Every answer a request got, to check that there is exactly one.
struct Answers {
    std::vector<HttpAnswer> got;
    // The callback holds `this`, so the `Answers` must stay in place while a request can still
    // answer into it.
    HttpClient::Callback keep() {
        return [this](const HttpAnswer& a) { got.push_back(a); };
    }
};

// Polls the client (and a server, if any) until every request has answered.
bool settle(HttpClient& client, TinyHttpServer* server, double& now, int rounds = 4000) {
    // This rig watches no transport, so a round only sleeps 1 ms. The work is done in the
    // condition, which `until` calls before each round and once more at the end.
    Rig rig;
    return rig.until(
        [&] {
            if (server) server->pump();
            client.poll(now);
            // At 1 ms a poll, the default 4000 rounds cover about 4 s, less than a request's
            // default timeout of 8 s, so a stuck request makes `settle` return false instead of
            // timing out.
            now += 0.001;
            return client.pending() == 0;
        },
        rounds);
}

}  // namespace

TEST(HttpClient, AGetAnswersOnceWithStatusAndBody) {
    TinyHttpServer server(TinyHttpServer::answer(200, R"({"top":[]})"));
    HttpClient client;
    Answers answers;
    const int id = client.request(HttpRequest::get(server.url("/api/top?level=canyon&period=all")), answers.keep());
    EXPECT_GT(id, 0);
    EXPECT_TRUE(answers.got.empty()) << "never inside the call";
    double now = 0.0;
    ASSERT_TRUE(settle(client, &server, now));
    // Polls on after the answer, so that a second one would show in the count.
    for (int i = 0; i < 20; ++i) client.poll(now += 0.01);
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_EQ(answers.got[0].error, HttpError::OK);
    EXPECT_EQ(answers.got[0].status, 200);
    EXPECT_EQ(answers.got[0].body, R"({"top":[]})");
    EXPECT_TRUE(answers.got[0].ok());
    ASSERT_EQ(server.requests.size(), 1u);
    // `rfind` from position 0 can match only at the start, so a result of 0 means the request
    // begins with this line.
    EXPECT_EQ(server.requests[0].rfind("GET /api/top?level=canyon&period=all HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(server.requests[0].find("Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"), std::string::npos);
}

TEST(HttpClient, AHostNameIsLookedUpWithoutHoldingTheLoop) {
    TinyHttpServer server(TinyHttpServer::answer(200, "{}"));
    HttpClient client;
    Answers answers;
    client.request(HttpRequest::get("http://localhost:" + std::to_string(server.port()) + "/"), answers.keep());
    double now = 0.0;
    ASSERT_TRUE(settle(client, &server, now));
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_TRUE(answers.got[0].ok()) << HttpClient::error_name(answers.got[0].error);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_NE(server.requests[0].find("Host: localhost:"), std::string::npos);
}

TEST(HttpClient, APostCarriesItsJsonBodyAndHeaders) {
    TinyHttpServer server(TinyHttpServer::answer(200, R"({"improved":true})"));
    HttpClient client;
    Answers answers;
    HttpRequest request = HttpRequest::post_json(server.url("/api/score"), R"({"level":"canyon","time":41.5})");
    request.headers.emplace_back("X-Test", "yes");
    client.request(std::move(request), answers.keep());
    double now = 0.0;
    ASSERT_TRUE(settle(client, &server, now));
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_TRUE(answers.got[0].ok());
    ASSERT_EQ(server.requests.size(), 1u);
    const std::string& sent = server.requests[0];
    EXPECT_EQ(sent.rfind("POST /api/score HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(sent.find("Content-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(sent.find("X-Test: yes\r\n"), std::string::npos);
    // The blank line is part of the search, to show that the body starts right after the headers.
    EXPECT_NE(sent.find("\r\n\r\n{\"level\":\"canyon\",\"time\":41.5}"), std::string::npos);
}

TEST(HttpClient, AnotherStatusIsAnAnswerThatIsNotOk) {
    TinyHttpServer server(TinyHttpServer::answer(404, R"({"error":"Camera nu exista."})"));
    HttpClient client;
    Answers answers;
    client.request(HttpRequest::get(server.url("/api/rooms/9999")), answers.keep());
    double now = 0.0;
    ASSERT_TRUE(settle(client, &server, now));
    ASSERT_EQ(answers.got.size(), 1u);
    // `error` tells whether an HTTP answer arrived and `status` what it said. A 404 is OK in the
    // first sense and keeps its body, yet `ok()` is false.
    EXPECT_EQ(answers.got[0].error, HttpError::OK);
    EXPECT_EQ(answers.got[0].status, 404);
    EXPECT_EQ(answers.got[0].body, R"({"error":"Camera nu exista."})");
    EXPECT_FALSE(answers.got[0].ok());
}

TEST(HttpClient, AServerThatNeverAnswersTimesOutOnTheLoopClock) {
    // The system completes the connection from the backlog, so the request gets past connecting
    // and then waits for an answer.
    SilentServer silent;
    HttpClient client;
    Answers answers;
    HttpRequest request = HttpRequest::get("http://127.0.0.1:" + std::to_string(silent.port()) + "/api/top");
    EXPECT_EQ(request.timeout, 8.0);
    client.request(request, answers.keep());
    // `request` takes no time, so this poll gives the client its first clock reading. At 7.9 the 8
    // s are not yet over; at exactly 8.0 they are.
    client.poll(0.0);
    client.poll(7.9);
    EXPECT_TRUE(answers.got.empty());
    client.poll(8.0);
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_EQ(answers.got[0].error, HttpError::TIMEOUT);
    client.poll(20.0);
    EXPECT_EQ(answers.got.size(), 1u);
    EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClient, FailuresAnswerOnceWithTheirCause) {
    TinyHttpServer garbage("this is not HTTP\r\n\r\n");
    // One byte over the cap, so it is the limit itself that is tested.
    TinyHttpServer huge(TinyHttpServer::answer(200, std::string(HttpClient::MAX_ANSWER_BYTES + 1, 'x')));
    // Eager, because a TLS client's opening bytes do not form a whole HTTP request: a patient
    // server would go on waiting, while this one replies to the handshake in plain HTTP.
    TinyHttpServer plain(TinyHttpServer::answer(200, "{}"), true);
    struct Case {
        std::string url;
        TinyHttpServer* server;
        HttpError error;
    };
    // A null server means there is nothing to pump: the port is closed, or the URL is not one the
    // client takes.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed_tcp_port()) + "/api/score", nullptr, HttpError::CONNECT_FAILED},
        {"ftp://127.0.0.1/api", nullptr, HttpError::BAD_URL},
        {"ws://127.0.0.1/ws/1", nullptr, HttpError::BAD_URL},
        {"not a url", nullptr, HttpError::BAD_URL},
        {garbage.url("/"), &garbage, HttpError::BAD_RESPONSE},
        {huge.url("/"), &huge, HttpError::TOO_BIG},
        {"https://127.0.0.1:" + std::to_string(plain.port()) + "/", &plain, HttpError::TLS_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpClient client;
        Answers answers;
        client.request(HttpRequest::get(c.url), answers.keep());
        double now = 0.0;
        ASSERT_TRUE(settle(client, c.server, now));
        for (int i = 0; i < 10; ++i) client.poll(now += 0.01);
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_EQ(answers.got[0].error, c.error) << HttpClient::error_name(answers.got[0].error);
        EXPECT_FALSE(answers.got[0].ok());
    }
}

TEST(HttpClient, HeadersThatWouldBreakTheRequestAreRefused) {
    // A line break in a value could start a header of its own, a name may not be empty or hold a
    // space, and the last three headers shape the request itself. The lower-case `content-length`
    // checks that the match ignores case.
    const std::pair<std::string, std::string> cases[] = {
        {"X-A", "one\r\nX-Injected: two"},
        {"X-A", std::string("nul\0byte", 8)},
        {"Bad Name", "v"},
        {"", "v"},
        {"Host", "elsewhere"},
        {"content-length", "5"},
        {"Transfer-Encoding", "chunked"},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        HttpClient client;
        Answers answers;
        HttpRequest request = HttpRequest::get("http://127.0.0.1:1/");
        request.headers.emplace_back(name, value);
        client.request(request, answers.keep());
        // One poll is enough and there is no server to pump, since the refusal does not depend on
        // a connection.
        client.poll(0.0);
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_EQ(answers.got[0].error, HttpError::BAD_REQUEST);
    }
}

TEST(HttpClient, ACancelledRequestNeverAnswersAndOthersRunOn) {
    TinyHttpServer server(TinyHttpServer::answer(200, "{}"));
    HttpClient client;
    Answers first, second;
    const int a = client.request(HttpRequest::get(server.url("/a")), first.keep());
    const int b = client.request(HttpRequest::get(server.url("/b")), second.keep());
    EXPECT_NE(a, b);
    // Cancelled before the first poll. The request must also leave `pending()`, or `settle` would
    // never see it reach 0.
    client.cancel(a);
    double now = 0.0;
    ASSERT_TRUE(settle(client, &server, now));
    EXPECT_TRUE(first.got.empty());
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_TRUE(second.got[0].ok());
}

TEST(HttpClient, ACallbackMayStartTheNextRequest) {
    TinyHttpServer server(TinyHttpServer::answer(200, "{}"));
    HttpClient client;
    Answers answers;
    client.request(HttpRequest::get(server.url("/first")), [&](const HttpAnswer& a) {
        answers.got.push_back(a);
        // Calls `request` while the client is still inside `poll` delivering the first answer.
        client.request(HttpRequest::get(server.url("/second")), answers.keep());
    });
    double now = 0.0;
    ASSERT_TRUE(settle(client, &server, now));
    // The second run covers `/second` in case the first stopped before it was answered. `now` is
    // passed on, so the clock does not go back.
    ASSERT_TRUE(settle(client, &server, now));
    EXPECT_EQ(answers.got.size(), 2u);
    EXPECT_EQ(server.requests.size(), 2u);
}
