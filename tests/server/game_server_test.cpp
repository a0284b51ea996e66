/*
 * Runs a game server behind a Rig and drives it as clients would, over loopback HTTP, raw sockets
 * and WebSockets, then looks into its score store and room table to confirm what the answers
 * claim. Each test builds its ServerSettings before its Rig, with limits and times cut down so
 * that a refusal, a failed room or a normal end comes within seconds. Rooms are child processes,
 * mostly the fake one steered by `--fake` and `--fake-life`. Waits go through rig.until, which
 * repeats a condition until it holds or its time is up.
 */
#include "server/game_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/net/ws_client_transport.h"
#include "server/room_table.h"
#include "server/score_store.h"
#include "server/server_rig.h"

namespace {

using json = nlohmann::json;
using server_test::Rig;
using server_test::TempDir;
using server_test::test_settings;

// Exceptions are off, so a body that is not JSON gives a discarded value, whose is_object() is
// false.
json body_of(const HttpAnswer& a) { return json::parse(a.body, nullptr, false); }

// The JSON library does the quoting, so a strange name or board still makes a well-formed body and
// any refusal is about the value itself.
std::string post_body(const char* name, double time, const char* board = "race", const char* cc = "RO") {
    return json{{"level", board}, {"name", name}, {"time", time}, {"ver", "zibo-net-16"}, {"cc", cc}}.dump();
}

// A socket of the test's own, for requests the HTTP client would never send.
struct Raw {
    explicit Raw(uint16_t port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        // Set only after connect(), which thus completes or fails before the test goes on; from
        // here recv() returns at once when nothing has come, so read_until can keep polling.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    ~Raw() { close(fd); }
    // MSG_NOSIGNAL turns a write to a closed connection into a failed expectation instead of a
    // SIGPIPE that would end the whole test program. A short write fails too, as nothing here
    // sends the rest.
    void send(const std::string& bytes) { EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size())); }
    // Reads until `want` appears or the peer closes.
    std::string read_until(Rig& rig, const std::string& want, double seconds = 10.0) {
        (void)rig.until(
            [&] {
                char buffer[4096];
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                // Zero means the peer closed. A negative result, such as EAGAIN while nothing has
                // come, changes nothing, and the next round tries again.
                if (n > 0) got.append(buffer, static_cast<size_t>(n));
                if (n == 0) closed = true;
                // An empty `want` never matches, so such a call waits for the close alone or for
                // the time to run out.
                return closed || (!want.empty() && got.find(want) != std::string::npos);
            },
            seconds);
        // Returns all that came since the connection was made, also after a timeout, so callers
        // must check the text. Since `got` is kept between calls, a later call can match words
        // that arrived in separate pieces.
        return got;
    }
    int fd;
    std::string got;
    bool closed = false;
};

// Gives the new room's code, or an empty string when the reply has none. The expectation on the
// status does not stop the test, so callers that need the code check it.
std::string create_room(Rig& rig) {
    const HttpAnswer a = rig.post("/api/rooms", "{}");
    EXPECT_EQ(a.status, 200) << a.body;
    const json j = body_of(a);
    return j.is_object() && j.contains("code") && j["code"].is_string() ? j["code"].get<std::string>() : "";
}

// An error reply has no `ready` member, so it counts as not ready yet and the asking goes on until
// the time is up.
bool room_ready(Rig& rig, const std::string& code, double seconds = 15.0) {
    return rig.until([&] { return body_of(rig.get("/api/rooms/" + code)).value("ready", false); }, seconds);
}

// A 404 for the code shows that the table has let go of the room, not merely that the room stopped
// answering.
bool room_gone(Rig& rig, const std::string& code, double seconds) {
    return rig.until([&] { return rig.get("/api/rooms/" + code).status == 404; }, seconds);
}

// A WebSocket upgrade to a room through the proxy, with a first word after it.
std::string upgrade_with_hello(const std::string& code) {
    // "hello" goes out in the same send as the request head, so its echo proves that bytes read
    // along with the head are passed on to the room and not dropped.
    return "GET /ws/" + code +
           " HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
           "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\nhello";
}

}  // namespace

TEST(GameServer, ScorePostsAnswerTheReplyAndTheBoardEchoesItsQuery) {
    TempDir dir;
    Rig rig(test_settings(dir.path));
    ASSERT_TRUE(rig.opened);
    const HttpAnswer first = rig.post("/api/score", post_body("ANA", 20.5));
    ASSERT_EQ(first.status, 200) << first.body;
    const json reply = body_of(first);
    EXPECT_EQ(reply["improved"], true);
    EXPECT_EQ(reply["place"], 1);
    EXPECT_EQ(reply["best"], 20.5);
    EXPECT_EQ(reply["place_day"], 1);
    EXPECT_EQ(reply["place_cc"], 1);
    // The JSON library holds 1 and 1.0 equal, so the comparison above would also pass for a
    // floating-point place.
    EXPECT_TRUE(reply["place"].is_number_integer());
    // A slower time is still answered normally: 22.0 after 20.5 improves nothing and the best
    // stays 20.5.
    const json slower = body_of(rig.post("/api/score", post_body("ANA", 22.0)));
    EXPECT_EQ(slower["improved"], false);
    EXPECT_EQ(slower["best"], 20.5);
    (void)rig.post("/api/score", post_body("BOB", 19.0, "race", "DE"));
    struct Case {
        const char* query;
        const char* level;
        const char* period;
        const char* cc;
        std::vector<std::string> names;
    };
    // Left-out parameters come back as their defaults, period "all" and an empty cc. BOB's 19.0
    // stands before ANA's 20.5, cc=RO leaves out BOB, who posted from DE, and a board nobody
    // played gives an empty list rather than an error.
    const Case cases[] = {
        {"level=race", "race", "all", "", {"BOB", "ANA"}},
        {"level=race&period=week", "race", "week", "", {"BOB", "ANA"}},
        {"level=race&period=day&cc=RO", "race", "day", "RO", {"ANA"}},
        {"level=bear_3&period=month", "bear_3", "month", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const HttpAnswer a = rig.get(std::string("/api/top?") + c.query);
        ASSERT_EQ(a.status, 200) << a.body;
        const json top = body_of(a);
        EXPECT_EQ(top["level"], c.level);
        EXPECT_EQ(top["period"], c.period);
        EXPECT_EQ(top["cc"], c.cc);
        ASSERT_TRUE(top["top"].is_array());
        std::vector<std::string> names;
        for (const json& e : top["top"]) names.push_back(e["name"]);
        EXPECT_EQ(names, c.names);
    }
    const json bob = body_of(rig.get("/api/top?level=race"))["top"][0];
    // Compares the whole object, so a field added to board entries fails here too.
    EXPECT_EQ(bob, (json{{"name", "BOB"}, {"cc", "DE"}, {"time", 19.0}}));
}

TEST(GameServer, HostileRequestsAreRefusedAndChangeNothing) {
    TempDir dir;
    Rig rig(test_settings(dir.path));
    ASSERT_TRUE(rig.opened);
    // The one good post; the counts at the end of the test are measured against it.
    ASSERT_EQ(rig.post("/api/score", post_body("ANA", 20.0)).status, 200);
    struct Case {
        const char* name;
        HttpMethod method;
        std::string path;
        std::string body;
        int status;
    };
    // Each case is meant to fail for one reason. The oversize body, for one, is 5000 spaces before
    // a valid post, and JSON allows leading blanks, so only its size can earn the 413.
    const Case cases[] = {
        {"oversize body", HttpMethod::POST, "/api/score", std::string(5000, ' ') + post_body("BOB", 1.0), 413},
        {"bad JSON", HttpMethod::POST, "/api/score", "{\"level\":", 400},
        {"a string time", HttpMethod::POST, "/api/score", R"({"level":"race","name":"BOB","time":"1","ver":"zibo-net-16"})", 400},
        {"NaN time", HttpMethod::POST, "/api/score", R"({"level":"race","name":"BOB","time":NaN,"ver":"zibo-net-16"})", 400},
        {"SQL in a name", HttpMethod::POST, "/api/score", post_body("A'--", 1.0), 400},
        {"SQL in a board", HttpMethod::POST, "/api/score", post_body("BOB", 1.0, "race' OR '1'='1"), 400},
        {"SQL in a query", HttpMethod::GET, "/api/top?level=race%27%20OR%201%3D1--", "", 400},
        {"an unknown board", HttpMethod::GET, "/api/top?level=../../etc/passwd", "", 400},
        {"a path-like code", HttpMethod::GET, "/api/rooms/..%2F..%2Fapi", "", 400},
        {"a five-digit code", HttpMethod::GET, "/api/rooms/12345", "", 400},
        {"an SQL-like code", HttpMethod::GET, "/api/rooms/1'OR", "", 400},
        {"a code with no room", HttpMethod::GET, "/api/rooms/0042", "", 404},
        {"a room body that is not {}", HttpMethod::POST, "/api/rooms", "[1]", 400},
        {"an unknown path", HttpMethod::GET, "/admin", "", 404},
        {"a wrong method", HttpMethod::GET, "/api/score", "", 405},
        {"a WebSocket to no room", HttpMethod::GET, "/ws/0042", "", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest r = c.method == HttpMethod::GET ? HttpRequest::get(rig.url(c.path))
                                                    : HttpRequest::post_json(rig.url(c.path), c.body);
        const HttpAnswer a = rig.call(std::move(r));
        EXPECT_EQ(a.status, c.status) << a.body;
        const json j = body_of(a);
        // Each refusal must carry a JSON object with an `error` text, whatever its status, so
        // clients can read them all the same way.
        ASSERT_TRUE(j.is_object());
        EXPECT_TRUE(j["error"].is_string());
    }
    {
        // These two requests need a raw socket: one is no HTTP at all, the other has a 9000-byte
        // header, which is answered with 431 rather than 400.
        Raw raw(rig.server->port());
        raw.send("\x16\x03\x01 this is not HTTP\r\n\r\n");
        EXPECT_NE(raw.read_until(rig, "\r\n\r\n").find(" 400 "), std::string::npos);
    }
    {
        Raw raw(rig.server->port());
        raw.send("GET /api/top?level=race HTTP/1.1\r\nX-Junk: " + std::string(9000, 'a') + "\r\n\r\n");
        EXPECT_NE(raw.read_until(rig, "\r\n\r\n").find(" 431 "), std::string::npos);
    }
    // Any refused post that slipped through would raise the count, and its time of 1.0 would lead
    // ANA's 20.0 on the board.
    EXPECT_EQ(rig.server->scores()->post_count(), 1);
    const json top = body_of(rig.get("/api/top?level=race"));
    ASSERT_EQ(top["top"].size(), 1u);
    EXPECT_EQ(top["top"][0]["name"], "ANA");
}

TEST(GameServer, AFloodFromOneAddressIsHeldBackAndOthersGoOn) {
    TempDir dir;
    ServerSettings s = test_settings(dir.path);
    // At 0.001 a second hardly anything refills while the test runs, so the burst alone decides:
    // of eight posts five pass and three get 429.
    s.score_burst = 5;
    s.score_rate = 0.001;
    s.room_burst = 2;
    s.room_rate = 0.0001;
    // No such program exists, so a creation that passes the limit fails with 500. Both failures
    // still use up the burst of 2, and the third and fourth attempts get 429.
    s.game = "/nonexistent/zibo";
    Rig rig(s);
    ASSERT_TRUE(rig.opened);
    std::vector<int> statuses;
    for (int i = 0; i < 8; ++i) statuses.push_back(rig.post("/api/score", post_body("ANA", 10.0 + i)).status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 200, 429, 429, 429}));
    HttpRequest other = HttpRequest::post_json(rig.url("/api/score"), post_body("BOB", 9.0));
    // The request comes from loopback like the others, so only this header can make it count as
    // another address.
    other.headers.emplace_back("X-Forwarded-For", "203.0.113.7");
    EXPECT_EQ(rig.call(other).status, 200) << "another address has its own limit";
    std::vector<int> rooms;
    for (int i = 0; i < 4; ++i) rooms.push_back(rig.post("/api/rooms", "{}").status);
    EXPECT_EQ(rooms, (std::vector<int>{500, 500, 429, 429})) << "creations are limited too, even failed ones";
    // Five posts of ANA and one of BOB. ANA's times get slower from 10.0 on, so this counts
    // accepted posts, not improvements.
    EXPECT_EQ(rig.server->scores()->post_count(), 6);
}

TEST(GameServer, ARoomGetsReadyCarriesItsWebSocketAndIsReapedWhenItEnds) {
    TempDir dir;
    ServerSettings s = test_settings(dir.path);
    // The room ends 2 seconds after it starts, so the upgrade and both echoes have to fit in that
    // time.
    s.room_args = {"--fake=ready", "--fake-life=2"};
    Rig rig(s);
    ASSERT_TRUE(rig.opened);
    const std::string code = create_room(rig);
    ASSERT_TRUE(RoomTable::is_code(code)) << code;
    ASSERT_TRUE(room_ready(rig, code));
    {
        Raw raw(rig.server->port());
        raw.send(upgrade_with_hello(code));
        const std::string got = raw.read_until(rig, "hello");
        EXPECT_EQ(got.rfind("HTTP/1.1 101", 0), 0u) << got;
        EXPECT_NE(got.find("X-Seen-For: 127.0.0.1\r\n"), std::string::npos) << "the room learns who the client is";
        EXPECT_NE(got.find("X-Seen-Path: /ws/" + code + "\r\n"), std::string::npos);
        // A second word, sent after the 101 has come back, shows that the connection stays open
        // beyond the bytes that came with the request.
        raw.send(" again");
        EXPECT_NE(raw.read_until(rig, "again").find("hello again"), std::string::npos) << "bytes go both ways";
    }
    EXPECT_TRUE(room_gone(rig, code, 10.0)) << "the room ended by itself and its code is free";
    EXPECT_EQ(rig.server->rooms().size(), 0u);
    const HttpAnswer gone = rig.get("/api/rooms/" + code);
    EXPECT_EQ(body_of(gone)["error"], "no such room");
}

TEST(GameServer, RoomsThatCrashHangOrNeverStartAreEndedAndTheirCodesFreed) {
    struct Case {
        const char* mode;
        bool gets_ready;
    };
    // The flag tells whether the mode prints a ready line before it goes wrong: crash aborts 300
    // ms after it, hang prints it and then reads nothing, silent and fail never print one.
    const Case cases[] = {{"crash", true}, {"hang", true}, {"silent", false}, {"fail", false}};
    // Each room its own process, and a room alone in a shared one.
    for (const int per_process : {1, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(per_process) + " a process");
            TempDir dir;
            ServerSettings s = test_settings(dir.path);
            s.room_args = {std::string("--fake=") + c.mode};
            s.rooms_per_process = per_process;
            // A silent room can only be caught by the start limit and a hung one by unanswered
            // probes, since its listening socket still takes connections. The limits are short so
            // that both fall well inside the 10-second wait below.
            s.room_start = 1.0;
            s.probe_every = 0.2;
            s.probe_timeout = 0.3;
            s.probe_misses = 2;
            Rig rig(s);
            ASSERT_TRUE(rig.opened);
            const std::string code = create_room(rig);
            ASSERT_FALSE(code.empty());
            if (c.gets_ready) {
                EXPECT_TRUE(room_ready(rig, code, 5.0));
            }
            EXPECT_TRUE(room_gone(rig, code, 10.0));
            EXPECT_EQ(rig.server->rooms().size(), 0u);
            // Waited for rather than checked once, because a process may take a moment longer to
            // go than its room's entry in the table.
            EXPECT_TRUE(rig.until([&] { return rig.server->rooms().processes() == 0; }, 5.0));
        }
    }
}

// Two rooms in one room process, each reached through the proxy on its own port; when one ends
// by itself the other goes on.
TEST(GameServer, TwoRoomsOfOneProcessAreEachReachedThroughTheProxy) {
    TempDir dir;
    ServerSettings s = test_settings(dir.path);
    // The n-th room of a process takes the n-th life, so `a` lives 60 seconds and `b` 2. The order
    // of creation below matters.
    s.room_args = {"--fake=ready", "--fake-life=60,2"};
    Rig rig(s);
    ASSERT_TRUE(rig.opened);
    const std::string a = create_room(rig);
    const std::string b = create_room(rig);
    ASSERT_TRUE(room_ready(rig, a));
    ASSERT_TRUE(room_ready(rig, b));
    EXPECT_EQ(rig.server->rooms().process(a), rig.server->rooms().process(b));
    for (const std::string& code : {a, b}) {
        SCOPED_TRACE(code);
        Raw raw(rig.server->port());
        raw.send(upgrade_with_hello(code));
        const std::string got = raw.read_until(rig, "hello");
        EXPECT_EQ(got.rfind("HTTP/1.1 101", 0), 0u) << got;
        // The fake room names itself in its reply, which proves that the proxy picked the right
        // port of the two in the shared process.
        EXPECT_NE(got.find("X-Seen-Room: " + code + "\r\n"), std::string::npos) << got;
    }
    EXPECT_TRUE(room_gone(rig, b, 10.0));
    EXPECT_TRUE(body_of(rig.get("/api/rooms/" + a)).value("ready", false)) << "its neighbour still runs";
    EXPECT_EQ(rig.server->rooms().size(), 1u);
}

TEST(GameServer, TheRoomCapAnswersAClearError) {
    TempDir dir;
    ServerSettings s = test_settings(dir.path);
    s.rooms = 2;
    s.room_args = {"--fake=ready"};
    Rig rig(s);
    ASSERT_TRUE(rig.opened);
    const std::string a = create_room(rig);
    const std::string b = create_room(rig);
    EXPECT_NE(a, b);
    const HttpAnswer full = rig.post("/api/rooms", "{}");
    EXPECT_EQ(full.status, 503);
    EXPECT_EQ(body_of(full)["error"], "no free room on the server; try again later");
    // The fake room would live 60 seconds by default, so it is killed. This also shows that a room
    // which never announced its end gives its place back.
    rig.server->rooms().process(a)->kill();
    EXPECT_TRUE(room_gone(rig, a, 5.0));
    EXPECT_FALSE(create_room(rig).empty()) << "a freed place takes a new room";
}

TEST(GameServer, TheGameItselfServesTwoRoomsOfOneProcessThroughTheProxy) {
    TempDir dir;
    ServerSettings s = test_settings(dir.path);
    s.game = ZIBO_GAME;
    s.rooms_per_process = 4;
    Rig rig(s);
    ASSERT_TRUE(rig.opened);
    const std::string first = create_room(rig);
    const std::string second = create_room(rig);
    // The game gets 60 seconds to become ready instead of the default 15.
    ASSERT_TRUE(room_ready(rig, first, 60.0));
    ASSERT_TRUE(room_ready(rig, second, 60.0));
    // Needed before the comparison, since two null processes would be equal as well.
    ASSERT_NE(rig.server->rooms().process(first), nullptr);
    EXPECT_EQ(rig.server->rooms().process(first), rig.server->rooms().process(second)) << "both rooms in one process";
    for (const std::string& code : {first, second}) {
        SCOPED_TRACE(code);
        auto ws = WsClientTransport::connect("ws://127.0.0.1:" + std::to_string(rig.server->port()) + "/ws/" + code);
        ASSERT_TRUE(ws);
        std::vector<NetEvent> events;
        double now = 0.0;
        const bool connected = rig.until(
            [&] {
                // The transport is given a made-up clock that moves 1 ms a round; the real limit
                // is the 30 seconds of rig.until.
                ws->poll(now += 0.001, events);
                for (const NetEvent& e : events) {
                    if (e.kind == NetEvent::Kind::CONNECTED) return true;
                }
                return false;
            },
            30.0);
        EXPECT_TRUE(connected) << "the room server greeted the client through /ws/";
        EXPECT_GT(ws->my_id(), 1);
    }
}

// At the connection cap the slowest unfinished requests make room: a quick request still gets
// its answer while slow clients hold every connection.
TEST(GameServer, SlowClientsAtTheCapMakeRoomForAQuickRequest) {
    TempDir dir;
    ServerSettings s = test_settings(dir.path);
    s.connections = 6;
    Rig rig(s);
    ASSERT_TRUE(rig.opened);
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 6; ++i) {
        slow.push_back(std::make_unique<Raw>(rig.server->port()));
        // The head stops in the middle of a header name, so the server can neither answer it nor
        // refuse it as complete.
        slow.back()->send("GET /api/rooms/1234 HTTP/1.1\r\nHo");
        // The condition never holds, so this simply lets 0.05 seconds pass and gives the
        // connections distinct ages, from slow[0] as the oldest to slow[5] as the newest.
        rig.until([] { return false; }, 0.05);
    }
    for (int i = 0; i < 3; ++i) {
        const HttpAnswer a = rig.get("/api/rooms/1234");
        EXPECT_EQ(a.status, 404) << "answered although slow clients hold every connection";
    }
    (void)slow[0]->read_until(rig, "", 2.0);
    EXPECT_TRUE(slow[0]->closed) << "the oldest unfinished request made room";
    (void)slow[5]->read_until(rig, "", 0.2);
    // Three newcomers need at most three places, so the newest of the six must still be connected.
    EXPECT_FALSE(slow[5]->closed) << "only as many go as newcomers came";
}
