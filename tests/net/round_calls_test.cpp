// A client's round calls from the host: snapshots are decoded whole where they arrive, from their wire form.
#include "net/round_calls.h"

#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "net/net_messages.h"
#include "round/network/snap_coder.h"
#include "round/network/snapshot.h"
#include "round/services/session.h"

namespace {

Value snapshot(int64_t round_no, float net_value) {
    Snapshot s;
    s.round_no = round_no;
    s.race_time = 3.0;
    s.state = 1;
    SnapRacer r;
    r.pos = {1.0f, 0.5f, -4.0f};
    s.racers.push_back(r);
    s.net_state = {net_value};
    return SnapCoder::encode(SnapCoder::quantise(s, 0), nullptr);
}

Value::Array snap_call(int64_t seq, Value data) { return SnapCall{seq, std::move(data)}.to_args(); }

// A decoded snapshot in its whole wire form again, to compare with what was sent.
Value whole(const std::optional<SnapCoder::Coded>& coded) {
    return coded ? SnapCoder::encode(*coded, nullptr) : Value();
}

// A round on screen that holds the snapshots in `book` and counts how often they are asked for.
class BookRound final : public RoundReceiver {
public:
    void net_peer_left(int) override {}
    void net_results(const Value&) override {}
    void net_vote(const Value&) override {}
    void net_event(const Value&) override {}
    void vote_from(int, int) override {}
    const SnapBook* snap_book() const override {
        ++asks;
        return &book;
    }
    SnapBook book;
    mutable int asks = 0;
};

struct BadContent {
    const char* what;
    Value data;
};

class SnapArrival : public ::testing::TestWithParam<BadContent> {};

TEST_P(SnapArrival, AGoodEnvelopeWithBadContentLeavesTheWaitingSnapshotAndTheNumbering) {
    RoundCalls calls;
    ASSERT_TRUE(calls.snap(snap_call(5, snapshot(2, 0.25f))));
    // Numbered after the waiting one, so only its content can refuse it.
    EXPECT_FALSE(calls.snap(snap_call(6, GetParam().data)));
    ASSERT_TRUE(calls.latest_snap());
    EXPECT_EQ(whole(calls.latest_snap()), snapshot(2, 0.25f));
    // Number 6 was not taken: a good snapshot under it still counts.
    EXPECT_TRUE(calls.snap(snap_call(6, snapshot(2, 0.75f))));
    EXPECT_EQ(whole(calls.take_snap()), snapshot(2, 0.75f));
}

INSTANTIATE_TEST_SUITE_P(
    Refused, SnapArrival,
    ::testing::Values(BadContent{"not_a_snapshot", Value(Value::Array{Value(1), Value(0.5)})},
                      BadContent{"nan_in_the_level_nodes", snapshot(2, std::numeric_limits<float>::quiet_NaN())},
                      BadContent{"a_text", Value("snap")}, BadContent{"nothing", Value()},
                      BadContent{"the_uncoded_form", [] {
                                     Snapshot s;
                                     s.round_no = 2;
                                     return s.to_value();
                                 }()}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.what); });

TEST(SnapArrival, AnOlderOrRepeatedNumberIsIgnoredWhateverItCarries) {
    RoundCalls calls;
    ASSERT_TRUE(calls.snap(snap_call(5, snapshot(2, 0.25f))));
    EXPECT_TRUE(calls.snap(snap_call(5, snapshot(2, 0.5f))));
    EXPECT_TRUE(calls.snap(snap_call(4, snapshot(2, 0.5f))));
    EXPECT_EQ(whole(calls.take_snap()), snapshot(2, 0.25f));
    EXPECT_FALSE(calls.take_snap());
}

TEST(SnapArrival, EachSnapshotIsDecodedOnceAgainstTheSnapshotsTheRoundHolds) {
    Snapshot s;
    s.round_no = 2;
    s.race_time = 1.0;
    SnapRacer r;
    r.pos = {1.0f, 0.5f, -4.0f};
    s.racers.push_back(r);
    const SnapCoder::Coded base = SnapCoder::quantise(s, 3);
    s.racers[0].pos.z = -6.0f;
    const SnapCoder::Coded next = SnapCoder::quantise(s, 4);
    const Value coded = SnapCoder::encode(next, &base);

    RoundCalls alone;
    EXPECT_FALSE(alone.snap(snap_call(1, coded))) << "with no round, only a whole snapshot decodes";
    EXPECT_TRUE(alone.snap(snap_call(2, SnapCoder::encode(base, nullptr))));

    RoundCalls calls;
    BookRound round;
    calls.set_receiver(&round);
    EXPECT_FALSE(calls.snap(snap_call(1, coded))) << "the base is not held yet";
    EXPECT_EQ(round.asks, 1);
    round.book.put(base);
    ASSERT_TRUE(calls.snap(snap_call(2, coded)));
    EXPECT_EQ(round.asks, 2);
    const auto taken = calls.take_snap();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->seq, 4);
    EXPECT_EQ(taken->racers, next.racers);
    EXPECT_EQ(round.asks, 2) << "what the round takes was decoded on arrival";
}

}  // namespace
