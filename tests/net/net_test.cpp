#include "net/net.h"

#include <gtest/gtest.h>

#include "engine/net/value_codec.h"
#include "net/net_messages.h"
#include "net_fixture.h"

using namespace net_test;

namespace {

// A host with `n` clients seated, each named C<i>.
struct Room {
    explicit Room(int n) {
        host = &lan.add();
        host->show.profile = profile_named("GAZDA", 3, 1);
        EXPECT_EQ(host->net.host(), NetOpen::OK);
        for (int i = 0; i < n; ++i) {
            Machine& c = lan.add();
            c.show.profile = profile_named("C" + std::to_string(i), i);
            EXPECT_EQ(c.net.join("192.168.1.10"), NetOpen::OK);
            clients.push_back(&c);
            lan.run(0.1);
        }
    }
    Lan lan;
    Machine* host = nullptr;
    std::vector<Machine*> clients;
};

}  // namespace

TEST(Net, StartsOfflineWithPeerIdOne) {
    Lan lan;
    Net& net = lan.add().net;
    EXPECT_FALSE(net.active());
    EXPECT_FALSE(net.is_host());
    EXPECT_FALSE(net.is_client());
    EXPECT_FALSE(net.is_leader());
    EXPECT_FALSE(net.online());
    EXPECT_EQ(net.my_id(), 1);
    EXPECT_FALSE(net.dedicated);
    EXPECT_FALSE(net.accepting);
    EXPECT_TRUE(net.players().empty());
}

TEST(Net, TheFourRolesSetTheirFields) {
    struct Case {
        const char* name;
        std::function<NetOpen(Net&)> open;
        bool host, client, accepting, dedicated;
        std::vector<int> players;
        std::string code;
    };
    const std::vector<Case> cases = {
        {"lan host", [](Net& n) { return n.host(); }, true, false, true, false, {1}, ""},
        {"lan client", [](Net& n) { return n.join("10.0.0.2"); }, false, true, false, false, {}, ""},
        {"room client", [](Net& n) { return n.join_ws("0042"); }, false, true, false, false, {}, "0042"},
        {"room server", [](Net& n) { return n.host_ws(47700, "0000"); }, true, false, true, true, {}, "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lan lan;
        Net& net = lan.add().net;
        ASSERT_EQ(c.open(net), NetOpen::OK);
        EXPECT_TRUE(net.active());
        EXPECT_EQ(net.is_host(), c.host);
        EXPECT_EQ(net.is_client(), c.client);
        EXPECT_EQ(net.accepting, c.accepting);
        EXPECT_EQ(net.dedicated, c.dedicated);
        EXPECT_EQ(net.players(), c.players);
        EXPECT_EQ(net.room_code, c.code);
        EXPECT_EQ(net.online(), !c.code.empty());
        EXPECT_FALSE(net.is_leader());
    }
}

TEST(Net, TheRoomWebSocketFollowsTheServerScheme) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--server=https://games.example.org", "wss://games.example.org/ws/1234"},
        {"--server=http://10.0.0.5:8080", "ws://10.0.0.5:8080/ws/1234"},
    };
    for (const auto& [arg, url] : cases) {
        SCOPED_TRACE(arg);
        LoopbackHub hub;
        Air air;
        Machine m(hub, air, "10.0.0.9", {arg});
        ASSERT_EQ(m.net.join_ws("1234"), NetOpen::OK);
        ASSERT_EQ(m.links.dialled.size(), 1u);
        EXPECT_EQ(m.links.dialled[0], url);
    }
}

TEST(Net, ServerSwitchTakesOnlyHttpUrls) {
    LoopbackHub hub;
    Air air;
    Machine good(hub, air, "a", {"--server=https://games.example.org"});
    EXPECT_EQ(good.net.server_url, "https://games.example.org");
    Machine bad(hub, air, "b", {"--server=file:///etc/passwd"});
    EXPECT_EQ(bad.net.server_url, Net::DEFAULT_SERVER);
}

TEST(Net, OpeningFailsCleanlyOnABadAddressOrATakenPort) {
    Lan lan;
    Machine& a = lan.add();
    Machine& b = lan.add();
    ASSERT_EQ(a.net.host(), NetOpen::OK);
    EXPECT_EQ(b.net.host(), NetOpen::CANNOT_LISTEN);
    EXPECT_FALSE(b.net.active());
    EXPECT_EQ(b.net.join("10.0.0.1; rm -rf"), NetOpen::BAD_ADDRESS);
    EXPECT_EQ(b.net.join_ws("12/../34"), NetOpen::BAD_ADDRESS);
    EXPECT_FALSE(b.net.active());
    Os os;
    Net none(os, nullptr);
    EXPECT_EQ(none.host(), NetOpen::NO_TRANSPORT);
}

TEST(Net, AcceptedClientsAreSeatedInOrderWithCleanedProfiles) {
    Room room(2);
    const std::vector<int> seated{1, 2, 3};
    EXPECT_EQ(room.host->net.players(), seated);
    for (Machine* c : room.clients) EXPECT_EQ(c->net.players(), seated);
    const PeerProfile* host_entry = room.clients[1]->net.peer_profile(1);
    ASSERT_NE(host_entry, nullptr);
    EXPECT_EQ(host_entry->name, "GAZDA");
    EXPECT_EQ(host_entry->team, 1);
    EXPECT_EQ(room.host->net.peer_profile(3)->name, "C1");
    EXPECT_EQ(room.clients[0]->net.my_id(), 2);
    EXPECT_EQ(room.clients[1]->net.my_id(), 3);
}

TEST(Net, AHelloIsCleanedWhateverItCarries) {
    Lan lan;
    Machine& host = lan.add();
    ASSERT_EQ(host.net.host(), NetOpen::OK);
    Machine& c = lan.add();
    c.show.profile = profile_named("sh1t head", 40);
    c.show.profile.skin = -1;
    c.show.profile.team = 5;
    ASSERT_EQ(c.net.join("192.168.1.10"), NetOpen::OK);
    lan.run(0.1);
    const PeerProfile* p = host.net.peer_profile(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "JELEU");
    EXPECT_EQ(p->color, 4);
    EXPECT_EQ(p->skin, 11);
    EXPECT_EQ(p->team, 2);
}

TEST(Net, RefusalsComeInTheirOrderAndLeaveTheRoomAsItWas) {
    struct Case {
        const char* name;
        bool other_version, started, full;
        std::string_view reason;
    };
    const Case cases[] = {
        {"version first, even when full and playing", true, true, true, Handshake::OTHER_VERSION},
        {"then a started game, even when full", false, true, true, Handshake::STARTED},
        {"then a full room", false, false, true, Handshake::FULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lan lan;
        Machine& server = lan.add();
        ASSERT_EQ(server.net.host_ws(47700, "0000"), NetOpen::OK);
        for (int i = 0; i < 8 && c.full; ++i) lan.raw().hello(profile_named("P" + std::to_string(i)));
        lan.run_all(0.1);
        ASSERT_EQ(server.net.players().size(), c.full ? 8u : 0u);
        if (c.started) server.net.accepting = false;
        RawPeer& late = lan.raw();
        late.hello(profile_named("LATE"), c.other_version ? "zibo-net-15" : std::string(Net::VERSION));
        lan.run_all(0.2);
        ASSERT_EQ(late.count(calls::REFUSED), 1);
        const NetCall& refused = *std::find_if(late.got.begin(), late.got.end(),
                                               [](const NetCall& k) { return k.name == calls::REFUSED; });
        EXPECT_EQ(refused.args.at(0), Value(c.reason));
        EXPECT_FALSE(late.dropped);
        lan.run_all(0.4);
        EXPECT_TRUE(late.dropped);
        EXPECT_EQ(server.net.players().size(), c.full ? 8u : 0u);
    }
}

TEST(Net, ARefusedClientEndsOnTheMenuWithTheReasonTranslated) {
    Lan lan;
    Machine& host = lan.add();
    ASSERT_EQ(host.net.host(), NetOpen::OK);
    host.net.accepting = false;
    Machine& late = lan.add();
    ASSERT_EQ(late.net.join("192.168.1.10"), NetOpen::OK);
    lan.run(1.0);
    EXPECT_FALSE(late.net.active());
    EXPECT_EQ(late.net.last_msg, std::string(Handshake::STARTED));
    EXPECT_EQ(late.show.menus, 1);
    EXPECT_EQ(host.net.players(), (std::vector<int>{1}));
}

TEST(Net, ReasonsTravelUntranslatedAndAreTranslatedOnArrival) {
    struct Upper final : Translator {
        std::string t(std::string_view text) const override { return "[" + std::string(text) + "]"; }
    };
    const Upper upper;
    Lan lan;
    Machine& host = lan.add();
    ASSERT_EQ(host.net.host(), NetOpen::OK);
    host.net.accepting = false;
    Machine& late = lan.add();
    late.net.attach(&late.show, &late.screens, &upper);
    ASSERT_EQ(late.net.join("192.168.1.10"), NetOpen::OK);
    lan.run(1.0);
    EXPECT_EQ(late.net.last_msg, "[" + std::string(Handshake::STARTED) + "]");
    Machine& lost = lan.add();
    lost.net.attach(&lost.show, &lost.screens, &upper);
    ASSERT_EQ(lost.net.join("10.1.1.1"), NetOpen::OK);
    host.net.close();
    lan.run(0.5);
    EXPECT_EQ(lost.net.last_msg, "[" + std::string(Net::CANNOT_CONNECT) + "]");
}

TEST(Net, ASecondHelloReplacesTheProfileAndKeepsTheSeat) {
    Room room(1);
    RawPeer& raw = room.lan.raw();
    raw.hello(profile_named("ANA"));
    room.lan.run_all(0.1);
    ASSERT_EQ(room.host->net.players(), (std::vector<int>{1, 2, 3}));
    raw.hello(profile_named("MARA", 4));
    room.lan.run_all(0.1);
    EXPECT_EQ(room.host->net.players(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(room.host->net.peer_profile(3)->name, "MARA");
    EXPECT_EQ(room.clients[0]->net.peer_profile(3)->name, "MARA");
}

TEST(Net, ASeatedPeerMayGreetAgainInAFullRoom) {
    Lan lan;
    Machine& host = lan.add();
    ASSERT_EQ(host.net.host_ws(47700, "0000"), NetOpen::OK);
    std::vector<RawPeer*> peers;
    for (int i = 0; i < 8; ++i) {
        peers.push_back(&lan.raw());
        lan.run_all(0.05);
        peers.back()->hello(profile_named("P" + std::to_string(i)));
        lan.run_all(0.05);
    }
    ASSERT_EQ(host.net.players().size(), 8u);
    peers[3]->hello(profile_named("NOU"));
    lan.run_all(0.05);
    EXPECT_EQ(peers[3]->count(calls::REFUSED), 0);
    EXPECT_EQ(host.net.peer_profile(host.net.players()[3])->name, "NOU");
}

TEST(Net, ADepartureCleansTheSeatAndTellsTheShowTheRoundAndTheOthers) {
    Room room(2);
    room.host->net.round_calls_for_tests().inputs_for_tests()[2] = PeerInput{};
    int changes = 0;
    room.clients[1]->net.connect_lobby_changed([&] { ++changes; });
    room.clients[0]->net.close();
    room.lan.run(0.1);
    EXPECT_EQ(room.host->net.players(), (std::vector<int>{1, 3}));
    EXPECT_EQ(room.host->net.peer_profile(2), nullptr);
    EXPECT_EQ(room.host->net.inputs().count(2), 0u);
    EXPECT_EQ(room.host->show.dropped, (std::vector<int>{2}));
    EXPECT_EQ(room.host->receiver.left, (std::vector<int>{2}));
    EXPECT_EQ(room.clients[1]->net.players(), (std::vector<int>{1, 3}));
    EXPECT_EQ(changes, 1);
}

TEST(Net, AnUnseatedDepartureChangesNothing) {
    Room room(1);
    RawPeer& raw = room.lan.raw();
    room.lan.run_all(0.1);
    raw.link->close();
    room.lan.run_all(0.1);
    EXPECT_TRUE(room.host->show.dropped.empty());
    EXPECT_EQ(room.host->net.players(), (std::vector<int>{1, 2}));
}

TEST(Net, TeamChangesAreReducedIntoTheThreePreferences) {
    Room room(1);
    Machine& c = *room.clients[0];
    const std::vector<std::pair<int, int>> cases = {{5, 2}, {1, 1}, {-1, 2}, {3, 0}};
    for (const auto& [sent, stored] : cases) {
        SCOPED_TRACE(sent);
        c.net.send_team(sent);
        room.lan.run(0.1);
        EXPECT_EQ(room.host->net.peer_profile(2)->team, stored);
        EXPECT_EQ(c.net.peer_profile(2)->team, stored);
    }
    room.host->net.send_team(2);
    room.lan.run(0.1);
    EXPECT_EQ(c.net.peer_profile(1)->team, 2);
}

TEST(Net, ATeamChangeFromAnUnseatedPeerIsIgnored) {
    Room room(1);
    RawPeer& raw = room.lan.raw();
    room.lan.run_all(0.1);
    const size_t before = raw.got.size();
    raw.call(calls::SET_TEAM, {Value(2)});
    room.lan.run_all(0.1);
    EXPECT_EQ(raw.got.size(), before);
    EXPECT_EQ(room.host->net.peer_profile(1)->team, 1);
}

TEST(Net, AStartRequestIsObeyedOnlyFromTheLeaderWhileTheRoomWaits) {
    Lan lan;
    Machine& server = lan.add();
    ASSERT_EQ(server.net.host_ws(47700, "0000"), NetOpen::OK);
    Machine& lead = lan.add();
    ASSERT_EQ(lead.net.join_ws("0000"), NetOpen::OK);
    lan.run(0.1);
    Machine& other = lan.add();
    ASSERT_EQ(other.net.join_ws("0000"), NetOpen::OK);
    lan.run(0.1);
    EXPECT_TRUE(lead.net.is_leader());
    EXPECT_FALSE(other.net.is_leader());
    other.net.request_start("cup");
    lan.run(0.1);
    EXPECT_TRUE(server.show.starts.empty());
    const std::vector<std::tuple<std::string, std::string, bool>> kinds = {
        {"cup", "cup", false}, {"party:faraboti", "party", true}, {"show", "show", false}, {"odd:x", "show", false}};
    for (const auto& [kind, mode, no_bots] : kinds) {
        SCOPED_TRACE(kind);
        lead.net.request_start(kind);
        lan.run(0.1);
        ASSERT_FALSE(server.show.starts.empty());
        EXPECT_EQ(server.show.starts.back(), mode);
        EXPECT_EQ(server.show.no_bots, no_bots);
    }
    const size_t n = server.show.starts.size();
    server.net.accepting = false;
    lead.net.request_start("show");
    lan.run(0.1);
    EXPECT_EQ(server.show.starts.size(), n);
}

TEST(Net, TheLeaderIsTheFirstPlayerOfAnOnlineRoomOnly) {
    Room room(1);
    EXPECT_FALSE(room.clients[0]->net.is_leader());
    EXPECT_FALSE(room.host->net.is_leader());
}

TEST(Net, AllReadyNeedsEveryClientOnExactlyThisRound) {
    Room room(2);
    Net& host = room.host->net;
    EXPECT_FALSE(host.all_ready(3));
    room.clients[0]->net.send_client_ready(3);
    room.lan.run(0.1);
    EXPECT_FALSE(host.all_ready(3));
    room.clients[1]->net.send_client_ready(2);
    room.lan.run(0.1);
    EXPECT_FALSE(host.all_ready(3));
    room.clients[1]->net.send_client_ready(3);
    room.lan.run(0.1);
    EXPECT_TRUE(host.all_ready(3));
    EXPECT_FALSE(host.all_ready(4));
    Lan alone;
    Machine& solo = alone.add();
    ASSERT_EQ(solo.net.host(), NetOpen::OK);
    EXPECT_TRUE(solo.net.all_ready(1));
}

TEST(Net, BackToLobbyReopensTheRoomAndSendsEveryoneThere) {
    Room room(2);
    room.host->net.accepting = false;
    room.host->net.back_to_lobby();
    room.lan.run(0.1);
    EXPECT_TRUE(room.host->net.accepting);
    EXPECT_EQ(room.host->screens.lobbies, 1);
    for (Machine* c : room.clients) EXPECT_EQ(c->screens.lobbies, 1);
    room.clients[0]->net.back_to_lobby();
    room.lan.run(0.1);
    EXPECT_EQ(room.host->screens.lobbies, 1);
}

TEST(Net, CloseEmptiesTheSessionButKeepsTheMessage) {
    Room room(1);
    Net& c = room.clients[0]->net;
    c.last_msg = "x";
    c.close();
    EXPECT_FALSE(c.active());
    EXPECT_TRUE(c.players().empty());
    EXPECT_TRUE(c.profiles().empty());
    EXPECT_EQ(c.last_msg, "x");
    EXPECT_EQ(c.my_id(), 1);
    room.host->net.close();
    EXPECT_TRUE(room.host->net.players().empty());
    EXPECT_FALSE(room.host->net.accepting);
    room.host->net.close();
}

TEST(Net, ALostHostSendsTheClientToTheMenuWithTheLossText) {
    Room room(1);
    Machine& c = *room.clients[0];
    room.host->net.close();
    room.lan.run(0.1);
    EXPECT_FALSE(c.net.active());
    EXPECT_EQ(c.net.last_msg, std::string(Net::HOST_LOST));
    EXPECT_EQ(c.show.menus, 1);
}

TEST(Net, ALossInAnAutomaticTestEndsTheProgram) {
    Room room(1);
    Machine& c = *room.clients[0];
    c.show.is_autotest = true;
    room.host->net.close();
    room.lan.run(0.1);
    EXPECT_EQ(c.screens.quits, (std::vector<int>{0}));
    EXPECT_EQ(c.show.menus, 0);
}

TEST(Net, AnOlderStatusTextIsNotTakenForARefusal) {
    Room room(1);
    Machine& c = *room.clients[0];
    c.net.last_msg = "Echipa ta: Rosii";
    room.host->net.close();
    room.lan.run(0.1);
    EXPECT_EQ(c.net.last_msg, std::string(Net::HOST_LOST));
}

TEST(Net, AConnectionWithNoHostFails) {
    Lan lan;
    Machine& c = lan.add();
    ASSERT_EQ(c.net.join("10.9.9.9"), NetOpen::OK);
    EXPECT_TRUE(c.net.is_client());
    lan.run(0.1);
    EXPECT_FALSE(c.net.active());
    EXPECT_EQ(c.net.last_msg, std::string(Net::CANNOT_CONNECT));
}

TEST(Net, AnEighthLanClientCannotConnect) {
    Room room(7);
    Machine& c = room.lan.add();
    ASSERT_EQ(c.net.join("192.168.1.10"), NetOpen::OK);
    room.lan.run(0.1);
    EXPECT_EQ(c.net.last_msg, std::string(Net::CANNOT_CONNECT));
    EXPECT_EQ(room.host->net.players().size(), 8u);
}

TEST(Net, TheRoomServerEndsAfterItsEmptyTimers) {
    struct Case {
        const char* name;
        bool join;
        double quiet_before, quiet_after;
    };
    const Case cases[] = {{"nobody joined", false, 119.9, 120.2}, {"everybody left", true, 24.9, 25.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lan lan;
        Machine& server = lan.add();
        ASSERT_EQ(server.net.host_ws(47700, "0007"), NetOpen::OK);
        if (c.join) {
            Machine& p = lan.add();
            ASSERT_EQ(p.net.join_ws("0007"), NetOpen::OK);
            lan.run(0.5);
            ASSERT_EQ(server.net.players().size(), 1u);
            // A seated player holds the timer at 0.
            lan.run(30.0);
            EXPECT_TRUE(server.screens.quits.empty());
            p.net.close();
        }
        lan.run(c.quiet_before);
        EXPECT_TRUE(server.screens.quits.empty());
        lan.run(c.quiet_after - c.quiet_before);
        EXPECT_EQ(server.screens.quits, (std::vector<int>{0}));
    }
}

TEST(Net, TheRoomServerRepeatsTheRosterEveryTenSecondsWhileWaiting) {
    Lan lan;
    Machine& server = lan.add();
    ASSERT_EQ(server.net.host_ws(47700, "0000"), NetOpen::OK);
    RawPeer& raw = lan.raw();
    lan.run_all(0.05);
    raw.hello();
    lan.run_all(0.5);
    const int first = raw.count(calls::LOBBY);
    lan.run_all(10.0);
    EXPECT_EQ(raw.count(calls::LOBBY), first + 1);
    server.net.accepting = false;
    lan.run_all(20.0);
    EXPECT_EQ(raw.count(calls::LOBBY), first + 1);
}
