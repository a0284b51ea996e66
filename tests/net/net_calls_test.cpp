// The calls on the wire: each round call in both directions, who may send it, and what the host
// does with junk, floods and crowds of waiting connections.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "net/net.h"
#include "net/net_messages.h"
#include "round/network/snap_coder.h"
#include "round/network/snapshot.h"
#include "net_fixture.h"

using namespace net_test;

namespace {

// A whole snapshot in its wire form, numbered `seq`.
Value whole_snap(int64_t seq) {
    Snapshot snap;
    snap.round_no = 1;
    // Encoding against no base gives a complete snapshot, which a client can decode without
    // holding an earlier one.
    return SnapCoder::encode(SnapCoder::quantise(snap, seq), nullptr);
}

// A host and n clients joined over one virtual LAN. They join one after another with time between
// them, so the peer numbers are predictable: the host is 1, the first client 2, the next 3. A raw
// peer added to a room of one client therefore gets number 3.
struct Room {
    explicit Room(int n) {
        host = &lan.add();
        EXPECT_EQ(host->net.host(), NetOpen::OK);
        for (int i = 0; i < n; ++i) {
            Machine& c = lan.add();
            EXPECT_EQ(c.net.join("192.168.1.10"), NetOpen::OK);
            clients.push_back(&c);
            lan.run(0.1);
        }
    }
    Lan lan;
    Machine* host = nullptr;
    std::vector<Machine*> clients;
};

// Every console and log line printed while it lives.
struct LogLines {
    // The log sink is global and holds a pointer to this object's list. Only one of these may live
    // at a time, and the destructor has to take the sink away before the list goes.
    LogLines() { zlog::set_sink(&keep, &lines); }
    ~LogLines() { zlog::set_sink(nullptr, nullptr); }
    static void keep(std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); }
    [[nodiscard]] int count(std::string_view part) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    std::vector<std::string> lines;
};

// One Net over scripted links, with a show and screens attached.
struct Scripted {
    // The round receiver is not attached here; a case that expects round calls to arrive has to
    // set it itself.
    Scripted() { net.attach(&show, &screens); }
    Os os;
    ScriptedLinks links;
    FakeShow show;
    FakeScreens screens;
    FakeReceiver receiver;
    // Declared last, so it is built after the links it points to and destroyed before them and
    // before the attached show and screens.
    Net net{os, &links};
};

Value::Array event_args() { return {Value("bomb"), Value(3), Value(glm::vec3(1.0f, 2.0f, 3.0f))}; }

}  // namespace

TEST(NetCalls, HostCallsReachEveryClientsRound) {
    Room room(2);
    Net& host = room.host->net;
    const Value round(Value::Dict{{"mode", "show"}});
    const Value results(Value::Dict{{"round_no", 1}});
    const Value vote(Value::Dict{{"t", 12.0}});
    host.send_round(round);
    host.send_event(Value(event_args()));
    host.send_results(results);
    host.send_vote(vote);
    host.send_snap(whole_snap(1));
    room.lan.run(0.1);
    for (Machine* c : room.clients) {
        ASSERT_EQ(c->show.rounds.size(), 1u);
        EXPECT_EQ(c->show.rounds[0], round);
        ASSERT_EQ(c->receiver.events.size(), 1u);
        EXPECT_EQ(c->receiver.events[0], Value(event_args()));
        EXPECT_EQ(c->receiver.results, std::vector<Value>{results});
        EXPECT_EQ(c->receiver.votes, std::vector<Value>{vote});
        ASSERT_TRUE(c->net.latest_snap());
        EXPECT_EQ(c->net.latest_snap()->seq, 1);
    }
    // Taking the snapshot empties the slot, so the round applies each one once.
    auto taken = room.clients[0]->net.take_snap();
    EXPECT_TRUE(taken);
    EXPECT_FALSE(room.clients[0]->net.latest_snap());
}

TEST(NetCalls, ClientCallsReachTheHost) {
    Room room(1);
    Machine& c = *room.clients[0];
    PeerInput in;
    in.move = {0.5f, 1.0f};
    in.jump = 3;
    in.crouch = true;
    c.net.send_input(in);
    c.net.send_client_ready(4);
    c.net.cast_vote(2);
    room.lan.run(0.1);
    Net& host = room.host->net;
    ASSERT_EQ(host.inputs().count(2), 1u);
    EXPECT_EQ(host.inputs().at(2).jump, 3);
    EXPECT_TRUE(host.inputs().at(2).crouch);
    EXPECT_EQ(host.ready_round().at(2), 4);
    // The pair is the sender's peer number and its choice, which are both 2 here.
    EXPECT_EQ(room.host->receiver.votes_in, (std::vector<std::pair<int, int>>{{2, 2}}));
}

TEST(NetCalls, SendsFromTheWrongSideGoNowhere) {
    Room room(1);
    Machine& c = *room.clients[0];
    // A client may not make the host's calls, and below a host may not make a client's. Both are
    // dropped quietly, and the host's own vote does not come back to it as a vote from a peer.
    c.net.send_round(Value(Value::Dict{}));
    c.net.send_results(Value(1));
    c.net.send_event(Value(event_args()));
    c.net.send_snap(Value(Value::Array{}));
    room.host->net.cast_vote(1);
    room.host->net.send_input(PeerInput{});
    room.host->net.send_client_ready(1);
    room.lan.run(0.1);
    EXPECT_TRUE(room.host->show.rounds.empty());
    EXPECT_TRUE(room.host->receiver.results.empty());
    EXPECT_TRUE(room.host->receiver.events.empty());
    EXPECT_TRUE(room.host->receiver.votes_in.empty());
    EXPECT_TRUE(room.host->net.inputs().empty());
}

TEST(NetCalls, TheHostHearsRoundCallsOnlyFromPeersSeatedInTheShow) {
    Room room(1);
    room.host->show.seat_all = false;
    // Only the host has a place in the show, so peer 2 is joined to the network but not seated.
    room.host->show.seated = {1};
    Machine& c = *room.clients[0];
    c.net.send_input(PeerInput{});
    c.net.send_client_ready(1);
    c.net.cast_vote(0);
    room.lan.run(0.1);
    EXPECT_TRUE(room.host->net.inputs().empty());
    EXPECT_TRUE(room.host->net.ready_round().empty());
    EXPECT_TRUE(room.host->receiver.votes_in.empty());
    // A listed but unseated peer, and a seated but unlisted one, both count for nothing.
    RawPeer& raw = room.lan.raw();
    room.lan.run_all(0.1);
    // Now peer 3 is seated but has never said hello, so the network does not list it. Both
    // conditions must hold, which is why its call is ignored and the same call from peer 2 counts.
    room.host->show.seated = {1, 2, 3};
    raw.call(calls::CLIENT_READY, {Value(1)});
    room.lan.run_all(0.1);
    EXPECT_EQ(room.host->net.ready_round().count(3), 0u);
    c.net.send_client_ready(1);
    room.lan.run_all(0.1);
    EXPECT_EQ(room.host->net.ready_round().at(2), 1);
}

TEST(NetCalls, AClientObeysThePeerOfTheHostOnly) {
    Scripted x;
    // The names bind to the members of Scripted in the order they are declared, so adding or
    // moving a member there means changing each of these lines.
    auto& [os, links, show, screens, receiver, net] = x;
    net.set_round_receiver(&receiver);
    ASSERT_EQ(net.join("10.0.0.1"), NetOpen::OK);
    ScriptedTransport& t = *links.last;
    const std::vector<std::pair<std::string_view, Value::Array>> host_calls = {
        {calls::LOAD_ROUND, {Value(Value::Dict{})}},
        {calls::SNAP, SnapCall{1, Value(Value::Array{})}.to_args()},
        {calls::EVENT, {Value(Value::Array{Value("bomb")})}},
        {calls::RESULTS, {Value(1)}},
        {calls::VOTE_STATE, {Value(Value::Dict{})}},
        {calls::GO_LOBBY, {}},
        {calls::LOBBY, LobbyCall{{1, 2}, {}}.to_args()},
        {calls::REFUSED, {Value(Handshake::FULL)}},
    };
    // Peer 3 is not the host, so none of these calls may have an effect. The same list is then
    // sent by peer 1 and does take effect, which shows that the sender and not the content was
    // refused.
    for (const auto& [name, args] : host_calls) t.message(3, name, args);
    net.frame(0.1);
    EXPECT_TRUE(show.rounds.empty());
    EXPECT_FALSE(net.latest_snap());
    EXPECT_TRUE(receiver.events.empty());
    EXPECT_TRUE(receiver.results.empty());
    EXPECT_TRUE(receiver.votes.empty());
    EXPECT_EQ(screens.lobbies, 0);
    EXPECT_TRUE(net.players().empty());
    EXPECT_TRUE(net.last_msg.empty());
    for (const auto& [name, args] : host_calls) t.message(1, name, args);
    net.frame(0.2);
    EXPECT_EQ(show.rounds.size(), 1u);
    EXPECT_EQ(receiver.events.size(), 1u);
    EXPECT_EQ(receiver.results.size(), 1u);
    EXPECT_EQ(receiver.votes.size(), 1u);
    EXPECT_EQ(screens.lobbies, 1);
    EXPECT_EQ(net.players(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(net.last_msg.empty());
}

TEST(NetCalls, ARefusalShowsOnlyAKnownReason) {
    Scripted x;
    auto& [os, links, show, screens, receiver, net] = x;
    ASSERT_EQ(net.join("10.0.0.1"), NetOpen::OK);
    // The player is shown only reasons the game knows itself, so free text from the other side
    // never reaches the message line.
    links.last->message(1, calls::REFUSED, {Value("Buy cheap gold at evil.example")});
    net.frame(0.1);
    EXPECT_TRUE(net.last_msg.empty());
}

TEST(NetCalls, ARefusedClientLogsTheReasonNotALostConnection) {
    const std::string_view reasons[] = {
        "Jocul a inceput deja in camera asta.",
        "Camera e plina (8 jucatori).",
        "Versiune diferita a jocului: actualizeaza Zibo!",
    };
    for (std::string_view reason : reasons) {
        SCOPED_TRACE(reason);
        Scripted x;
        auto& [os, links, show, screens, receiver, net] = x;
        ASSERT_EQ(net.join("10.0.0.1"), NetOpen::OK);
        links.last->message(1, calls::REFUSED, {Value(reason)});
        // The disconnect is queued right behind the refusal and handled in the same frame. It must
        // not replace the reason with the message about a lost connection.
        links.last->queued.push_back(NetEvent{NetEvent::Kind::DISCONNECTED, 1, Delivery::RELIABLE, {}});
        // Made after the join, so only lines from the coming frame are counted.
        LogLines log;
        net.frame(0.1);
        screens.end_frame();
        EXPECT_EQ(log.count("NET " + std::string(reason)), 1);
        EXPECT_EQ(log.count("S-a pierdut conexiunea"), 0);
        EXPECT_EQ(net.last_msg, reason);
        // The refusal and the disconnect together lead to the menu once, not twice.
        EXPECT_EQ(show.menus, 1);
    }
}

TEST(NetCalls, ALostHostIsLoggedAsALoss) {
    Scripted x;
    auto& [os, links, show, screens, receiver, net] = x;
    ASSERT_EQ(net.join("10.0.0.1"), NetOpen::OK);
    // Here no refusal comes first, so the same event is reported as a real loss.
    links.last->queued.push_back(NetEvent{NetEvent::Kind::DISCONNECTED, 1, Delivery::RELIABLE, {}});
    LogLines log;
    net.frame(0.1);
    screens.end_frame();
    EXPECT_EQ(log.count("NET S-a pierdut conexiunea cu host-ul."), 1);
}

TEST(NetCalls, AFloodingPeerIsLoggedOnceWhateverItStillHasQueued) {
    Os os;
    ScriptedLinks links;
    Net net(os, &links);
    ASSERT_EQ(net.host(), NetOpen::OK);
    ScriptedTransport& t = *links.last;
    t.queued.push_back(NetEvent{NetEvent::Kind::CONNECTED, 2, Delivery::RELIABLE, {}});
    // The connection is handled in a frame of its own, so the flood comes from a peer the host
    // already knows.
    net.frame(0.0);
    for (int i = 0; i < 2000; ++i) t.message(2, calls::CLIENT_READY, {Value(1)});
    LogLines log;
    net.frame(0.01);
    // All 2,000 messages are handled in one frame. The peer is cut off part of the way through,
    // and what it still has queued must bring neither a second line nor a second disconnect.
    EXPECT_EQ(log.count("disconnecting peer 2"), 1) << "one line, not one per queued message";
    EXPECT_EQ(t.disconnected, (std::vector<int>{2}));
    // The number is freed and given to a new connection within one frame, so the mark left on the
    // old peer has to go with it.
    t.queued.push_back(NetEvent{NetEvent::Kind::DISCONNECTED, 2, Delivery::RELIABLE, {}});
    t.queued.push_back(NetEvent{NetEvent::Kind::CONNECTED, 2, Delivery::RELIABLE, {}});
    net.frame(1.0);
    for (int i = 0; i < 2000; ++i) t.message(2, calls::CLIENT_READY, {Value(1)});
    net.frame(1.01);
    // The count includes the line from the first flood, so 2 means exactly one new line.
    EXPECT_EQ(log.count("disconnecting peer 2"), 2) << "a new connection on the same id is judged afresh";
}

TEST(NetCalls, AHostCallOnTheHostIsIgnored) {
    Scripted x;
    auto& [os, links, show, screens, receiver, net] = x;
    ASSERT_EQ(net.host(), NetOpen::OK);
    ScriptedTransport& t = *links.last;
    t.queued.push_back(NetEvent{NetEvent::Kind::CONNECTED, 2, Delivery::RELIABLE, {}});
    t.message(2, calls::GO_LOBBY, {});
    t.message(2, calls::LOAD_ROUND, {Value(Value::Dict{})});
    net.frame(0.1);
    EXPECT_EQ(screens.lobbies, 0);
    EXPECT_TRUE(show.rounds.empty());
    // Such calls are ignored, but two of them are no reason to drop the peer.
    EXPECT_TRUE(t.disconnected.empty());
}

TEST(NetCalls, LateOrRepeatedInputsDoNotReplayPresses) {
    Room room(1);
    RawPeer& raw = room.lan.raw();
    room.lan.run_all(0.1);
    raw.hello();
    room.lan.run_all(0.1);
    // Sends one input and returns the jump count the host then holds. An input is taken only if
    // its number is higher than the last one, so number 5 with count 9 changes nothing and number
    // 6 does. The first call must be accepted, since at() throws when the peer has no entry.
    auto input = [&](int64_t seq, int64_t jumps) {
        PeerInput in;
        in.jump = jumps;
        raw.call(calls::INPUT, InputCall{seq, in}.to_args(), Delivery::SEQUENCED);
        room.lan.run_all(1.0 / 60.0);
        return room.host->net.inputs().at(3).jump;
    };
    EXPECT_EQ(input(5, 2), 2);
    EXPECT_EQ(input(4, 1), 2);  // late
    EXPECT_EQ(input(5, 9), 2);  // repeated
    EXPECT_EQ(input(6, 3), 3);
}

TEST(NetCalls, ALateSnapshotDoesNotReplaceANewerOne) {
    Room room(1);
    Machine& c = *room.clients[0];
    room.host->net.send_snap(whole_snap(1));
    room.host->net.send_snap(whole_snap(2));
    room.lan.run(0.1);
    ASSERT_TRUE(c.net.latest_snap());
    EXPECT_EQ(c.net.latest_snap()->seq, 2);
}

TEST(NetCalls, ASnapshotIsDecodedOnceOnItsWayToTheRound) {
    Room room(1);
    Machine& c = *room.clients[0];
    Snapshot snap;
    snap.round_no = 1;
    snap.race_time = 2.0;
    SnapRacer racer;
    racer.pos = {1.0f, 0.5f, -4.0f};
    snap.racers.push_back(racer);
    // Kept, because the second snapshot is encoded as a difference from this one.
    const SnapCoder::Coded base = SnapCoder::quantise(snap, 7);
    room.host->net.send_snap(SnapCoder::encode(base, nullptr));
    room.lan.run(0.1);
    // The counter rises when the network side asks the round for its stored snapshots, which
    // happens once for each snapshot that arrives and so shows how often decoding took place.
    EXPECT_EQ(c.receiver.book_asks, 1);
    auto first = c.net.take_snap();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->seq, 7);
    // Without this the round would not hold number 7, and number 8, coded against it, would be
    // refused.
    c.receiver.book.put(std::move(*first));  // the round keeps what it applied
    snap.race_time = 2.5;
    snap.racers[0].pos.x = 3.0f;
    const SnapCoder::Coded next = SnapCoder::quantise(snap, 8);
    room.host->net.send_snap(SnapCoder::encode(next, &base));
    room.lan.run(0.1);
    EXPECT_EQ(c.receiver.book_asks, 2);
    auto second = c.net.take_snap();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->seq, 8);
    // The comparison is with the quantised racers, because the positions that travel are the
    // quantised ones and not the original floats.
    EXPECT_EQ(second->racers, next.racers);
    EXPECT_EQ(second->snap.race_time, 2.5);
    EXPECT_EQ(c.receiver.book_asks, 2) << "the round takes the decoded record; nothing decodes it again";
    // Coded against a snapshot the round does not hold: refused where it arrives.
    const SnapCoder::Coded unknown = SnapCoder::quantise(snap, 6);
    // Number 9 refers to number 6, but the round's store holds only 7. The snapshot is looked up,
    // which raises the counter to 3, and then dropped, so the slot stays empty after number 8 was
    // taken.
    room.host->net.send_snap(SnapCoder::encode(SnapCoder::quantise(snap, 9), &unknown));
    room.lan.run(0.1);
    EXPECT_EQ(c.receiver.book_asks, 3);
    EXPECT_FALSE(c.net.latest_snap());
}

TEST(NetCalls, MalformedCallsAreDroppedAndTheSenderKeepsItsSeat) {
    Room room(1);
    RawPeer& raw = room.lan.raw();
    room.lan.run_all(0.1);
    raw.hello(profile_named("ANA"));
    room.lan.run_all(0.1);
    // The bad calls cover a move that is not a number, wrong types, negative and fractional round
    // numbers, a vote out of range, a call only the host may make and an unknown name.
    const std::vector<std::pair<std::string_view, Value::Array>> bad = {
        {calls::INPUT, {Value(1), Value(Value::Dict{{"move", glm::vec2(NAN, 0.0f)}})}},
        {calls::INPUT, {Value("x")}},
        {calls::CLIENT_READY, {Value(-1)}},
        {calls::CLIENT_READY, {Value(1.5)}},
        {calls::VOTE_IN, {Value(999)}},
        {calls::SET_TEAM, {Value("blue")}},
        {calls::LOBBY, {}},
        {"no_such_call", {}},
    };
    for (const auto& [name, args] : bad) raw.call(name, args);
    // These do not decode as a call at all, and the second has no bytes. With the eight calls
    // above that makes ten bad packets, which is still tolerated.
    raw.bytes({0xFF, 0x00, 0x13});
    raw.bytes({});
    room.lan.run_all(0.1);
    EXPECT_FALSE(raw.dropped);
    EXPECT_EQ(room.host->net.players(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(room.host->net.inputs().count(3), 0u);
    EXPECT_EQ(room.host->net.ready_round().count(3), 0u);
    EXPECT_TRUE(room.host->receiver.votes_in.empty());
}

TEST(NetCalls, APeerThatSendsMuchJunkIsDroppedAndTheOthersPlayOn) {
    Room room(1);
    RawPeer& raw = room.lan.raw();
    room.lan.run_all(0.1);
    raw.hello();
    room.lan.run_all(0.1);
    // Forty undecodable packets at once are past what a peer may send. The ten in the previous
    // case were not, so the limit lies in between.
    for (int i = 0; i < 40; ++i) raw.bytes({0xEE});
    room.lan.run_all(0.1);
    EXPECT_TRUE(raw.dropped);
    EXPECT_EQ(room.host->net.players(), (std::vector<int>{1, 2}));
    room.clients[0]->net.send_client_ready(7);
    room.lan.run(0.1);
    // The remaining client's calls still get through after the drop.
    EXPECT_EQ(room.host->net.ready_round().at(2), 7);
}

TEST(NetCalls, APeerThatFloodsIsDropped) {
    Room room(1);
    RawPeer& raw = room.lan.raw();
    room.lan.run_all(0.1);
    raw.hello();
    room.lan.run_all(0.1);
    // Each of these calls is well formed, so here the sheer number gets the peer dropped and not
    // the junk limit.
    for (int i = 0; i < 2000; ++i) raw.call(calls::CLIENT_READY, {Value(1)});
    room.lan.run_all(0.1);
    EXPECT_TRUE(raw.dropped);
    EXPECT_EQ(room.host->net.players(), (std::vector<int>{1, 2}));
}

TEST(NetCalls, AnOversizedCallIsRefusedWhole) {
    Room room(1);
    RawPeer& raw = room.lan.raw();
    room.lan.run_all(0.1);
    raw.hello(profile_named(std::string(20000, 'A')));
    room.lan.run_all(0.1);
    // The hello is thrown away as a whole, so there is no profile at all, not one with a shortened
    // name.
    EXPECT_FALSE(room.host->net.peer_profile(3));
}

TEST(NetCalls, SilentConnectionsAreDroppedAfterTheirHelloWait) {
    Room room(1);
    RawPeer& raw = room.lan.raw();
    // After 2.5 s the silent peer is still inside its three seconds; one more second makes 3.5 and
    // it is cut off.
    room.lan.run_all(2.5);
    EXPECT_FALSE(raw.dropped);
    room.lan.run_all(1.0);
    EXPECT_TRUE(raw.dropped) << "three seconds to say hello";
}

TEST(NetCalls, OneAddressMayNotCrowdTheWaitingConnections) {
    Lan lan;
    Machine& host = lan.add();
    ASSERT_EQ(host.net.host_ws(47700, "0000"), NetOpen::OK);
    std::vector<RawPeer*> raws;
    for (int i = 0; i < 6; ++i) {
        raws.push_back(&lan.raw());
        // The raw peers will get the numbers 2 to 7. Their shared address is set before the LAN
        // runs, so it is known when the host first sees the connections.
        host.links.peer_addresses[2 + i] = "203.0.113.7";
    }
    lan.run_all(0.1);
    int dropped = 0;
    for (RawPeer* r : raws) dropped += r->dropped ? 1 : 0;
    // Four connections from one address may wait at the same time, so two of the six are dropped.
    EXPECT_EQ(dropped, 2);
    // Another machine still gets in and is seated.
    Machine& fair = lan.add();
    ASSERT_EQ(fair.net.join_ws("0000"), NetOpen::OK);
    lan.run_all(0.1);
    EXPECT_EQ(host.net.players().size(), 1u);
}

TEST(NetCalls, AnEventThatNoRoundTakesIsDropped) {
    Room room(1);
    // This is the state between rounds: calls may arrive while nobody takes them. They are lost,
    // and the client stays connected.
    room.clients[0]->net.set_round_receiver(nullptr);
    room.host->net.send_event(Value(event_args()));
    room.host->net.send_results(Value(1));
    room.lan.run(0.1);
    EXPECT_TRUE(room.clients[0]->net.active());
}

TEST(NetCalls, MalformedHostCallsAreDroppedOnTheClient) {
    Room room(1);
    Machine& c = *room.clients[0];
    // The host's own sends are well formed; a broken event is refused before the level sees it.
    room.host->net.send_event(Value(Value::Array{}));
    // An event must begin with its name; the first one is empty and this one begins with a number.
    // The client drops the event but keeps its host.
    room.host->net.send_event(Value(Value::Array{Value(3)}));
    room.lan.run(0.1);
    EXPECT_TRUE(c.receiver.events.empty());
    EXPECT_TRUE(c.net.active());
}

TEST(NetCalls, EachClientGetsTheSnapshotCodedForWhatItAcknowledged) {
    Room room(2);
    Net& host = room.host->net;
    // The acknowledgement has no call of its own and travels with the next input, so it must be
    // set before send_input.
    room.clients[0]->net.set_snap_ack(5);
    room.clients[0]->net.send_input(PeerInput{});
    room.clients[1]->net.send_input(PeerInput{});
    room.lan.run(0.1);
    EXPECT_EQ(host.round_calls_for_tests().snap_ack(2), 5);
    EXPECT_EQ(host.round_calls_for_tests().snap_ack(3), -1) << "an input without a snapshot decoded";
    std::vector<int64_t> asked;
    // The callback hands out a pointer, so the encoded value has to stay in place. Adding to a
    // std::map does not move its existing entries, which a growing vector would do.
    std::map<int64_t, Value> forms;  // held until the sends are done
    host.send_snaps([&](int64_t ack) {
        asked.push_back(ack);
        // A client without an acknowledged snapshot comes in as -1 and gets number 0, while the
        // other gets number 5, so the number received shows which form each client was sent.
        return &forms.emplace(ack, whole_snap(ack < 0 ? 0 : ack)).first->second;
    });
    room.lan.run(0.1);
    // The order in which the host goes through its clients is not part of the check.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<int64_t>{-1, 5}));
    ASSERT_TRUE(room.clients[0]->net.latest_snap());
    EXPECT_EQ(room.clients[0]->net.latest_snap()->seq, 5);
    ASSERT_TRUE(room.clients[1]->net.latest_snap());
    EXPECT_EQ(room.clients[1]->net.latest_snap()->seq, 0);
    host.send_round(Value(Value::Dict{{"mode", "show"}}));
    // A number from the old round would make the host code against a snapshot that means nothing
    // in the new one, so the next snapshot has to be whole again.
    EXPECT_EQ(host.round_calls_for_tests().snap_ack(2), -1) << "a new round's snapshots are numbered afresh";
}
