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
