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

TEST(EnetTransport, BadAddressesFail) {
    NetError error = NetError::OK;
    for (const char* ip : {"", "localhost", "127.0.0", "300.1.1.1", "127.0.0.1:47600"}) {
        SCOPED_TRACE(ip);
        EXPECT_FALSE(EnetTransport::connect(ip, 47600, {}, &error));
        EXPECT_EQ(error, NetError::BAD_ADDRESS);
    }
    EXPECT_FALSE(EnetTransport::connect("127.0.0.1", 0, {}, &error));
    EXPECT_FALSE(EnetTransport::listen(0, 0, {}, &error));
}

// A host that vanishes without a word (its machine switched off) is noticed by the peer timeout
// the transport gives ENet, not by the library's own (up to 30 s): on a quiet machine about 5.2 s
// after it went, the 4 s timeout plus a retransmission time of a new link. ENet keeps that time on
// the wall clock, so a loaded machine stretches it: the bound is generous, and a twin given the
// longest timeout the transport takes (60 s) tells that the configured timeout is at work.
TEST(EnetTransport, AHostThatVanishesIsNoticedByThePeerTimeoutTheTransportSets) {
    ENetAddress at{};
    ASSERT_EQ(enet_address_set_host_ip(&at, "127.0.0.1"), 0);
    at.port = 0;
    ENetHost* host = enet_host_create(&at, 4, 2, 0, 0);
    ASSERT_NE(host, nullptr);
    ENetAddress bound{};
    ASSERT_EQ(enet_socket_get_address(host->socket, &bound), 0);
    PeerLimits patient;
    patient.peer_timeout = 60.0;
    NetError error = NetError::SYSTEM;
    auto c = EnetTransport::connect("127.0.0.1", bound.port, {}, &error);
    ASSERT_TRUE(c);
    auto twin = EnetTransport::connect("127.0.0.1", bound.port, patient, &error);
    ASSERT_TRUE(twin);
    Rig rig;
    Watch& wc = rig.watch(*c);
    Watch& wt = rig.watch(*twin);
    ASSERT_TRUE(rig.until([&] {
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                const uint8_t id[4] = {2, 0, 0, 0};
                enet_peer_send(e.peer, 0, enet_packet_create(id, sizeof id, ENET_PACKET_FLAG_RELIABLE));
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
        return wc.count(Kind::CONNECTED) == 1 && wt.count(Kind::CONNECTED) == 1;
    }));
    // Gone at once: no disconnect goes out, nothing answers any more. Reliable pings keep
    // messages waiting for an acknowledgement, which is what the timeout measures.
    enet_host_destroy(host);
    const std::vector<uint8_t> ping = {1};
    int round = 0;
    // 30000 rounds take at least 30 s.
    EXPECT_TRUE(rig.until([&] {
        if (++round % 50 == 0) {
            c->send(Transport::SERVER, Delivery::RELIABLE, ping);
            twin->send(Transport::SERVER, Delivery::RELIABLE, ping);
        }
        return wc.count(Kind::DISCONNECTED) == 1;
    }, 30000));
    // The twin would have gone within a retransmission or two of it under the library's own
    // timeout; under its own 60 s it is still there a second later.
    rig.rounds(1000);
    EXPECT_EQ(wt.count(Kind::DISCONNECTED), 0u);
    EXPECT_EQ(twin->peers(), std::vector<int>{Transport::SERVER});
}
