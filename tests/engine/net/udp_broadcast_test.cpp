#include "engine/net/udp_broadcast.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/net/net_test_rig.h"

namespace {

using net_test::Bytes;

// Reads until `n` datagrams are in or the rounds run out.
std::vector<Datagram> read(UdpBroadcast& socket, size_t n) {
    std::vector<Datagram> got;
    net_test::Rig rig;
    rig.until([&] {
        socket.receive(got);
        return got.size() >= n;
    }, 2000);
    return got;
}

}  // namespace

TEST(UdpBroadcast, ADatagramToTheLoopbackArrivesWithItsSender) {
    UdpBroadcast listener;
    UdpBroadcast sender;
    ASSERT_EQ(listener.open(0), NetError::OK);
    ASSERT_EQ(sender.open(0), NetError::OK);
    EXPECT_NE(listener.port(), 0);
    const Bytes hello = net_test::bytes_of("ZIBO|zibo-net-16|3");
    ASSERT_TRUE(sender.send_to("127.0.0.1", listener.port(), hello));
    const auto got = read(listener, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].from, "127.0.0.1");
    EXPECT_EQ(got[0].from_port, sender.port());
    EXPECT_EQ(got[0].data, hello);
    std::vector<Datagram> more;
    listener.receive(more);
    EXPECT_TRUE(more.empty()) << "reading never waits";
}

TEST(UdpBroadcast, OversizeDatagramsAreDroppedWholeAndOthersStillArrive) {
    UdpBroadcast listener;
    ASSERT_EQ(listener.open(0), NetError::OK);
    // A plain socket, since ours refuses to send one that long.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(listener.port());
    const std::string big(513, 'x');
    ::sendto(fd, big.data(), big.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    ::sendto(fd, "ok", 2, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    ::close(fd);
    const auto got = read(listener, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data, net_test::bytes_of("ok"));

    UdpBroadcast sender;
    ASSERT_EQ(sender.open(0), NetError::OK);
    EXPECT_TRUE(sender.send_to("127.0.0.1", listener.port(), Bytes(512, 1))) << "exactly the cap";
    EXPECT_FALSE(sender.send_to("127.0.0.1", listener.port(), Bytes(513, 1)));
    EXPECT_FALSE(sender.send_to("localhost", listener.port(), Bytes{1})) << "numeric addresses only";
    EXPECT_FALSE(sender.send_to("127.0.0.1", 0, Bytes{1}));
}

// A flood waiting in the buffer is taken in one frame, not 64 datagrams at a time: otherwise the
// queue stays full and real announcements are dropped before they are read.
TEST(UdpBroadcast, OneReadEmptiesABufferOfManyDatagrams) {
    UdpBroadcast listener;
    UdpBroadcast sender;
    ASSERT_EQ(listener.open(0), NetError::OK);
    ASSERT_EQ(sender.open(0), NetError::OK);
    for (int i = 0; i < 250; ++i) ASSERT_TRUE(sender.send_to("127.0.0.1", listener.port(), Bytes{static_cast<uint8_t>(i)}));
    std::vector<Datagram> got;
    listener.receive(got);
    EXPECT_EQ(got.size(), 250u);
}

TEST(UdpBroadcast, TwoListenersShareOnePortAndAClosedSocketSendsNothing) {
    UdpBroadcast a;
    ASSERT_EQ(a.open(0), NetError::OK);
    UdpBroadcast b;
    EXPECT_EQ(b.open(a.port()), NetError::OK) << "two games searching on one machine";
    a.close();
    EXPECT_FALSE(a.is_open());
    EXPECT_FALSE(a.send_to("127.0.0.1", b.port(), Bytes{1}));
    std::vector<Datagram> none;
    a.receive(none);
    EXPECT_TRUE(none.empty());
}

TEST(UdpBroadcast, TheLocalAddressesIncludeTheLoopback) {
    const auto addresses = UdpBroadcast::local_addresses();
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), "127.0.0.1"), addresses.end());
}

// Runs for real only inside the network namespace that netns-run makes (it sets ZIBO_IN_NETNS),
// where 255.255.255.255 leads to the loopback and nowhere else.
TEST(UdpBroadcastNetns, ABroadcastReachesEveryListenerOnThePort) {
    const char* in_netns = std::getenv("ZIBO_IN_NETNS");
    if (!in_netns || std::string(in_netns) != "1") {
        GTEST_SKIP() << "needs its own network namespace: run through tools/netns-run (ctest does)";
    }
    UdpBroadcast first;
    UdpBroadcast second;
    UdpBroadcast host;
    ASSERT_EQ(first.open(47601), NetError::OK);
    ASSERT_EQ(second.open(47601), NetError::OK);
    ASSERT_EQ(host.open(0), NetError::OK);
    const Bytes hello = net_test::bytes_of("ZIBO|zibo-net-16|1");
    ASSERT_TRUE(host.broadcast(47601, hello));
    for (UdpBroadcast* listener : {&first, &second}) {
        const auto got = read(*listener, 1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].data, hello);
        EXPECT_EQ(got[0].from_port, host.port());
        // The namespace's broadcast route names no source, so the sender shows as 0.0.0.0 there.
        EXPECT_FALSE(got[0].from.empty());
    }
}
