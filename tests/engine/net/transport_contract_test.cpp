// What every transport promises the game: ids, delivery, departures and the client cap, checked
// alike over ENet, WebSocket and the in-process hub; then what the two socket transports share.
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/net/enet_transport.h"
#include "engine/net/loopback_hub.h"
#include "engine/net/net_test_rig.h"
#include "engine/net/ws_client_transport.h"
#include "engine/net/ws_server_transport.h"

namespace {

using namespace net_test;
using Kind = NetEvent::Kind;

// The typed tests build both ends of a connection through an adapter like this one, and its
// constants tell them where a transport's promises differ.
struct EnetNet {
    static constexpr bool port_closes = false;  // the port stays readable after close
    static constexpr bool frame_cap = false;
    // The channel the flooding client uses. The test counts what got through on the same channel,
    // so both sides of that check follow this constant.
    static constexpr Delivery flood = Delivery::SEQUENCED;
    static constexpr size_t good_inputs = 25;  // of 30 unreliable ones over UDP
    static std::unique_ptr<EnetTransport> listen(uint16_t port, int max_clients, const PeerLimits& limits, NetError* error) {
        return EnetTransport::listen(port, max_clients, limits, error);
    }
    std::unique_ptr<Transport> client(const EnetTransport& to, const PeerLimits& limits = {}) {
        // Starts as a failure, so the check below also proves that connect wrote OK.
        NetError error = NetError::SYSTEM;
        auto c = EnetTransport::connect("127.0.0.1", to.port(), limits, &error);
        EXPECT_EQ(error, NetError::OK);
        return c;
    }
    static bool listening(const EnetTransport& s) { return s.port() != 0; }
    // Nobody on the port where a server was.
    std::unique_ptr<Transport> unanswered() {
        uint16_t port = 0;
        {
            // This server exists to obtain a port number the system has free. It is destroyed at
            // the end of the block, before the client tries that port.
            auto s = listen(0, 1, {}, nullptr);
            port = s->port();
        }
        return EnetTransport::connect("127.0.0.1", port, {}, nullptr);
    }
};

struct WsNet {
    static constexpr bool port_closes = true;
    static constexpr bool frame_cap = true;  // a message over the frame cap is cut before it is read
    static constexpr Delivery flood = Delivery::RELIABLE;
    static constexpr size_t good_inputs = 30;  // over TCP every one arrives
    static std::unique_ptr<WsServerTransport> listen(uint16_t port, int max_clients, const PeerLimits& limits, NetError* error) {
        return WsServerTransport::listen(port, max_clients, limits, error);
    }
    std::unique_ptr<Transport> client(const WsServerTransport& to, const PeerLimits& limits = {}) {
        NetError error = NetError::SYSTEM;
        auto c = WsClientTransport::connect(url(to.port()), limits, &error);
        EXPECT_EQ(error, NetError::OK);
        return c;
    }
    static bool listening(const WsServerTransport& s) { return s.port() != 0; }
    // A TCP port that takes the connection and never answers the opening request.
    std::unique_ptr<Transport> unanswered() { return WsClientTransport::connect(url(silent.port())); }

    static std::string url(uint16_t port) { return "ws://127.0.0.1:" + std::to_string(port) + "/ws/1234"; }
    // A member rather than a local of unanswered(), so the port stays open for as long as the test
    // polls the client.
    SilentServer silent;
};

// Both ends meet in the hub member, so the port, the limits and the server passed to client() are
// ignored. The adapter has no limits, flood channel or unanswered(), which is why the socket suite
// further down leaves it out.
struct HubNet {
    static constexpr bool port_closes = false;  // no port at all
    std::unique_ptr<Transport> listen(uint16_t, int max_clients, const PeerLimits&, NetError* error) {
        // server() starts its error as SYSTEM and expects OK, so the hub adapter has to write it
        // too.
        if (error) *error = NetError::OK;
        return hub.listen(max_clients);
    }
    std::unique_ptr<Transport> client(const Transport&, const PeerLimits& = {}) { return hub.connect(); }
    static bool listening(const Transport&) { return true; }
    LoopbackHub hub;
};

// Each test gets a fresh adapter and rig. The transports are locals of the test body, so they are
// gone before the hub or the silent server held in net is destroyed.
template <class Net>
class TransportContract : public ::testing::Test {
protected:
    // The return type stays the adapter's own, so a socket server can still be asked for its port
    // when a client is made from it.
    auto server(int max_clients, const PeerLimits& limits = {}) {
        NetError error = NetError::SYSTEM;
        auto s = net.listen(0, max_clients, limits, &error);
        EXPECT_EQ(error, NetError::OK);
        return s;
    }
    // Either outcome ends the wait. A refused connection then fails at the next count check
    // instead of using up all the rounds.
    static bool settled(const Watch& w) { return w.count(Kind::CONNECTED) + w.count(Kind::CONNECT_FAILED) > 0; }

    Net net;
    Rig rig;
};

using AllTransports = ::testing::Types<EnetNet, WsNet, HubNet>;
// Gives the typed suites readable names; without it GoogleTest numbers them 0, 1, 2.
struct TransportName {
    template <class Net>
    static std::string GetName(int) {
        if (std::is_same_v<Net, EnetNet>) return "Enet";
        if (std::is_same_v<Net, WsNet>) return "WebSocket";
        return "Hub";
    }
};
TYPED_TEST_SUITE(TransportContract, AllTransports, TransportName);

}  // namespace

TYPED_TEST(TransportContract, ClientsLearnTheirIdsFromTwoUpAndMessagesFlowBothWays) {
    Rig& rig = this->rig;
    auto s = this->server(7);
    ASSERT_TRUE(s);
    EXPECT_TRUE(TypeParam::listening(*s));
    auto a = this->net.client(*s);
    auto b = this->net.client(*s);
    // These references stay in use while more watches are added, so the rig has to keep each Watch
    // where it is.
    Watch& ws = rig.watch(*s);
    Watch& wa = rig.watch(*a);
    Watch& wb = rig.watch(*b);
    EXPECT_EQ(a->my_id(), 0) << "no id before the server tells it";
    EXPECT_TRUE(a->peers().empty());
    // Waits for the clients and the server separately, since each side learns of a connection
    // through its own events.
    ASSERT_TRUE(rig.until([&] { return this->settled(wa) && this->settled(wb) && ws.count(Kind::CONNECTED) == 2; }));
    ASSERT_EQ(wa.count(Kind::CONNECTED), 1u);
    ASSERT_EQ(wb.count(Kind::CONNECTED), 1u);
    EXPECT_EQ(wa.got[0].peer, Transport::SERVER);
    // Either client may be admitted first, so the ids are compared as a sorted pair and not as a
    // giving 2 and b giving 3.
    std::vector<int> ids = {a->my_id(), b->my_id()};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
    auto joined = ws.peers_of(Kind::CONNECTED);
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, ids);
    // Compared without sorting, unlike the events above: peers() has to list the ids in increasing
    // order.
    EXPECT_EQ(s->peers(), ids);
    EXPECT_EQ(s->my_id(), Transport::SERVER);
    EXPECT_TRUE(s->is_server());
    EXPECT_FALSE(a->is_server());
    EXPECT_EQ(a->peers(), std::vector<int>{Transport::SERVER});

    // Each message carries its own index, so a lost, repeated or swapped one shows up as a
    // mismatch in the loop below.
    for (int i = 0; i < 10; ++i) a->send(Transport::SERVER, Delivery::RELIABLE, Bytes{static_cast<uint8_t>(i)});
    b->send(Transport::SERVER, Delivery::SEQUENCED, bytes_of("input"));
    s->send(Transport::EVERYONE, Delivery::RELIABLE, bytes_of("lobby"));
    s->send(b->my_id(), Delivery::SEQUENCED, bytes_of("snap"));
    ASSERT_TRUE(rig.until([&] {
        return ws.messages(Delivery::RELIABLE).size() == 10 && ws.messages(Delivery::SEQUENCED).size() == 1 &&
               wa.messages(Delivery::RELIABLE).size() == 1 && wb.messages(Delivery::SEQUENCED).size() == 1;
    }));
    const auto from_a = ws.messages(Delivery::RELIABLE, a->my_id());
    ASSERT_EQ(from_a.size(), 10u);
    for (size_t i = 0; i < from_a.size(); ++i) EXPECT_EQ(from_a[i], Bytes{static_cast<uint8_t>(i)}) << "in order";
    EXPECT_EQ(ws.messages(Delivery::SEQUENCED, b->my_id()).at(0), bytes_of("input"));
    EXPECT_EQ(wa.messages(Delivery::RELIABLE).at(0), bytes_of("lobby"));
    EXPECT_EQ(wb.messages(Delivery::RELIABLE).at(0), bytes_of("lobby"));
    EXPECT_EQ(wb.messages(Delivery::SEQUENCED).at(0), bytes_of("snap"));
    EXPECT_TRUE(wa.messages(Delivery::SEQUENCED).empty()) << "sent to the other client only";
}

TYPED_TEST(TransportContract, AnEmptyMessageTravelsToo) {
    Rig& rig = this->rig;
    auto s = this->server(4);
    auto a = this->net.client(*s);
    Watch& ws = rig.watch(*s);
    Watch& wa = rig.watch(*a);
    ASSERT_TRUE(rig.until([&] { return this->settled(wa); }));
    a->send(Transport::SERVER, Delivery::SEQUENCED, {});
    a->send(Transport::SERVER, Delivery::RELIABLE, {});
    // Empty payloads cannot be told apart by content, so the events are counted: one from each
    // delivery kind makes two.
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::MESSAGE) == 2; }));
    EXPECT_TRUE(ws.got.back().data.empty());
}

// Ends three connections in three ways: a client closes, the server disconnects one peer, then the
// server itself closes. The side that acts gets a report only in the second case.
TYPED_TEST(TransportContract, DeparturesAreReportedOnBothSides) {
    Rig& rig = this->rig;
    auto s = this->server(7);
    auto a = this->net.client(*s);
    auto b = this->net.client(*s);
    auto c = this->net.client(*s);
    Watch& ws = rig.watch(*s);
    Watch& wa = rig.watch(*a);
    Watch& wb = rig.watch(*b);
    Watch& wc = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] {
        return ws.count(Kind::CONNECTED) == 3 && this->settled(wa) && this->settled(wb) && this->settled(wc);
    }));

    // The id is saved first because my_id() goes back to 0 once a connection has ended, as is
    // checked for b below.
    const int a_id = a->my_id();
    a->close();
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::DISCONNECTED) == 1; }));
    EXPECT_EQ(ws.peers_of(Kind::DISCONNECTED).at(0), a_id);
    EXPECT_EQ(wa.count(Kind::DISCONNECTED), 0u) << "no report on the closing side";

    const int b_id = b->my_id();
    // Nothing is polled between this send and the disconnect, so the message is still queued when
    // the connection is told to end.
    s->send(b_id, Delivery::RELIABLE, bytes_of("refused"));
    s->disconnect(b_id);
    ASSERT_TRUE(rig.until([&] { return wb.count(Kind::DISCONNECTED) == 1 && ws.count(Kind::DISCONNECTED) == 2; }));
    EXPECT_EQ(ws.peers_of(Kind::DISCONNECTED).at(1), b_id);
    ASSERT_EQ(wb.messages(Delivery::RELIABLE).size(), 1u);
    EXPECT_EQ(wb.messages(Delivery::RELIABLE).at(0), bytes_of("refused")) << "what was queued goes out first";
    EXPECT_EQ(b->my_id(), 0);

    s->close();
    ASSERT_TRUE(rig.until([&] { return wc.count(Kind::DISCONNECTED) == 1; }));
    // Still the two earlier departures: a server that closes does not report its own remaining
    // clients as gone.
    EXPECT_EQ(ws.count(Kind::DISCONNECTED), 2u);
    EXPECT_TRUE(c->peers().empty());
    // A plain if still compiles its body for each adapter, so HubNet needs a listening() as well.
    if (TypeParam::port_closes) {
        EXPECT_FALSE(TypeParam::listening(*s)) << "no longer listening";
    }
}

TYPED_TEST(TransportContract, AConnectionOverTheClientCapFails) {
    Rig& rig = this->rig;
    auto s = this->server(2);
    auto a = this->net.client(*s);
    auto b = this->net.client(*s);
    Watch& ws = rig.watch(*s);
    Watch& wa = rig.watch(*a);
    Watch& wb = rig.watch(*b);
    ASSERT_TRUE(rig.until([&] { return this->settled(wa) && this->settled(wb); }));
    // The cap is on seats: both are seated before the third tries.
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::CONNECTED) == 2; }));
    // Two seated peers meet the cap of 2 exactly, which makes the next attempt the first one over
    // it. Seating has to come before c connects.
    for (int id : s->peers()) s->seat(id);
    auto c = this->net.client(*s);
    Watch& wc = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] { return this->settled(wc); }));
    EXPECT_EQ(wc.count(Kind::CONNECT_FAILED), 1u);
    EXPECT_EQ(wc.count(Kind::CONNECTED), 0u);
    EXPECT_EQ(ws.count(Kind::CONNECTED), 2u) << "the server never reports the one it turned away";
    EXPECT_EQ(s->peers().size(), 2u);
}

namespace {

// Inherits server(), settled(), the adapter and the rig. Its tests need ports, peer limits or an
// unanswered connection, so only the socket adapters are listed.
template <class Net>
class SocketTransport : public TransportContract<Net> {};
using SocketTransports = ::testing::Types<EnetNet, WsNet>;
TYPED_TEST_SUITE(SocketTransport, SocketTransports, TransportName);

}  // namespace

TYPED_TEST(SocketTransport, ATakenPortIsReported) {
    auto s = this->server(1);
    ASSERT_TRUE(s);
    // Starts as OK, so the check below passes only if listen wrote the cause. The first server
    // stays alive in s and keeps the port taken meanwhile.
    NetError error = NetError::OK;
    EXPECT_FALSE(TypeParam::listen(s->port(), 1, {}, &error));
    EXPECT_EQ(error, NetError::BIND_FAILED);
}

TYPED_TEST(SocketTransport, OversizeAndFloodingPeersAreDroppedWhileOthersPlayOn) {
    PeerLimits limits;
    limits.max_message = 1000;
    limits.rate = 50.0;
    limits.burst = 100.0;
    // The misbehaving clients get a higher message cap than the server, so a cap on their own side
    // is not what stops the oversize messages.
    PeerLimits loose = limits;
    loose.max_message = 100000;
    Rig& rig = this->rig;
    auto s = this->server(16, limits);
    auto big = this->net.client(*s, loose);
    auto flood = this->net.client(*s, loose);
    auto good = this->net.client(*s);
    // Made only where a frame cap exists; elsewhere it stays null, and each later use checks for
    // that.
    auto huge = TypeParam::frame_cap ? this->net.client(*s, loose) : nullptr;
    Watch& ws = rig.watch(*s);
    std::vector<Watch*> bad = {&rig.watch(*big), &rig.watch(*flood)};
    if (huge) bad.push_back(&rig.watch(*huge));
    Watch& wgood = rig.watch(*good);
    ASSERT_TRUE(rig.until([&] {
        // All the bad clients plus the good one: four connections over WebSocket, three over ENet.
        bool all = ws.count(Kind::CONNECTED) == bad.size() + 1 && this->settled(wgood);
        for (const Watch* w : bad) all = all && this->settled(*w);
        return all;
    }));
    const int big_id = big->my_id();
    const int flood_id = flood->my_id();
    // The ids are collected while the connections are still up, then sorted because the order in
    // which the peers are dropped is not fixed.
    std::vector<int> dropped = {big_id, flood_id};
    if (huge) dropped.push_back(huge->my_id());
    std::sort(dropped.begin(), dropped.end());

    // The message exactly at the cap goes first. On the ordered reliable channel it arrives before
    // the 1001-byte one that gets the client dropped, so exactly one is counted below.
    big->send(Transport::SERVER, Delivery::RELIABLE, Bytes(1000, 1));
    big->send(Transport::SERVER, Delivery::RELIABLE, Bytes(1001, 2));
    if (huge) huge->send(Transport::SERVER, Delivery::RELIABLE, Bytes(50000, 2));
    // Three times the burst, sent without a poll in between. At 50 more per second the allowance
    // would need 4 s to cover the other 200.
    for (int i = 0; i < 300; ++i) flood->send(Transport::SERVER, TypeParam::flood, Bytes{3});
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::DISCONNECTED) == dropped.size(); }));
    auto gone = ws.peers_of(Kind::DISCONNECTED);
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, dropped);
    EXPECT_EQ(ws.messages(Delivery::RELIABLE, big_id).size(), 1u) << "the message at the cap passed";
    // At most the burst; a reliable stream is read whole, so also what the rate refilled meanwhile.
    const double refill = TypeParam::flood == Delivery::RELIABLE ? limits.rate * rig.now : 0.0;
    EXPECT_LE(static_cast<double>(ws.messages(TypeParam::flood, flood_id).size()), 100.0 + refill);
    // The server reports a drop before the dropped client need have noticed, so the clients' own
    // reports get a separate wait.
    EXPECT_TRUE(rig.until([&] {
        size_t n = 0;
        for (const Watch* w : bad) n += w->count(Kind::DISCONNECTED);
        return n == bad.size();
    }));

    // The good client keeps sending at the rate and keeps hearing the server.
    for (int step = 0; step < 30; ++step) {
        // Thirty messages in all stay under the burst of 100, so the good client keeps within the
        // limit however quickly the rounds pass.
        good->send(Transport::SERVER, Delivery::SEQUENCED, Bytes{static_cast<uint8_t>(step)});
        s->send(Transport::EVERYONE, Delivery::RELIABLE, Bytes{static_cast<uint8_t>(step)});
        rig.rounds(20);
    }
    EXPECT_TRUE(rig.until([&] { return wgood.messages(Delivery::RELIABLE).size() == 30; }));
    // Sequenced messages may be lost over UDP, so each adapter sets its own minimum. The upper
    // bound below catches a message delivered twice.
    EXPECT_TRUE(rig.until([&] { return ws.messages(Delivery::SEQUENCED, good->my_id()).size() >= TypeParam::good_inputs; }));
    EXPECT_LE(ws.messages(Delivery::SEQUENCED, good->my_id()).size(), 30u);
    EXPECT_EQ(s->peers(), std::vector<int>{good->my_id()});
    EXPECT_EQ(wgood.count(Kind::DISCONNECTED), 0u);
}

// The attempt ends after the handshake time, on the loop clock, and is reported once.
TYPED_TEST(SocketTransport, AServerThatNeverAnswersFailsAfterTheHandshakeTime) {
    auto c = this->net.unanswered();
    ASSERT_TRUE(c);
    std::vector<NetEvent> events;
    // The test passes the time to poll itself, so no real seconds go by. The readings 4.9 and 5.1
    // sit on either side of a five-second limit.
    c->poll(0.0, events);
    c->poll(4.9, events);
    EXPECT_TRUE(events.empty());
    c->poll(5.1, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::CONNECT_FAILED);
    // Events are added to the same vector across polls, so a second report would raise the size to
    // 2.
    c->poll(6.0, events);
    c->poll(9.0, events);
    EXPECT_EQ(events.size(), 1u) << "reported once";
}
