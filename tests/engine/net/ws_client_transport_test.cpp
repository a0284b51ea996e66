/*
 * Runs a WebSocket client against real loopback sockets and checks which events it reports and
 * when. A bad URL is refused by connect itself, while later failures arrive as events once the rig
 * polls. Each Watch gathers the events of one transport, and the tests run the rig until a wanted
 * event shows up, then check what else came or did not.
 */
#include "engine/net/ws_client_transport.h"

#include <gtest/gtest.h>

#include "engine/net/ws_server_transport.h"
#include "engine/net/net_test_rig.h"

namespace {

using namespace net_test;
using Kind = NetEvent::Kind;

std::string url_to(uint16_t port, std::string_view scheme = "ws") {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/ws/1234";
}

}  // namespace

TEST(WsClientTransport, OnlyProperWebSocketUrlsAreTaken) {
    // Wrong schemes, a missing colon, no host, a space in the host, and a port above 65535.
    for (const char* url : {"http://127.0.0.1:8000/ws/1", "https://127.0.0.1/ws/1", "ws//127.0.0.1/", "ws://",
                            "ws://a b/", "ws://127.0.0.1:99999/"}) {
        SCOPED_TRACE(url);
        // Starts as OK so that a refusal which forgot to set it would show.
        NetError error = NetError::OK;
        EXPECT_FALSE(WsClientTransport::connect(url, {}, &error));
        EXPECT_EQ(error, NetError::BAD_URL);
    }
}

TEST(WsClientTransport, ARefusedConnectionFailsOnce) {
    Rig rig;
    auto c = WsClientTransport::connect(url_to(closed_tcp_port()));
    ASSERT_TRUE(c);
    Watch& w = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] { return !w.got.empty(); }));
    // Further rounds give a second failure event the chance to appear.
    rig.rounds(20);
    ASSERT_EQ(w.got.size(), 1u);
    EXPECT_EQ(w.got[0].kind, Kind::CONNECT_FAILED);
    EXPECT_EQ(w.got[0].peer, Transport::SERVER);
    EXPECT_EQ(c->my_id(), 0);
}

TEST(WsClientTransport, ASecureUrlToAPlainServerFails) {
    Rig rig;
    auto s = WsServerTransport::listen(0, 4);
    ASSERT_TRUE(s);
    // The client opens with a TLS handshake where the server expects a plain HTTP upgrade, so no
    // peer is ever reported on the server's side.
    auto c = WsClientTransport::connect(url_to(s->port(), "wss"));
    ASSERT_TRUE(c);
    Watch& ws = rig.watch(*s);
    Watch& w = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] { return !w.got.empty(); }));
    EXPECT_EQ(w.got[0].kind, Kind::CONNECT_FAILED);
    EXPECT_TRUE(ws.got.empty());
}

TEST(WsClientTransport, AnOversizeMessageFromTheServerEndsTheConnection) {
    PeerLimits small;
    small.max_message = 500;
    PeerLimits loose;
    loose.max_message = 100000;
    Rig rig;
    auto s = WsServerTransport::listen(0, 4, loose);
    ASSERT_TRUE(s);
    // Only the client has the small limit, so it is the one that decides. The limit is inclusive:
    // 500 bytes of data pass, 501 end the connection.
    auto c = WsClientTransport::connect(url_to(s->port()), small);
    Watch& ws = rig.watch(*s);
    Watch& w = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] { return w.count(Kind::CONNECTED) == 1; }));
    s->send(Transport::EVERYONE, Delivery::RELIABLE, Bytes(500, 1));
    s->send(Transport::EVERYONE, Delivery::RELIABLE, Bytes(501, 1));
    ASSERT_TRUE(rig.until([&] { return w.count(Kind::DISCONNECTED) == 1; }));
    EXPECT_EQ(w.messages(Delivery::RELIABLE).size(), 1u);
    EXPECT_TRUE(rig.until([&] { return ws.count(Kind::DISCONNECTED) == 1; }));
}

TEST(WsClientTransport, NothingIsSentBeforeTheIdArrivesOrAfterClosing) {
    Rig rig;
    auto s = WsServerTransport::listen(0, 4);
    auto c = WsClientTransport::connect(url_to(s->port()));
    Watch& ws = rig.watch(*s);
    Watch& w = rig.watch(*c);
    // Dropped, not queued: a queued one would be the first message the server sees below.
    c->send(Transport::SERVER, Delivery::RELIABLE, bytes_of("early"));
    ASSERT_TRUE(rig.until([&] { return w.count(Kind::CONNECTED) == 1; }));
    c->send(Transport::SERVER, Delivery::RELIABLE, bytes_of("on time"));
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::MESSAGE) == 1; }));
    EXPECT_EQ(ws.messages(Delivery::RELIABLE).at(0), bytes_of("on time"));
    c->close();
    c->send(Transport::SERVER, Delivery::RELIABLE, bytes_of("late"));
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::DISCONNECTED) == 1; }));
    // Checked after the disconnect, by which time a message sent ahead of it would have been
    // reported.
    EXPECT_EQ(ws.count(Kind::MESSAGE), 1u);
    EXPECT_TRUE(w.messages(Delivery::RELIABLE).empty());
}
