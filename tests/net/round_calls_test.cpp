// A client's round calls from the host: snapshots are checked whole where they arrive, in their wire form.
#include "net/round_calls.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "net/net_messages.h"
#include "round/network/snap_coder.h"
#include "round/network/snapshot.h"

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
    EXPECT_EQ(*calls.latest_snap(), snapshot(2, 0.25f));
    // Number 6 was not taken: a good snapshot under it still counts.
    EXPECT_TRUE(calls.snap(snap_call(6, snapshot(2, 0.75f))));
    EXPECT_EQ(*calls.take_snap(), snapshot(2, 0.75f));
}

INSTANTIATE_TEST_SUITE_P(
    Refused, SnapArrival,
    ::testing::Values(BadContent{"not_a_snapshot", Value(Value::Array{Value(1), Value(0.5)})},
                      BadContent{"nan_in_the_level_nodes", snapshot(2, std::numeric_limits<float>::quiet_NaN())},
                      BadContent{"a_text", Value("snap")}, BadContent{"nothing", Value()}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.what); });

TEST(SnapArrival, AnOlderOrRepeatedNumberIsIgnoredWhateverItCarries) {
    RoundCalls calls;
    ASSERT_TRUE(calls.snap(snap_call(5, snapshot(2, 0.25f))));
    EXPECT_TRUE(calls.snap(snap_call(5, snapshot(2, 0.5f))));
    EXPECT_TRUE(calls.snap(snap_call(4, snapshot(2, 0.5f))));
    EXPECT_EQ(*calls.take_snap(), snapshot(2, 0.25f));
    EXPECT_FALSE(calls.take_snap());
}

}  // namespace
