/*
 * Runs the score server client against a small local HTTP server and checks the requests it sends
 * and the answers it hands back. Nothing moves by itself: the server must be pumped and the client
 * polled, in turns, until the callback has run.
 */
#include "bubble/http_score_server.h"

#include <gtest/gtest.h>

#include "engine/net/net_test_rig.h"

namespace {

using net_test::Rig;
using net_test::TinyHttpServer;

// Polls the seam and the server until the answer came.
bool settle(HttpScoreServer& seam, TinyHttpServer& server, const bool& got) {
    Rig rig;
    return rig.until([&] {
        server.pump();
        seam.poll(rig.now);
        return got;
    });
}

}  // namespace

TEST(HttpScoreServer, PostsAndReadsReachTheGameServersPaths) {
    TinyHttpServer server(TinyHttpServer::answer(200, R"({"place":3})"));
    HttpScoreServer seam(server.url(""), "zibo-net-16");
    EXPECT_EQ(seam.version(), "zibo-net-16");
    bool got = false;
    ServerReply reply;
    EXPECT_GT(seam.post_score(R"({"level":"bubble","points":5})", [&](const ServerReply& r) {
        reply = r;
        got = true;
    }), 0u);
    ASSERT_TRUE(settle(seam, server, got));
    EXPECT_TRUE(reply.transferred);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"place":3})");
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].rfind("POST /api/score HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(server.requests[0].find("Content-Type: application/json"), std::string::npos);
    // Without this reset, settle would return at once on the first answer.
    got = false;
    EXPECT_GT(seam.read_top("bubble_d20261231", "all", [&](const ServerReply&) { got = true; }), 0u);
    ASSERT_TRUE(settle(seam, server, got));
    EXPECT_EQ(server.requests[1].rfind("GET /api/top?level=bubble_d20261231&period=all HTTP/1.1\r\n", 0), 0u);
}

TEST(HttpScoreServer, QueryTextsThatAreNotPlainDoNotStartAndCancelledReadsNeverAnswer) {
    TinyHttpServer server(TinyHttpServer::answer(200, "{}"));
    HttpScoreServer seam("http://127.0.0.1:1", "zibo-net-16");
    // An "&" in the board name would add a parameter to the query, so the read is refused: id 0,
    // and the callback never runs.
    EXPECT_EQ(seam.read_top("bubble&cc=RO", "all", [](const ServerReply&) { FAIL(); }), 0u);
    EXPECT_EQ(seam.read_top("bubble", "", [](const ServerReply&) { FAIL(); }), 0u);
    bool answered = false;
    const uint64_t id = seam.read_top("bubble", "day", [&](const ServerReply&) { answered = true; });
    // Cancelled before the first poll, so no later poll may deliver an answer.
    seam.cancel(id);
    Rig rig;
    rig.rounds(50);
    seam.poll(1.0);
    EXPECT_FALSE(answered);
}
