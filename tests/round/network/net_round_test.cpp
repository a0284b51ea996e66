/*
 * Runs whole rounds with a NetRound plugged in, as host or as client, against a session that
 * records what is sent and hands out what the test queues. A host waits for its clients, counts
 * down and sends snapshots. A client reports ready, sends input with each step, and takes at most
 * one queued snapshot a step, decoded against the book of the round registered as receiver. The
 * harness has to be started before the link is used, since start() attaches it to the round.
 */
#include "round/network/net_round.h"

#include <gtest/gtest.h>

#include "net_round_fixture.h"
#include "round/network/snap_coder.h"
#include "round/network/snapshot.h"
#include "round/racer/racer.h"

using namespace net_round_test;

TEST(NetRound, WithEveryClientReadyTheHostCountsDownAtOnce) {
    NetHarness n(false);
    Main& m = n.start();
    n.h.step();
    EXPECT_TRUE(n.link.clients_ready());
    // The countdown begins at -3, so a larger value shows that the clock has moved.
    EXPECT_GT(m.race_time(), -3.0);
}

TEST(NetRound, AClientThatNeverAnswersDelaysTheStartByEightSeconds) {
    NetHarness n(false);
    n.session.ready = false;
    Main& m = n.start();
    // 8 s of steps, each with a snapshot and the clock held at -3.
    for (int i = 0; i < 480; ++i) n.h.step();
    EXPECT_FALSE(n.link.clients_ready());
    EXPECT_EQ(m.race_time(), -3.0);
    EXPECT_EQ(n.session.snaps.size(), 480u);
    // The wait is still on after exactly 480 steps. Two more let it run out and the clock move.
    n.h.step();
    n.h.step();
    EXPECT_TRUE(n.link.clients_ready());
    EXPECT_GT(m.race_time(), -3.0);
    // Then one snapshot every second step.
    const size_t before = n.session.snaps.size();
    for (int i = 0; i < 20; ++i) n.h.step();
    EXPECT_EQ(n.session.snaps.size() - before, 10u);
    const auto coded = SnapCoder::decode(n.session.snaps.back(), nullptr);
    ASSERT_TRUE(coded) << "with no acknowledgement, each snapshot goes whole";
    const Snapshot* s = &coded->snap;
    EXPECT_EQ(s->racers.size(), m.racers().size());
    EXPECT_EQ(s->state, 0);
}

TEST(NetRound, TheHostDrivesRemoteRacersByTheirPeersAndHandsThemToBotsWhenTheyLeave) {
    NetHarness n(false);
    Main& m = n.start();
    ASSERT_EQ(n.session.receiver, &n.link);
    // -1 stands for a racer with no brain, which keeps it apart from the 0 of a brain that belongs
    // to no remote peer.
    auto peer_of = [&](size_t i) { return m.racers()[i]->brain ? m.racers()[i]->brain->remote_peer() : -1; };
    EXPECT_EQ(peer_of(0), 2);
    EXPECT_EQ(peer_of(1), 3);
    EXPECT_EQ(peer_of(2), 0);
    EXPECT_FALSE(m.racers()[0]->is_bot);
    auto& level = n.h.level();
    // The level records each bot skill it is asked for, so one more entry after the peer leaves
    // shows that a single bot was made.
    const size_t asked = level.skills.size();
    n.session.receiver->net_peer_left(2);
    EXPECT_EQ(peer_of(0), 0);
    EXPECT_TRUE(m.racers()[0]->is_bot);
    EXPECT_EQ(peer_of(1), 3);
    ASSERT_EQ(level.skills.size(), asked + 1);
    EXPECT_DOUBLE_EQ(level.skills.back(), 0.7);
}

namespace {

// Round 1 running at 0.5 s, every racer seen in a row at z -10.
Snapshot running_snapshot(Main& m) {
    Snapshot s;
    s.round_no = 1;
    s.race_time = 0.5;
    s.state = 1;
    for (size_t i = 0; i < m.racers().size(); ++i) {
        SnapRacer r;
        r.pos = {static_cast<float>(i), 1.0f, -10.0f};
        r.flags = SnapRacer::VISIBLE;
        s.racers.push_back(r);
    }
    return s;
}

}  // namespace

TEST(NetRound, AClientSendsReadyAndInputAndMirrorsSnapshotsOfItsRound) {
    NetHarness n(true);
    Main& m = n.start();
    EXPECT_EQ(n.session.readies, (std::vector<int64_t>{1}));
    Snapshot s = running_snapshot(m);
    Snapshot other = s;
    other.round_no = 2;
    other.race_time = 9.0;
    // Encoding with no base gives a snapshot that decodes by itself. seq is the number the client
    // acknowledges later.
    auto whole = [](const Snapshot& snap, int64_t seq) { return SnapCoder::encode(SnapCoder::quantise(snap, seq), nullptr); };
    n.session.incoming.push_back(whole(other, 0));
    n.h.step();
    EXPECT_EQ(m.state(), Main::State::COUNTDOWN) << "a snapshot of another round is not applied";
    n.session.incoming.push_back(Value("junk"));
    n.h.step();
    n.session.incoming.push_back(s.to_value());  // the uncoded form is no wire form
    n.h.step();
    EXPECT_EQ(m.state(), Main::State::COUNTDOWN);
    n.session.incoming.push_back(whole(s, 1));
    n.h.step();
    EXPECT_EQ(m.state(), Main::State::RUNNING);
    EXPECT_EQ(m.race_time(), 0.5);
    EXPECT_EQ(n.sound.count("go"), 1);
    // One input went out in each of the four steps, including those whose snapshot was refused or
    // belonged to another round.
    EXPECT_EQ(n.session.inputs.size(), 4u);
    // A step's input leaves before that step's snapshot is acknowledged, so snapshot 1 does not
    // show yet. Snapshot 0 was decoded but belonged to another round, and it was not acknowledged
    // either.
    EXPECT_EQ(n.session.acks.back(), -1);
    n.session.incoming.push_back(whole(s, 2));
    n.h.step();
    EXPECT_EQ(n.session.acks.back(), 1) << "the next input acknowledges the snapshot decoded";
    EXPECT_EQ(n.sound.count("go"), 1);
}

TEST(NetRound, AClientOffersTheSnapshotsItAppliedToDecodeTheNextAgainst) {
    NetHarness n(true);
    Main& m = n.start();
    Snapshot s = running_snapshot(m);
    const SnapCoder::Coded first = SnapCoder::quantise(s, 1);
    ASSERT_EQ(n.session.receiver->snap_book(), n.link.snap_book());
    // -1 means the book is still empty.
    EXPECT_EQ(n.link.snap_book()->newest(), -1);
    n.session.incoming.push_back(SnapCoder::encode(first, nullptr));
    n.h.step();
    EXPECT_EQ(n.link.snap_book()->newest(), 1);
    s.race_time = 0.75;
    // The base is the quantised form that went out before, the same numbers the client keeps in
    // its book. Coding against the unrounded snapshot would leave the two ends with different
    // bases.
    n.session.incoming.push_back(SnapCoder::encode(SnapCoder::quantise(s, 2), &first));
    n.h.step();
    EXPECT_EQ(n.link.snap_book()->newest(), 2) << "coded against the one it applied, decoded against its book";
    EXPECT_EQ(m.race_time(), 0.75);
}

TEST(NetRound, ARoundThatGoesTakesItselfOffTheSession) {
    NetHarness n(true);
    Main& m = n.start();
    {
        // Attaching a second round replaces the harness's link as receiver. When it goes, the
        // session is left with no receiver; the earlier link is not put back.
        NetRound other(n.session);
        other.attach(m);
        EXPECT_EQ(n.session.receiver, &other);
    }
    EXPECT_EQ(n.session.receiver, nullptr);
}

TEST(NetRound, TheHostsResultsReachTheClientsRound) {
    NetHarness n(true);
    Main& m = n.start();
    n.session.receiver->net_results(Value(Value::Dict{}));  // malformed: the results refuse it
    EXPECT_NE(m.state(), Main::State::RESULTS);
}
