/*
 * Checks the conversion between ResultsRecord and the Value that is sent, in both directions. A
 * valid sample goes through to_value and from_value and must come back the same, with times
 * allowed up to and including MAX_TIME. Malformed variants are made by replacing or removing one
 * key of that sample's dictionary, and from_value must refuse each of them whole instead of
 * repairing it.
 */
#include "round/results/results_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The first entry is racer 3 and the second racer 0, so mixing up list position and roster index
// would show.
ResultsRecord sample() {
    ResultsRecord r;
    r.round_no = 7;
    r.racers = {{3, true, 61.25, false, 0.0, 1}, {0, false, 0.0, true, 12.5, 2}};
    r.rank = {3, 0};
    r.qualified = {3};
    return r;
}

// Changes one key of a valid record, so a refusal can only be due to that key.
Value with(const char* key, Value v) {
    Value d = sample().to_value();
    (*d.as_dict())[key] = std::move(v);
    return d;
}

}  // namespace

TEST(ResultsRecord, RoundTrips) {
    const auto back = ResultsRecord::from_value(sample().to_value());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->round_no, 7);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(back->racers.size(), 2u);
    EXPECT_EQ(back->racers[0].roster_idx, 3);
    EXPECT_TRUE(back->racers[0].finished);
    EXPECT_DOUBLE_EQ(back->racers[0].finish_time, 61.25);
    EXPECT_TRUE(back->racers[1].out);
    EXPECT_DOUBLE_EQ(back->racers[1].out_time, 12.5);
    EXPECT_EQ(back->racers[1].falls, 2);
    EXPECT_EQ(back->rank, (std::vector<int>{3, 0}));
    EXPECT_EQ(back->qualified, (std::vector<int>{3}));
}

TEST(ResultsRecord, TakesTimesUpToTheLimit) {
    // The limit itself is allowed. Both time fields are set, since each is checked on its own.
    for (double t : {0.0, 61.25, ResultsRecord::MAX_TIME}) {
        SCOPED_TRACE(t);
        ResultsRecord r = sample();
        r.racers[0].finish_time = t;
        r.racers[1].out_time = t;
        const auto back = ResultsRecord::from_value(r.to_value());
        ASSERT_TRUE(back.has_value());
        EXPECT_DOUBLE_EQ(back->racers[0].finish_time, t);
        EXPECT_DOUBLE_EQ(back->racers[1].out_time, t);
    }
}

TEST(ResultsRecord, RefusesMalformedRecords) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One element too long, but each element is a valid index 0, so the length is the only ground
    // for refusal.
    Value::Array too_many(ResultsRecord::MAX_RACERS + 1, Value(0));
    // An entry is a list in the order index, finished, finish time, out, out time, falls. "short
    // entry" stops after two of the six. The 1.0e300 time is finite, so it takes the comparison
    // with MAX_TIME, not just a test for infinity, to refuse it.
    const std::pair<const char*, Value> cases[] = {
        {"not a dictionary", Value(Value::Array{})},
        {"round as text", with("round_no", Value("7"))},
        {"racers not a list", with("racers", Value(3))},
        {"short entry", with("racers", Value(Value::Array{Value(Value::Array{Value(1), Value(true)})}))},
        {"nan time", with("racers", Value(Value::Array{Value(Value::Array{Value(1), Value(true), Value(nan), Value(false), Value(0.0), Value(0)})}))},
        {"huge finish time", with("racers", Value(Value::Array{Value(Value::Array{Value(1), Value(true), Value(1.0e300), Value(false), Value(0.0), Value(0)})}))},
        {"huge out time", with("racers", Value(Value::Array{Value(Value::Array{Value(1), Value(false), Value(0.0), Value(true), Value(ResultsRecord::MAX_TIME * 2.0), Value(0)})}))},
        {"negative time", with("racers", Value(Value::Array{Value(Value::Array{Value(1), Value(true), Value(-2.0), Value(false), Value(0.0), Value(0)})}))},
        {"negative index", with("rank", Value(Value::Array{Value(-1)}))},
        {"index as real", with("qualified", Value(Value::Array{Value(1.5)}))},
        {"oversize rank", with("rank", Value(too_many))},
        {"missing qualified", [] { Value d = sample().to_value(); d.as_dict()->erase("qualified"); return d; }()},
    };
    for (const auto& [what, v] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(ResultsRecord::from_value(v).has_value());
    }
}
