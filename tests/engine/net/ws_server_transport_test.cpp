/*
 * Tests the WebSocket server over loopback: its caps on connections, its timeouts, and how wait
 * and poll share the work of moving messages. WsClientTransport plays the well-behaved peer, while
 * RawSocket plays one that sends a handmade upgrade, something else or nothing. Time limits are
 * reached by moving rig.now forward rather than by sleeping. Polling a transport through a second
 * rig leaves the other side unpolled, which shows what wait does alone.
 */
#include "engine/net/ws_server_transport.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/net/ws_client_transport.h"
#include "engine/net/net_test_rig.h"

namespace {

using namespace net_test;
using Kind = NetEvent::Kind;

// Port 0 lets the system pick a free port, which url_of reads back. The error starts as SYSTEM, so
// listen must set it to OK itself.
std::unique_ptr<WsServerTransport> server(int max_clients, const PeerLimits& limits = {}) {
    NetError error = NetError::SYSTEM;
    auto s = WsServerTransport::listen(0, max_clients, limits, &error);
    EXPECT_EQ(error, NetError::OK);
    return s;
}

std::string url_of(const WsServerTransport& s) { return "ws://127.0.0.1:" + std::to_string(s.port()) + "/ws/1234"; }

std::unique_ptr<WsClientTransport> client(const WsServerTransport& s, const PeerLimits& limits = {}) {
    NetError error = NetError::SYSTEM;
    auto c = WsClientTransport::connect(url_of(s), limits, &error);
    EXPECT_EQ(error, NetError::OK);
    return c;
}

// True once the attempt has ended either way, for clients that the server may turn down.
bool settled(const Watch& w) { return w.count(Kind::CONNECTED) + w.count(Kind::CONNECT_FAILED) > 0; }

// A server and one client, both connected.
struct WsServerPair : public ::testing::Test {
    // A failed assertion here skips the test body, so the tests may rely on both CONNECTED events
    // being there.
    void SetUp() override {
        ASSERT_TRUE(rig.until([&] { return ws.count(Kind::CONNECTED) == 1 && wc.count(Kind::CONNECTED) == 1; }));
    }
    // The order of these members matters: client(*s) needs the port of a listening server, and the
    // watches need both transports. The rig, built first, is destroyed last.
    Rig rig;
    std::unique_ptr<WsServerTransport> s = server(4);
    std::unique_ptr<WsClientTransport> c = client(*s);
    Watch& ws = rig.watch(*s);
    Watch& wc = rig.watch(*c);
};

// A raw connection that opens a WebSocket as a proxy would; true once the server answered 101.
bool raw_open(Rig& rig, RawSocket& raw, std::string_view forwarded_for) {
    raw.send(upgrade_request(forwarded_for));
    // Stops at the end of the reply's headers or when the socket is closed. The result is not
    // needed, since a refusal fails the check of the status line below.
    rig.until([&] { return raw.read() || raw.received.find("\r\n\r\n") != std::string::npos; });
    return raw.received.rfind("HTTP/1.1 101", 0) == 0;
}

}  // namespace

TEST(WsServerTransport, ClientsCountUnderTheAddressTheProxyNames) {
    PeerLimits limits;
    limits.per_address = 2;
    Rig rig;
    auto s = server(16, limits);
    Watch& ws = rig.watch(*s);
    RawSocket p1(s->port()), p2(s->port()), p3(s->port()), q1(s->port());
    EXPECT_TRUE(raw_open(rig, p1, "198.51.100.1, 203.0.113.5"));
    EXPECT_TRUE(raw_open(rig, p2, "203.0.113.5"));
    EXPECT_FALSE(raw_open(rig, p3, "203.0.113.5")) << "a third from one address";
    EXPECT_TRUE(rig.until([&] { return p3.read(); })) << "and its socket is closed";
    EXPECT_TRUE(raw_open(rig, q1, "203.0.113.6"));
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::CONNECTED) == 3; }));

    // Without the header the socket's own address counts: 127.0.0.1.
    auto a = client(*s);
    auto b = client(*s);
    Watch& wa = rig.watch(*a);
    Watch& wb = rig.watch(*b);
    // Both must have settled before the third client starts, or it could take one of their places.
    ASSERT_TRUE(rig.until([&] { return settled(wa) && settled(wb); }));
    auto c = client(*s);
    Watch& wc = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] { return settled(wc); }));
    EXPECT_EQ(wa.count(Kind::CONNECTED) + wb.count(Kind::CONNECTED), 2u);
    EXPECT_EQ(wc.count(Kind::CONNECT_FAILED), 1u);
}

TEST(WsServerTransport, UnseatedConnectionsHaveACapThatSeatingFrees) {
    PeerLimits limits;
    limits.max_unseated = 2;
    Rig rig;
    auto s = server(16, limits);
    Watch& ws = rig.watch(*s);
    RawSocket a(s->port()), b(s->port()), c(s->port());
    EXPECT_TRUE(raw_open(rig, a, "203.0.113.1"));
    EXPECT_TRUE(raw_open(rig, b, "203.0.113.2"));
    // This socket has sent nothing: a connection counts against the cap before it asks for an
    // upgrade.
    EXPECT_TRUE(rig.until([&] { return c.read(); })) << "a third waiting connection is cut at once";
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::CONNECTED) == 2; }));
    // Seating one of the two waiting peers brings the count down to one, which leaves room for d.
    s->seat(ws.got[0].peer);
    RawSocket d(s->port());
    EXPECT_TRUE(raw_open(rig, d, "203.0.113.4"));
}

TEST(WsServerTransport, ASilentOrStrangeConnectionIsCutAfterTheHandshakeTime) {
    Rig rig;
    auto s = server(16);
    Watch& ws = rig.watch(*s);
    RawSocket silent(s->port());
    RawSocket http(s->port());
    http.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(rig.until([&] { return http.read(); })) << "not a WebSocket request";
    rig.rounds(5);
    EXPECT_FALSE(silent.read());
    // Moves the clock past the handshake time; the rounds before it showed the silent socket still
    // open.
    rig.now += 5.1;
    EXPECT_TRUE(rig.until([&] { return silent.read(); }));
    // Neither socket finished an upgrade, so the server's user never hears of them, not even of
    // their end.
    EXPECT_TRUE(ws.got.empty());
}

// A room's frame ends in `wait`: what the frame queued leaves then, not a frame later, and the
// sleep is the loop's own.
TEST_F(WsServerPair, WaitSendsWhatTheFrameQueued) {
    const int peer = ws.got.at(0).peer;

    Rig client_only;  // the server is not polled from here on
    Watch& heard = client_only.watch(*c);
    s->send(peer, Delivery::RELIABLE, bytes_of("event"));
    s->send(peer, Delivery::SEQUENCED, bytes_of("snapshot"));
    // The first message leaves without the server being polled; the second stays queued until the
    // server's loop runs again, in wait.
    client_only.rounds(20);
    EXPECT_EQ(heard.count(Kind::MESSAGE), 1u) << "the second waits for the first to be done";
    EXPECT_FALSE(s->wait(1.0 / 30)) << "the loop sleeps on its clock";
    ASSERT_TRUE(client_only.until([&] { return heard.count(Kind::MESSAGE) == 2; }));
    EXPECT_EQ(heard.messages(Delivery::RELIABLE).at(0), bytes_of("event"));
    EXPECT_EQ(heard.messages(Delivery::SEQUENCED).at(0), bytes_of("snapshot"));
}

// What a client sends while the room sleeps is reported by the room's next poll.
TEST_F(WsServerPair, AMessageBetweenWakesIsReportedByTheNextPoll) {
    Rig client_only;
    client_only.watch(*c);
    c->send(Transport::SERVER, Delivery::SEQUENCED, bytes_of("input"));
    client_only.rounds(5);
    EXPECT_FALSE(s->wait(1.0 / 30));
    std::vector<NetEvent> woke;
    // Polled directly, so that the events land in this list and not in the fixture's watch. The
    // message must come out exactly once, though wait ran in between.
    s->poll(rig.now, woke);
    ASSERT_EQ(woke.size(), 1u);
    EXPECT_EQ(woke[0].kind, Kind::MESSAGE);
    EXPECT_EQ(woke[0].data, bytes_of("input"));
}

// Keep-alive runs on the loop clock: a quiet peer is pinged after 10 s, a peer that answers stays,
// and one that stays silent for 20 s is cut.
TEST(WsServerTransport, AQuietPeerIsPingedAndCutOnlyIfItStaysSilent) {
    Rig rig;
    auto s = server(4);
    Watch& ws = rig.watch(*s);
    RawSocket silent(s->port());
    ASSERT_TRUE(raw_open(rig, silent, "203.0.113.7"));
    auto c = client(*s);
    Watch& wc = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::CONNECTED) == 2 && wc.count(Kind::CONNECTED) == 1; }));
    // Takes in what the server has sent so far, so that growth beyond this size can only be the
    // ping.
    silent.read();
    const size_t greeted = silent.received.size();

    rig.now += 9.0;
    rig.rounds(5);
    EXPECT_EQ(silent.received.size(), greeted) << "not pinged before half the idle time";
    rig.now += 1.5;
    EXPECT_TRUE(rig.until([&] {
        silent.read();
        return silent.received.size() > greeted;
    })) << "pinged";
    rig.rounds(20);  // the client's pong comes back
    // The silent peer has now been quiet for 9 + 1.5 + 10 = 20.5 s, past the limit of 20, while
    // the client's pong came only 10 s ago.
    rig.now += 10.0;
    EXPECT_TRUE(rig.until([&] { return ws.count(Kind::DISCONNECTED) == 1; }));
    // Leaves time for a wrongful second cut to be reported.
    rig.rounds(20);
    EXPECT_EQ(ws.count(Kind::DISCONNECTED), 1u) << "the client that answered stays";
    EXPECT_EQ(wc.count(Kind::DISCONNECTED), 0u);
    EXPECT_TRUE(rig.until([&] { return silent.read(); })) << "the silent socket is closed";
}
