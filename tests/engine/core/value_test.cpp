/*
 * Checks that a Value converts only when nothing is lost, and that looking up what is not there
 * gives nil instead of failing.
 */
#include "engine/core/value.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(Value, ReadersRefuseWrongTypesAndNonFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(Value("3").as_int());
    EXPECT_FALSE(Value(nan).as_real());
    EXPECT_FALSE(Value(std::numeric_limits<double>::infinity()).as_int());
    EXPECT_FALSE(Value(2.5).as_int());
    // A real with no fraction reads as an int; 2.5 does not, nor does 1e300, whole but too large.
    EXPECT_EQ(Value(4.0).as_int(), 4);
    EXPECT_EQ(Value(7).as_real(), 7.0);
    EXPECT_FALSE(Value(1).as_bool());
    EXPECT_FALSE(Value(glm::vec2(NAN, 0)).as_vec2());
    EXPECT_FALSE(Value(1e300).as_int()) << "out of range for an int";
}

TEST(Value, MissingMembersReadAsNil) {
    Value v(Value::Dict{{"a", Value(Value::Array{1, "x"})}});
    EXPECT_EQ(v["a"].at(1), Value("x"));
    EXPECT_TRUE(v["b"].is_nil());
    EXPECT_TRUE(v["a"].at(9).is_nil());
    // Lookups can be chained: a number has no members, and the nil this gives has no elements.
    EXPECT_TRUE(Value(3)["a"].at(0).is_nil());
    EXPECT_EQ(v["a"].size(), 2u);
}
