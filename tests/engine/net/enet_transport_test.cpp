#include "engine/net/enet_transport.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(join()) << "two wait unseated already";
    ASSERT_TRUE(rig.until([&] { return ws.count(Kind::CONNECTED) == 2; }));
    for (int id : s->peers()) s->seat(id);
    EXPECT_TRUE(join());
    EXPECT_FALSE(join()) << "three from 127.0.0.1 already";
    EXPECT_EQ(s->peers().size(), 3u);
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
