// Discovery as the session runs it: the host's announcements, the searching client's list.
#include "net/lan_discovery.h"

#include <gtest/gtest.h>

#include "net_fixture.h"

using namespace net_test;

TEST(LanDiscovery, AHostAnnouncesWithinASecondThenEverySecondUntilItsFirstRound) {
    Lan lan;
    Machine& host = lan.add();
    ASSERT_EQ(host.net.host(), NetOpen::OK);
    lan.step();
    EXPECT_EQ(lan.air.sent, 1);
    lan.run(2.5);
    // The first announcement went out at once and two more follow after one and two seconds, so 1
    // + 2 = 3; the fourth would be due at 3 s.
    EXPECT_EQ(lan.air.sent, 3);
    // Once the host stops accepting players its announcements stop as well, and three more seconds
    // add none.
    host.net.accepting = false;
    lan.run(3.0);
    EXPECT_EQ(lan.air.sent, 3);
}

TEST(LanDiscovery, AClientListsHostsInTheOrderFirstHeardAndForgetsSilentOnes) {
    Lan lan;
    Machine& a = lan.add("192.168.1.30");
    Machine& finder = lan.add();
    int changes = 0;
    finder.net.connect_hosts_changed([&] { ++changes; });
    finder.net.listen_hosts(true);
    ASSERT_EQ(a.net.host(), NetOpen::OK);
    lan.run(2.0);
    ASSERT_EQ(finder.net.hosts().size(), 1u);
    EXPECT_EQ(finder.net.hosts()[0].address, "192.168.1.30");
    EXPECT_EQ(finder.net.hosts()[0].players, 1);
    // The host was heard more than once in these two seconds, but only its first announcement
    // changes the list and calls back.
    EXPECT_EQ(changes, 1);
    // The hub holds one server: a second host announces by hand.
    lan.air.inject("192.168.1.31", "ZIBO|zibo-net-16|2");
    lan.step();
    ASSERT_EQ(finder.net.hosts().size(), 2u);
    EXPECT_EQ(finder.net.hosts()[1].address, "192.168.1.31");
    EXPECT_EQ(changes, 2);
    // A new count from a known host is stored without a notification.
    Machine& joiner = lan.add();
    ASSERT_EQ(joiner.net.join("192.168.1.30"), NetOpen::OK);
    // This is longer than the one-second announcement interval, so the host announces its new
    // count at least once.
    lan.run(1.2);
    EXPECT_EQ(finder.net.hosts()[0].players, 2);
    EXPECT_EQ(changes, 2);
    // The stranger went silent: gone a little after 4 s.
    lan.run(2.6);
    // The stranger was last heard about 1.2 + 2.6 = 3.8 s ago, still within the limit. One more
    // second makes 4.8 s and it goes, while the real host stays because it keeps announcing.
    EXPECT_EQ(finder.net.hosts().size(), 2u);
    lan.run(1.0);
    ASSERT_EQ(finder.net.hosts().size(), 1u);
    // A host dropping out calls back just as a new one does: two arrivals and one departure make
    // three.
    EXPECT_EQ(changes, 3);
}

TEST(LanDiscovery, AHostHeardExactlyFourSecondsAgoStays) {
    Lan lan;
    Machine& finder = lan.add();
    finder.net.listen_hosts(true);
    // Whole and half seconds are exact in binary floating point, so the age after the 4.0 step is
    // exactly four seconds and the test hits the edge itself. The limit counts as still alive; a
    // hundredth more does not.
    lan.step(1.0);
    lan.air.inject("10.0.0.7", "ZIBO|zibo-net-16|1");
    lan.step(0.5);
    lan.step(4.0);
    EXPECT_EQ(finder.net.hosts().size(), 1u);
    lan.step(0.01);
    EXPECT_TRUE(finder.net.hosts().empty());
}

TEST(LanDiscovery, ManyDatagramsOfOneHostInAFrameGiveOneEntryAndOneNotice) {
    Lan lan;
    Machine& finder = lan.add();
    int changes = 0;
    finder.net.connect_hosts_changed([&] { ++changes; });
    finder.net.listen_hosts(true);
    for (int i = 0; i < 5; ++i) lan.air.inject("10.0.0.7", "ZIBO|zibo-net-16|1");
    // This one has another version and the next lacks the count, so neither gives an entry or a
    // notice.
    lan.air.inject("10.0.0.8", "ZIBO|zibo-net-15|1");
    lan.air.inject("10.0.0.9", "ZIBO|zibo-net-16");
    lan.step();
    EXPECT_EQ(finder.net.hosts().size(), 1u);
    EXPECT_EQ(changes, 1);
}

TEST(LanDiscovery, StoppingTheSearchForgetsEveryHostSilently) {
    Lan lan;
    Machine& finder = lan.add();
    int changes = 0;
    finder.net.connect_hosts_changed([&] { ++changes; });
    finder.net.listen_hosts(true);
    lan.air.inject("10.0.0.7", "ZIBO|zibo-net-16|1");
    lan.step();
    ASSERT_EQ(changes, 1);
    finder.net.listen_hosts(false);
    EXPECT_TRUE(finder.net.hosts().empty());
    // Stopping also closes the listening socket, and the emptied list is not announced through the
    // callback.
    EXPECT_EQ(lan.air.listeners(), 0u);
    // A new search starts empty: hosts from the earlier one return only when they are heard again.
    finder.net.listen_hosts(true);
    lan.step();
    EXPECT_TRUE(finder.net.hosts().empty());
    EXPECT_EQ(changes, 1);
}

TEST(LanDiscovery, AListenerThatCannotBindFindsNothing) {
    Lan lan;
    Machine& finder = lan.add();
    // The port cannot be opened here, for example because another program holds it. The search
    // must then stay empty and the frame must still run.
    finder.links.can_listen = false;
    finder.net.listen_hosts(true);
    lan.air.inject("10.0.0.7", "ZIBO|zibo-net-16|1");
    lan.step();
    EXPECT_TRUE(finder.net.hosts().empty());
}

TEST(LanDiscovery, AFloodOfHostsIsCut) {
    Lan lan;
    Machine& finder = lan.add();
    finder.net.listen_hosts(true);
    // A hundred different addresses arrive within one frame, so the cap has to hold inside a
    // single step and not only between frames.
    for (int i = 0; i < 100; ++i) lan.air.inject("10.0.1." + std::to_string(i), "ZIBO|zibo-net-16|1");
    lan.step();
    EXPECT_EQ(finder.net.hosts().size(), LanDiscovery::HOSTS_MAX);
}

TEST(LanDiscovery, TheHostsOwnSearchSwitchDoesNotCloseItsSender) {
    Lan lan;
    Machine& host = lan.add();
    ASSERT_EQ(host.net.host(), NetOpen::OK);
    // Switching off a search that was never on must leave the host's sending side open, so
    // announcements go on after it.
    host.net.listen_hosts(false);
    lan.run(1.1);
    EXPECT_GE(lan.air.sent, 1);
    EXPECT_EQ(host.net.local_ip(), "192.168.1.20");
}

// One-off announcements from 2,000 sources, 200 a second: a host that announces every second
// stays listed throughout, one that starts during the flood is listed within 3 s, the cap holds.
TEST(LanDiscovery, RegularHostsOutlastAFloodOfOneOffAnnouncements) {
    Lan lan;
    Machine& finder = lan.add();
    finder.net.listen_hosts(true);
    // The regular host is listed before the flood begins, so the test asks whether it can be
    // pushed out, not whether it gets in.
    lan.air.inject("192.168.1.40", "ZIBO|zibo-net-16|1");
    lan.step();
    ASSERT_EQ(finder.net.hosts().size(), 1u);

    // Hosts are looked up by address, because their index shifts when earlier entries leave the
    // list.
    auto listed = [&](const std::string& address) {
        for (const FoundHost& h : finder.net.hosts()) {
            if (h.address == address) return true;
        }
        return false;
    };
    int flood = 0;
    // A negative value means not listed yet. It is replaced once, so it keeps the first moment the
    // newcomer appeared.
    double newcomer_listed_at = -1.0;
    const int frames = 12 * 60;
    for (int frame = 1; frame <= frames; ++frame) {
        // Four sources a frame use up the 2,000 in 500 of the 720 frames, so the last part runs
        // without a flood.
        for (int k = 0; k < 4 && flood < 2000; ++k, ++flood) {
            // The two middle parts count in base 250, so each source has its own address: number
            // 1999 becomes 10.7.249.9.
            lan.air.inject("10." + std::to_string(flood / 250) + "." + std::to_string(flood % 250) + ".9",
                           "ZIBO|zibo-net-16|3");
        }
        if (frame % 60 == 0) lan.air.inject("192.168.1.40", "ZIBO|zibo-net-16|1");
        // The newcomer starts 3 s into the flood.
        if (frame >= 180 && frame % 60 == 0) lan.air.inject("192.168.1.41", "ZIBO|zibo-net-16|2");
        lan.step();
        ASSERT_LE(finder.net.hosts().size(), 32u);
        ASSERT_TRUE(listed("192.168.1.40")) << "the regular host dropped out at frame " << frame;
        // The newcomer announces at frames 180, 240, 300 and 360, so a limit of 3 s gives it four
        // chances to be listed.
        if (newcomer_listed_at < 0.0 && listed("192.168.1.41")) newcomer_listed_at = (frame - 180) / 60.0;
    }
    EXPECT_EQ(flood, 2000);
    ASSERT_GE(newcomer_listed_at, 0.0) << "the new host was never listed";
    EXPECT_LE(newcomer_listed_at, 3.0);
}
