/*
 * Checks that a vote record survives the way to a Value dictionary and back, and that from_value()
 * returns nothing for malformed data. good() builds one valid record and with() swaps a single
 * entry in it, so a refused dictionary differs from an accepted one in one key. A negative time
 * left is the exception: it is raised to zero instead of being refused.
 */
#include "round/results/vote_record.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Three options with one count each, 8.5 left on the clock, and -1, the lowest winner index
// accepted.
Value good() {
    return VoteRecord{{{"race", 0}, {"bear", 4}, {"logs", 0}}, {1, 0, 2}, 8.5, -1}.to_value();
}

Value with(std::string_view key, Value v) {
    Value out = good();
    (*out.as_dict())[std::string(key)] = std::move(v);
    return out;
}

}  // namespace

TEST(VoteRecord, RoundTrips) {
    const auto r = VoteRecord::from_value(good());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->opts[1].level, "bear");
    EXPECT_EQ(r->opts[1].world, 4);
    EXPECT_EQ(r->counts, (std::vector<int>{1, 0, 2}));
    EXPECT_DOUBLE_EQ(r->t, 8.5);
    EXPECT_EQ(r->winner, -1);
}

TEST(VoteRecord, RefusesMalformedRecords) {
    const std::string long_id(40, 'a');
    struct Case {
        const char* name;
        Value v;
    };
    // The cases with one bad option still hold three options, matching the three counts, so the
    // length check cannot be what refuses them. With three options the valid winners are -1 to 2.
    // An empty Value stands in for a missing time.
    const Case cases[] = {
        {"not a dictionary", Value(3)},
        {"no options", with("opts", Value(Value::Array{}))},
        {"options of the wrong type", with("opts", Value("race"))},
        {"an option without a world", with("opts", Value(Value::Array{Value(Value::Array{Value("race")}), Value(Value::Array{Value("a"), Value(0)}), Value(Value::Array{Value("b"), Value(0)})}))},
        {"a world out of range", with("opts", Value(Value::Array{Value(Value::Array{Value("race"), Value(10)}), Value(Value::Array{Value("a"), Value(0)}), Value(Value::Array{Value("b"), Value(0)})}))},
        {"an id too long", with("opts", Value(Value::Array{Value(Value::Array{Value(long_id), Value(0)}), Value(Value::Array{Value("a"), Value(0)}), Value(Value::Array{Value("b"), Value(0)})}))},
        {"counts of another length", with("counts", Value(Value::Array{Value(1), Value(2)}))},
        {"a negative count", with("counts", Value(Value::Array{Value(1), Value(-2), Value(0)}))},
        {"a huge count", with("counts", Value(Value::Array{Value(1), Value(1000000), Value(0)}))},
        {"a count that is no number", with("counts", Value(Value::Array{Value(1), Value("x"), Value(0)}))},
        {"time not finite", with("t", Value(std::nan("")))},
        {"time missing", with("t", Value())},
        {"winner past the options", with("winner", Value(3))},
        {"winner below -1", with("winner", Value(-2))},
        {"winner a fraction", with("winner", Value(0.5))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(VoteRecord::from_value(c.v));
    }
}

TEST(VoteRecord, ClampsTheTimeLeft) {
    const auto r = VoteRecord::from_value(with("t", Value(-3.0)));
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->t, 0.0);
}
