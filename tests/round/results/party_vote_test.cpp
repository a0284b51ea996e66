/*
 * Plays party votes on a harness round in simulated time and checks their timing, counting,
 * display and network records. VoteRig starts the round and gives PartyVote callbacks that supply
 * options, store the chosen level and count how often the show goes on. Tests seat the players
 * before starting the vote, since the seating decides who is a bot, then cast votes and step
 * frames. Host and client are two separate rigs: the test itself carries the host's latest record
 * from its session to the client.
 */
#include "round/results/party_vote.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "round/racer/racer.h"
#include "round/results/vote_record.h"
#include "round/round_harness.h"

using namespace round_test;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Drives a racer for a remote player.
class RemoteBrain final : public Brain {
public:
    // The peer number is all that matters here; update leaves the racer alone, and votes are cast
    // by the test.
    explicit RemoteBrain(int peer) : _peer(peer) {}
    void update(Racer& /*racer*/, double /*delta*/) override {}
    int remote_peer() const override { return _peer; }

private:
    int _peer;
};

// Does not override remote_peer, so putting it on a racer ends that racer's tie to a peer.
class IdleBrain final : public Brain {
public:
    void update(Racer& /*racer*/, double /*delta*/) override {}
};

// A round of eight racers on the test level with a party vote over three fixed options.
struct VoteRig {
    enum class Role { OFFLINE, HOST, CLIENT };
    // The role is set before the round starts. The seed is set after it, so random numbers drawn
    // during the start do not shift those drawn by the vote.
    explicit VoteRig(uint64_t seed = 7, Role role = Role::OFFLINE) {
        h.plan.autotest_on = false;
        if (role == Role::HOST) h.session.play_host();
        if (role == Role::CLIENT) h.session.play_client(2);
        h.start();
        h.tree.rng().set_seed(seed);
        PartyVote::Deps d;
        d.options = [](int n) {
            std::vector<VoteOption> o{{"race", 0}, {"bear", 4}, {"logs", 0}};
            // Asking for two options drops the last one; asking for more than three appends
            // default ones.
            o.resize(static_cast<size_t>(n));
            return o;
        };
        // The callbacks hold the rig's address, so a rig must stay where it was constructed.
        d.set_next = [this](std::string_view id, int w) { next = {std::string(id), w}; };
        d.proceed = [this] { ++proceeded; };
        vote = std::make_unique<PartyVote>(std::move(d));
    }
    Racer& racer(size_t i) { return *h.main->racers()[i]; }
    // Seat 0 the local player, the seats in `remote` remote players (peer = seat + 1).
    void seat(bool player, std::vector<size_t> remote = {}) {
        racer(0).is_player = player;
        for (size_t i : remote) {
            brains.push_back(std::make_unique<RemoteBrain>(static_cast<int>(i) + 1));
            // The racer gets a plain pointer, while the rig owns the brain. Each brain has its own
            // allocation, so its address holds when the vector grows.
            racer(i).brain = brains.back().get();
        }
    }
    void start() { vote->start(*h.main); }
    void frame() {
        // Time is counted only here; a test that calls vote->frame directly leaves elapsed as it
        // was.
        vote->frame(*h.main, FRAME);
        elapsed += FRAME;
    }
    // Frames until the winner is decided; false after `seconds`.
    bool run_to_winner(double seconds = 13.0) {
        // The limit is measured from the rig's first frame, not from this call. The default of 13
        // s leaves a second beyond the full 12 s vote.
        while (elapsed < seconds) {
            if (vote->state().winner >= 0) return true;
            frame();
        }
        return vote->state().winner >= 0;
    }
    int total() const {
        const auto& c = vote->state().counts;
        return std::accumulate(c.begin(), c.end(), 0);
    }

    RoundHarness h;
    std::unique_ptr<PartyVote> vote;
    std::vector<std::unique_ptr<Brain>> brains;
    // World -1 belongs to none of the three options, so an untouched value cannot pass for a
    // result.
    VoteOption next{"", -1};
    int proceeded = 0;
    double elapsed = 0.0;
};

}  // namespace

TEST(PartyVote, StartsWithThreeOptionsTheMiddleHighlightedAndABotVoterPerBot) {
    VoteRig r;
    r.seat(true);
    r.start();
    const PartyVote::State& s = r.vote->state();
    ASSERT_TRUE(r.vote->running());
    EXPECT_EQ(s.opts.size(), 3u);
    EXPECT_EQ(s.counts, (std::vector<int>{0, 0, 0}));
    EXPECT_DOUBLE_EQ(s.t, 12.0);
    EXPECT_EQ(s.sel, 1);
    EXPECT_EQ(s.mine, -1);
    EXPECT_EQ(s.winner, -1);
    // Eight racers less the local player leave seven bots.
    ASSERT_EQ(r.vote->bots().size(), 7u);
    for (const auto& [delay, voter] : r.vote->bots()) {
        EXPECT_GE(delay, 1.0);
        EXPECT_LE(delay, 7.0);
        // The first letter keeps bot voters apart from "me" and from remote peers, whose key is
        // their number as text, such as "3".
        EXPECT_EQ(voter[0], 'b');
    }
    EXPECT_EQ(r.vote->display().title, "VOTATI HARTA URMATOARE   12 s");
    EXPECT_EQ(r.vote->display().boxes[1].name, "Ursul somnoros");
    EXPECT_FALSE(r.vote->display().boxes[1].world.empty()) << "a world level names its world";
    EXPECT_TRUE(r.vote->display().boxes[0].world.empty());
    EXPECT_TRUE(r.vote->display().boxes[1].gold);
}

TEST(PartyVote, ThePlayersVoteEndsItAfterThreeSecondsOrWhenTheLastBotVotes) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        VoteRig r(seed);
        r.seat(true);
        r.start();
        double last_bot = 0.0;
        for (const auto& bot : r.vote->bots()) last_bot = std::max(last_bot, bot.first);
        while (r.elapsed < 2.0 - 1e-9) r.frame();
        // Cast at about 2 s. The 1e-9 in the loop above keeps rounding in the summed frame times
        // from adding an extra frame.
        r.vote->_cast("me", 2);
        ASSERT_TRUE(r.run_to_winner());
        // The vote cannot end before the player's own at 2 s, nor last beyond 3 s. A last bot at
        // 1.6 s gives 2.0, one at 2.5 s gives 2.5, and one at 6.4 s gives 3.0.
        const double expected = std::min(3.0, std::max(2.0, last_bot));
        EXPECT_NEAR(r.elapsed, expected, 2.5 * FRAME);
        EXPECT_EQ(r.total(), static_cast<int>(r.vote->state().votes.size()));
    }
}

TEST(PartyVote, WithoutThePlayersVoteItRunsTheFullTwelveSeconds) {
    VoteRig r;
    r.seat(true);
    r.start();
    ASSERT_TRUE(r.run_to_winner());
    EXPECT_NEAR(r.elapsed, 12.0, 2.0 * FRAME);
    EXPECT_EQ(r.total(), 7) << "seven bots of eight racers";
}

// A voter has one entry: the move from 0 to 2 takes the first vote back, and 3 and -1, both
// outside 0 to 2, leave the entry as it was.
TEST(PartyVote, AChangedMindMovesTheVoteAndBadOptionsAreIgnored) {
    VoteRig r;
    r.seat(true);
    r.start();
    r.vote->_cast("me", 0);
    r.vote->_cast("me", 2);
    r.vote->_cast("me", 3);
    r.vote->_cast("me", -1);
    EXPECT_EQ(r.vote->state().counts, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(r.vote->state().votes.at("me"), 2);
}

TEST(PartyVote, ATieIsDrawnAmongTheLeadersAndNoVotesAmongAll) {
    std::set<int> tie_winners, empty_winners;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        VoteRig r(seed);
        r.seat(true);
        r.start();
        // Options 0 and 1 get three votes each and option 2 gets two. The first entry is the
        // player's, the other seven go to the bots in order.
        const int plan[8] = {0, 0, 0, 1, 1, 1, 2, 2};
        r.vote->_cast("me", plan[0]);
        for (size_t i = 0; i < r.vote->bots().size(); ++i) r.vote->_cast(r.vote->bots()[i].second, plan[i + 1]);
        r.frame();
        ASSERT_GE(r.vote->state().winner, 0) << "everybody voted";
        tie_winners.insert(r.vote->state().winner);

    }
    // Over 24 seeds both leaders must come up, and option 2 never.
    EXPECT_EQ(tie_winners, (std::set<int>{0, 1}));

    // Stops as soon as each option has won once; 30 seeds are the upper limit.
    for (uint64_t seed = 1; seed <= 30 && empty_winners.size() < 3; ++seed) {
        VoteRig r(seed);
        r.seat(false);
        r.h.main->clear_racers();  // a vote among nobody: every option ties
        r.start();
        ASSERT_TRUE(r.run_to_winner());
        EXPECT_EQ(r.total(), 0);
        empty_winners.insert(r.vote->state().winner);
    }
    EXPECT_EQ(empty_winners, (std::set<int>{0, 1, 2}));
}

TEST(PartyVote, TheWinnerAloneShowsThenTheShowGoesOnTwoSecondsLater) {
    VoteRig r;
    r.seat(true);
    r.start();
    r.vote->_cast("me", 1);
    ASSERT_TRUE(r.run_to_winner());
    // The bots vote too, so the winner is read from the state rather than assumed to be the
    // player's choice.
    const int w = r.vote->state().winner;
    EXPECT_EQ(r.next.level, r.vote->state().opts[static_cast<size_t>(w)].level);
    EXPECT_EQ(r.next.world, r.vote->state().opts[static_cast<size_t>(w)].world);
    const PartyVote::Display& d = r.vote->display();
    EXPECT_EQ(d.title, "Se joaca:");
    for (size_t i = 0; i < d.boxes.size(); ++i) {
        EXPECT_EQ(d.boxes[i].visible, static_cast<int>(i) == w);
    }
    EXPECT_EQ(d.boxes[static_cast<size_t>(w)].fill, PartyVote::Box::Fill::WINNER);
    // The pause is measured from here; the loop's 3 s limit ends the test even if the vote keeps
    // running.
    const double decided = r.elapsed;
    while (r.vote->running() && r.elapsed < decided + 3.0) r.frame();
    EXPECT_FALSE(r.vote->running());
    EXPECT_NEAR(r.elapsed - decided, 2.0, 2.0 * FRAME);
    EXPECT_EQ(r.proceeded, 1);
}

TEST(PartyVote, CountLinesSayOneVoteManyVotesAndMarkTheOwn) {
    VoteRig r;
    r.seat(true);
    r.start();
    // Votes are cast by voter name here, while the own-vote mark and fill are checked through
    // `mine`, which is set by hand below.
    r.vote->_cast("me", 0);
    r.vote->_cast("b1", 1);
    r.vote->_cast("b2", 1);
    // The own vote as the keys make it.
    const_cast<PartyVote::State&>(r.vote->state()).mine = 0;
    r.frame();
    const auto& boxes = r.vote->display().boxes;
    // One vote takes the singular "vot"; 0 and 2 take the plural "voturi".
    EXPECT_EQ(boxes[0].count, "1 vot  (al tau)");
    EXPECT_EQ(boxes[1].count, "2 voturi");
    EXPECT_EQ(boxes[2].count, "0 voturi");
    EXPECT_TRUE(boxes[0].thick);
    EXPECT_EQ(boxes[0].fill, PartyVote::Box::Fill::OWN);
}

TEST(PartyVote, EndsEarlyOnceEveryHumanStillConnectedVoted) {
    // A peer that voted and left does not stand in for the local player.
    {
        VoteRig r;
        r.seat(true, {3});
        r.start();
        // Seat 3 belongs to peer 4.
        r.vote->vote_from(*r.h.main, 4, 0);
        IdleBrain bot;
        r.racer(3).brain = &bot;  // the peer left: its racer plays on as a bot
        while (r.elapsed < 5.0) r.frame();
        // At 5 s a finished human vote would have ended it under the 3 s rule; only the 12 s limit
        // is left to do so.
        EXPECT_EQ(r.vote->state().winner, -1) << "the local player has not voted";
    }
    // A peer that leaves without voting no longer holds the vote open.
    {
        VoteRig r;
        r.seat(true, {3});
        r.start();
        r.vote->_cast("me", 1);
        while (r.elapsed < 4.0) r.frame();
        // 4 s is past the 3 s mark, so the only thing holding the vote open is the silent peer.
        EXPECT_EQ(r.vote->state().winner, -1) << "the peer still plays and has not voted";
        IdleBrain bot;
        r.racer(3).brain = &bot;
        r.frame();
        r.frame();
        // Two frames are enough, as the 3 s mark has already passed by the time the peer leaves.
        EXPECT_GE(r.vote->state().winner, 0);
    }
}

TEST(PartyVote, OnlySeatedPeersVote) {
    VoteRig r;
    // The only remote player sits on seat 2 and is therefore peer 3; the other racers have no
    // peer.
    r.seat(false, {2});
    r.start();
    r.vote->vote_from(*r.h.main, 9, 0);  // no racer of peer 9
    r.vote->vote_from(*r.h.main, 0, 0);
    r.vote->vote_from(*r.h.main, 3, 7);  // no such option
    EXPECT_EQ(r.total(), 0);
    r.vote->vote_from(*r.h.main, 3, 2);
    EXPECT_EQ(r.vote->state().votes.at("3"), 2);
}

TEST(PartyVote, TheHostSendsItsStateFourTimesASecondFromTheFirstStep) {
    VoteRig r(7, VoteRig::Role::HOST);
    r.seat(true);
    r.start();
    r.frame();
    ASSERT_EQ(r.h.session.votes.size(), 1u);
    while (r.elapsed < 1.0 + 1e-9) r.frame();
    // One record on the first step and one for each quarter second up to 1.0 s make five.
    EXPECT_EQ(r.h.session.votes.size(), 5u);
    const auto rec = VoteRecord::from_value(r.h.session.votes.back());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->opts.size(), 3u);
    // 12 s less 1 s leaves 11; the margin covers a last record that may be a quarter second old.
    EXPECT_NEAR(rec->t, 11.0, 0.3);
}

TEST(PartyVote, AClientMirrorsTheHostAndSendsItsOwnVote) {
    VoteRig host(7, VoteRig::Role::HOST);
    host.seat(true, {1});
    host.start();
    host.vote->_cast("me", 2);
    host.frame();
    ASSERT_FALSE(host.h.session.votes.empty());

    VoteRig client(9, VoteRig::Role::CLIENT);
    ASSERT_TRUE(client.h.main->net_client());
    client.vote->start(*client.h.main);
    EXPECT_FALSE(client.vote->running()) << "a client's vote comes from the host";
    client.vote->net_vote(*client.h.main, host.h.session.votes.back());
    ASSERT_TRUE(client.vote->running());
    // A reference to the live state, so the checks below see later changes without fetching it
    // again.
    const PartyVote::State& c = client.vote->state();
    ASSERT_EQ(c.opts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(c.opts[i].level, host.vote->state().opts[i].level);
    EXPECT_EQ(c.counts, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(c.sel, 1);
    // The host's own vote arrives as a count only; it must not appear as the client's choice.
    EXPECT_EQ(c.mine, -1);

    // A tap on the first box votes for it at once; the counts wait for the host.
    const CanvasRect box = PartyVote::box_area(0);
    client.vote->tapped(box.pos + box.size * 0.5f);
    client.frame();
    EXPECT_EQ(client.h.session.cast, (std::vector<int>{0}));
    EXPECT_EQ(c.mine, 0);
    EXPECT_EQ(client.vote->display().boxes[0].count, "0 voturi  (al tau)");
    const double t = c.t;
    for (int i = 0; i < 30; ++i) client.frame();
    // Thirty frames are half a second, yet the remaining time must not move without a new record.
    EXPECT_DOUBLE_EQ(c.t, t) << "the client's clock follows the host";

    // Peer 2 is the client, on the host's seat 1. With the host's own vote moved to 0, both humans
    // have voted.
    host.vote->vote_from(*host.h.main, 2, 0);
    host.vote->_cast("me", 0);
    ASSERT_TRUE(host.run_to_winner());
    host.frame();
    // The last record after one more host frame must already carry the winner.
    client.vote->net_vote(*client.h.main, host.h.session.votes.back());
    EXPECT_EQ(c.winner, host.vote->state().winner);
    EXPECT_EQ(client.vote->display().title, "Se joaca:");
    EXPECT_EQ(client.proceeded, 0) << "the host starts the next round";
}

TEST(PartyVote, TapsOutsideTheBoxesAndStormsLeaveItValid) {
    VoteRig r;
    r.seat(true);
    r.start();
    // Includes negative, huge and NaN coordinates; none of them may select a box.
    const glm::vec2 outside[] = {{-5.0f, -5.0f}, {639.0f, 479.0f}, {NAN, 100.0f}, {1e30f, -1e30f}, {225.0f, 150.0f}};
    for (glm::vec2 p : outside) r.vote->tapped(p);
    r.frame();
    EXPECT_EQ(r.vote->state().mine, -1);
    // All 1000 taps arrive before a single frame is run, each 1 px inside a box's corner.
    for (int i = 0; i < 1000; ++i) {
        const CanvasRect box = PartyVote::box_area(i % 3);
        r.vote->tapped(box.pos + glm::vec2(1.0f));
    }
    r.frame();
    EXPECT_EQ(r.vote->state().mine, 0) << "the last tap, on box 999 % 3";
    EXPECT_EQ(r.total(), static_cast<int>(r.vote->state().votes.size()));
    // Neither a NaN nor a negative frame time may use up the remaining time.
    r.vote->frame(*r.h.main, NAN);
    r.vote->frame(*r.h.main, -4.0);
    EXPECT_GT(r.vote->state().t, 0.0);
    ASSERT_TRUE(r.run_to_winner());
    // A tap after the decision must still leave the counts matching the number of voters.
    r.vote->tapped(PartyVote::box_area(0).pos + glm::vec2(2.0f));
    r.frame();
    EXPECT_EQ(r.total(), static_cast<int>(r.vote->state().votes.size()));
}
