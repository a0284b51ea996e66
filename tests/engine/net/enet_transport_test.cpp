#include "engine/net/enet_transport.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/net/net_test_rig.h"

namespace {

using namespace net_test;
using Kind = NetEvent::Kind;

std::unique_ptr<EnetTransport> server(int max_clients, const PeerLimits& limits = {}) {
    NetError error = NetError::SYSTEM;
    auto s = EnetTransport::listen(0, max_clients, limits, &error);
    EXPECT_EQ(error, NetError::OK);
    return s;
}

std::unique_ptr<EnetTransport> client(const EnetTransport& to, const PeerLimits& limits = {}) {
    NetError error = NetError::SYSTEM;
    auto c = EnetTransport::connect("127.0.0.1", to.port(), limits, &error);
    EXPECT_EQ(error, NetError::OK);
    return c;
}

bool settled(const Watch& w) { return w.count(Kind::CONNECTED) + w.count(Kind::CONNECT_FAILED) > 0; }

}  // namespace

TEST(EnetTransport, ClientsLearnTheirIdsFromTwoUpAndMessagesFlowBothWays) {
    Rig rig;
    auto s = server(7);
    ASSERT_TRUE(s);
    EXPECT_NE(s->port(), 0);
    auto a = client(*s);
    auto b = client(*s);
    Watch& ws = rig.watch(*s);
    Watch& wa = rig.watch(*a);
    Watch& wb = rig.watch(*b);
    EXPECT_EQ(a->my_id(), 0) << "no id before the server tells it";
    EXPECT_TRUE(a->peers().empty());
    ASSERT_TRUE(rig.until([&] { return settled(wa) && settled(wb) && ws.count(Kind::CONNECTED) == 2; }));
    ASSERT_EQ(wa.count(Kind::CONNECTED), 1u);
    ASSERT_EQ(wb.count(Kind::CONNECTED), 1u);
    EXPECT_EQ(wa.got[0].peer, Transport::SERVER);
    std::vector<int> ids = {a->my_id(), b->my_id()};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{2, 3}));
    auto joined = ws.peers_of(Kind::CONNECTED);
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, ids);
    EXPECT_EQ(s->peers(), ids);
    EXPECT_EQ(s->my_id(), Transport::SERVER);
    EXPECT_TRUE(s->is_server());
    EXPECT_FALSE(a->is_server());
    EXPECT_EQ(a->peers(), std::vector<int>{Transport::SERVER});

    for (int i = 0; i < 10; ++i) a->send(Transport::SERVER, Delivery::RELIABLE, Bytes{static_cast<uint8_t>(i)});
    b->send(Transport::SERVER, Delivery::SEQUENCED, bytes_of("input"));
    s->send(Transport::EVERYONE, Delivery::RELIABLE, bytes_of("lobby"));
    s->send(b->my_id(), Delivery::SEQUENCED, bytes_of("snap"));
    ASSERT_TRUE(rig.until([&] {
        return ws.messages(Delivery::RELIABLE).size() == 10 && ws.messages(Delivery::SEQUENCED).size() == 1 &&
               wa.messages(Delivery::RELIABLE).size() == 1 && wb.messages(Delivery::SEQUENCED).size() == 1;
    }));
    const auto from_a = ws.messages(Delivery::RELIABLE, a->my_id());
    for (size_t i = 0; i < from_a.size(); ++i) EXPECT_EQ(from_a[i], Bytes{static_cast<uint8_t>(i)}) << "in order";
    EXPECT_EQ(ws.messages(Delivery::SEQUENCED, b->my_id()).at(0), bytes_of("input"));
    EXPECT_EQ(wa.messages(Delivery::RELIABLE).at(0), bytes_of("lobby"));
    EXPECT_EQ(wb.messages(Delivery::RELIABLE).at(0), bytes_of("lobby"));
    EXPECT_EQ(wb.messages(Delivery::SEQUENCED).at(0), bytes_of("snap"));
    EXPECT_TRUE(wa.messages(Delivery::SEQUENCED).empty()) << "sent to the other client only";
}

TEST(EnetTransport, DeparturesAreReportedOnBothSides) {
    Rig rig;
    auto s = server(7);
    auto a = client(*s);
    auto b = client(*s);
    auto c = client(*s);
    Watch& ws = rig.watch(*s);
    Watch& wa = rig.watch(*a);
    Watch& wb = rig.watch(*b);
    Watch& wc = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::CONNECTED) == 3 && settled(wa) && settled(wb) && settled(wc); }));

    const int a_id = a->my_id();
    a->close();
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::DISCONNECTED) == 1; }));
    EXPECT_EQ(ws.peers_of(Kind::DISCONNECTED).at(0), a_id);
    EXPECT_EQ(wa.count(Kind::DISCONNECTED), 0u) << "no report on the closing side";

    const int b_id = b->my_id();
    s->send(b_id, Delivery::RELIABLE, bytes_of("refused"));
    s->disconnect(b_id);
    ASSERT_TRUE(rig.until([&] { return wb.count(Kind::DISCONNECTED) == 1 && ws.count(Kind::DISCONNECTED) == 2; }));
    EXPECT_EQ(ws.peers_of(Kind::DISCONNECTED).at(1), b_id);
    EXPECT_EQ(wb.messages(Delivery::RELIABLE).at(0), bytes_of("refused")) << "what was queued goes out first";
    EXPECT_EQ(b->my_id(), 0);

    s->close();
    ASSERT_TRUE(rig.until([&] { return wc.count(Kind::DISCONNECTED) == 1; }));
    EXPECT_EQ(ws.count(Kind::DISCONNECTED), 2u);
    EXPECT_TRUE(c->peers().empty());
}

TEST(EnetTransport, AConnectionOverTheClientCapFails) {
    Rig rig;
    auto s = server(2);
    auto a = client(*s);
    auto b = client(*s);
    Watch& ws = rig.watch(*s);
    Watch& wa = rig.watch(*a);
    Watch& wb = rig.watch(*b);
    ASSERT_TRUE(rig.until([&] { return settled(wa) && settled(wb); }));
    // The cap is on seats: both are seated before the third tries.
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::CONNECTED) == 2; }));
    for (int id : s->peers()) s->seat(id);
    auto c = client(*s);
    Watch& wc = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] { return settled(wc); }));
    EXPECT_EQ(wc.count(Kind::CONNECT_FAILED), 1u);
    EXPECT_EQ(wc.count(Kind::CONNECTED), 0u);
    EXPECT_EQ(ws.count(Kind::CONNECTED), 2u) << "the server never reports the one it turned away";
    EXPECT_EQ(s->peers().size(), 2u);
}

TEST(EnetTransport, OneAddressAndTheUnseatedHaveTheirCaps) {
    PeerLimits limits;
    limits.per_address = 3;
    limits.max_unseated = 2;
    Rig rig;
    auto s = server(7, limits);
    Watch& ws = rig.watch(*s);
    std::vector<std::unique_ptr<EnetTransport>> clients;
    std::vector<Watch*> watches;
    auto join = [&] {
        clients.push_back(client(*s));
        watches.push_back(&rig.watch(*clients.back()));
        Watch& w = *watches.back();
        EXPECT_TRUE(rig.until([&] { return settled(w); }));
        return w.count(Kind::CONNECTED) == 1;
    };
    EXPECT_TRUE(join());
    EXPECT_TRUE(join());
    EXPECT_TRUE(join()) << "two wait unseated already: the one waiting longest makes room";
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::CONNECTED) == 3 && watches[0]->count(Kind::DISCONNECTED) == 1; }));
    EXPECT_EQ(ws.count(Kind::DISCONNECTED), 1u);
    for (int id : s->peers()) s->seat(id);
    EXPECT_TRUE(join());
    EXPECT_FALSE(join()) << "three from 127.0.0.1 already";
    EXPECT_EQ(s->peers().size(), 3u);
}

// Silent connections from many addresses (they never say hello, so they are never seated) take
// the handshake slots, not the seats: a real joiner still gets in, and the oldest silent go.
TEST(EnetTransport, SilentConnectionsFromManyAddressesDoNotLockOutAJoiner) {
    struct Silent {
        ENetHost* host = nullptr;
        ENetPeer* peer = nullptr;
        bool connected = false;
        bool dropped = false;
    };
    Rig rig;
    auto s = server(7);
    Watch& ws = rig.watch(*s);
    std::vector<Silent> silent(12);
    for (size_t i = 0; i < silent.size(); ++i) {
        ENetAddress from{};
        ASSERT_EQ(enet_address_set_host_ip(&from, ("127.0.1." + std::to_string(i + 1)).c_str()), 0);
        from.port = 0;
        silent[i].host = enet_host_create(&from, 1, 2, 0, 0);
        ASSERT_NE(silent[i].host, nullptr);
        ENetAddress to{};
        ASSERT_EQ(enet_address_set_host_ip(&to, "127.0.0.1"), 0);
        to.port = s->port();
        silent[i].peer = enet_host_connect(silent[i].host, &to, 2, EnetTransport::CONNECT_TAG);
        ASSERT_NE(silent[i].peer, nullptr);
    }
    auto service = [&] {
        for (Silent& x : silent) {
            ENetEvent e;
            while (enet_host_service(x.host, &e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) x.connected = true;
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) x.dropped = true;
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            }
        }
    };
    ASSERT_TRUE(rig.until([&] {
        service();
        return ws.count(Kind::CONNECTED) == silent.size();
    }));
    EXPECT_EQ(ws.count(Kind::DISCONNECTED), 4u) << "eight handshake slots by default";

    auto joiner = client(*s);
    Watch& wj = rig.watch(*joiner);
    ASSERT_TRUE(rig.until([&] {
        service();
        return settled(wj);
    }));
    EXPECT_EQ(wj.count(Kind::CONNECTED), 1u) << "the joiner got in";
    const int id = ws.peers_of(Kind::CONNECTED).back();
    s->seat(id);
    rig.rounds(50);
    service();
    EXPECT_EQ(wj.count(Kind::DISCONNECTED), 0u);
    const std::vector<int> peers = s->peers();
    EXPECT_NE(std::find(peers.begin(), peers.end(), id), peers.end());
    EXPECT_EQ(peers.size(), 8u) << "one seat and seven handshakes";
    for (Silent& x : silent) enet_host_destroy(x.host);
}

TEST(EnetTransport, OversizeAndFloodingPeersAreDroppedWhileOthersPlayOn) {
    PeerLimits limits;
    limits.max_message = 1000;
    limits.rate = 50.0;
    limits.burst = 100.0;
    PeerLimits loose = limits;
    loose.max_message = 100000;
    Rig rig;
    auto s = server(7, limits);
    auto big = client(*s, loose);
    auto flood = client(*s, loose);
    auto good = client(*s);
    Watch& ws = rig.watch(*s);
    Watch& wbig = rig.watch(*big);
    Watch& wflood = rig.watch(*flood);
    Watch& wgood = rig.watch(*good);
    ASSERT_TRUE(rig.until([&] {
        return ws.count(Kind::CONNECTED) == 3 && settled(wbig) && settled(wflood) && settled(wgood);
    }));
    const int big_id = big->my_id();
    const int flood_id = flood->my_id();

    big->send(Transport::SERVER, Delivery::RELIABLE, Bytes(1000, 1));
    big->send(Transport::SERVER, Delivery::RELIABLE, Bytes(1001, 2));
    for (int i = 0; i < 300; ++i) flood->send(Transport::SERVER, Delivery::SEQUENCED, Bytes{3});
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::DISCONNECTED) == 2; }));
    auto gone = ws.peers_of(Kind::DISCONNECTED);
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<int>{std::min(big_id, flood_id), std::max(big_id, flood_id)}));
    EXPECT_EQ(ws.messages(Delivery::RELIABLE, big_id).size(), 1u) << "the message at the cap passed";
    EXPECT_LE(ws.messages(Delivery::SEQUENCED, flood_id).size(), 100u);
    EXPECT_TRUE(rig.until([&] {
        return wbig.count(Kind::DISCONNECTED) == 1 && wflood.count(Kind::DISCONNECTED) == 1;
    }));

    // The good client keeps sending at the rate and keeps hearing the server.
    for (int step = 0; step < 30; ++step) {
        good->send(Transport::SERVER, Delivery::SEQUENCED, Bytes{static_cast<uint8_t>(step)});
        s->send(Transport::EVERYONE, Delivery::RELIABLE, Bytes{static_cast<uint8_t>(step)});
        rig.rounds(20);
    }
    EXPECT_TRUE(rig.until([&] { return wgood.messages(Delivery::RELIABLE).size() == 30; }));
    EXPECT_GE(ws.messages(Delivery::SEQUENCED, good->my_id()).size(), 25u);
    EXPECT_EQ(s->peers(), std::vector<int>{good->my_id()});
    EXPECT_EQ(wgood.count(Kind::DISCONNECTED), 0u);
}

TEST(EnetTransport, BadAddressesAndSilentServersFail) {
    NetError error = NetError::OK;
    for (const char* ip : {"", "localhost", "127.0.0", "300.1.1.1", "127.0.0.1:47600"}) {
        SCOPED_TRACE(ip);
        EXPECT_FALSE(EnetTransport::connect(ip, 47600, {}, &error));
        EXPECT_EQ(error, NetError::BAD_ADDRESS);
    }
    EXPECT_FALSE(EnetTransport::connect("127.0.0.1", 0, {}, &error));
    EXPECT_FALSE(EnetTransport::listen(0, 0, {}, &error));

    // Nobody on the port: the attempt ends after the handshake time, on the loop clock.
    auto s = server(1);
    const uint16_t port = s->port();
    s.reset();
    auto c = EnetTransport::connect("127.0.0.1", port, {}, &error);
    ASSERT_TRUE(c);
    std::vector<NetEvent> events;
    c->poll(0.0, events);
    c->poll(4.9, events);
    EXPECT_TRUE(events.empty());
    c->poll(5.1, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::CONNECT_FAILED);
    c->poll(6.0, events);
    EXPECT_EQ(events.size(), 1u) << "reported once";
}

TEST(EnetTransport, ATakenPortIsReported) {
    auto s = server(1);
    NetError error = NetError::OK;
    EXPECT_FALSE(EnetTransport::listen(s->port(), 1, {}, &error));
    EXPECT_EQ(error, NetError::BIND_FAILED);
}

// A host that vanishes without a word (its machine switched off) is noticed by the transport's
// peer timeout: at most 4.5 s of real time, well inside 5 s of rig rounds (each at least 1 ms).
TEST(EnetTransport, AHostThatVanishesIsNoticedWithinFiveSeconds) {
    ENetAddress at{};
    ASSERT_EQ(enet_address_set_host_ip(&at, "127.0.0.1"), 0);
    at.port = 0;
    ENetHost* host = enet_host_create(&at, 4, 2, 0, 0);
    ASSERT_NE(host, nullptr);
    ENetAddress bound{};
    ASSERT_EQ(enet_socket_get_address(host->socket, &bound), 0);
    NetError error = NetError::SYSTEM;
    auto c = EnetTransport::connect("127.0.0.1", bound.port, {}, &error);
    ASSERT_TRUE(c);
    Rig rig;
    Watch& wc = rig.watch(*c);
    ASSERT_TRUE(rig.until([&] {
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                const uint8_t id[4] = {2, 0, 0, 0};
                enet_peer_send(e.peer, 0, enet_packet_create(id, sizeof id, ENET_PACKET_FLAG_RELIABLE));
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
        return wc.count(Kind::CONNECTED) == 1;
    }));
    // Gone at once: no disconnect goes out, nothing answers any more.
    enet_host_destroy(host);
    const std::vector<uint8_t> ping = {1};
    int round = 0;
    EXPECT_TRUE(rig.until([&] {
        if (++round % 50 == 0) c->send(Transport::SERVER, Delivery::RELIABLE, ping);
        return wc.count(Kind::DISCONNECTED) == 1;
    }, 5000));
}
