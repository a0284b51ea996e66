/*
 * Runs single values through the field rules and checks which are taken, altered, replaced by the
 * default or refused. The helper run gives each rule a member that already holds a start value, so
 * a kept default shows up as that value and a refusal as nullopt.
 */
#include "engine/core/field_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using rules::Bad;

namespace {

// What a rule made of a value: refused, or the member after it (starting from `start`).
template <class Rule, class T>
std::optional<T> run(const Rule& rule, const Value& v, T start) {
    // A rule that accepts without writing leaves start in place, which is how a kept default is
    // told from a decoded value.
    T out = start;
    if (!rule.decode(v, out)) return std::nullopt;
    return out;
}

}  // namespace

TEST(FieldRules, IntsTakeWholeNumbersInsideTheirMember) {
    // WRAP carries a value past one end round to the other: with 12 values from 0 to 11, -1
    // becomes 11.
    const rules::Int wrap{.min = 0, .max = 11, .outside = OutOfRange::WRAP, .missing = Bad::DEFAULT};
    // With no bounds given, the member's own type is the limit, and a missing value is refused.
    const rules::Int any{};
    struct Case {
        const char* what;
        const rules::Int& rule;
        Value v;
        std::optional<int> want;
    };
    const Case cases[] = {
        {"in range", wrap, Value(5), 5},
        {"wrapped", wrap, Value(-1), 11},
        {"whole real", wrap, Value(4.0), 4},
        {"missing kept", wrap, Value(), 7},
        {"text refused", wrap, Value("3"), std::nullopt},
        {"half refused", wrap, Value(2.5), std::nullopt},
        {"too big for an int", any, Value(int64_t{1} << 40), std::nullopt},
        {"missing refused", any, Value(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.rule, c.v, 7), c.want);
    }
    // The same rule and value as the refused case above; only the type of the start value differs.
    EXPECT_EQ(run(any, Value(int64_t{1} << 40), int64_t{0}), int64_t{1} << 40) << "fits an int64 member";
}

TEST(FieldRules, RealsFlagsAndSticks) {
    const rules::Real skill{.min = 0.0, .max = 1.0, .outside = OutOfRange::CLAMP, .missing = Bad::DEFAULT};
    EXPECT_EQ(run(skill, Value(7.0), 0.5), 1.0);
    EXPECT_EQ(run(skill, Value(), 0.5), 0.5);
    EXPECT_EQ(run(skill, Value(1), 0.5), 1.0) << "ints read as reals";
    // CLAMP does not rescue NaN or infinity: both are refused, where 7.0 was brought down to 1.0.
    EXPECT_EQ(run(skill, Value(std::nan("")), 0.5), std::nullopt);
    EXPECT_EQ(run(skill, Value(std::numeric_limits<double>::infinity()), 0.5), std::nullopt);

    const rules::Flag flag{.missing = Bad::DEFAULT};
    EXPECT_EQ(run(flag, Value(true), false), true);
    EXPECT_EQ(run(flag, Value(), true), true);
    // A number is not taken as a flag, though a whole number is taken as a real.
    EXPECT_EQ(run(flag, Value(1), false), std::nullopt);

    // clean runs on the decoded vector before it is stored, so (2, 4) is kept as (1, 2).
    const rules::Vec2 stick{.clean = [](glm::vec2 v) { return v * 0.5f; }};
    EXPECT_EQ(run(stick, Value(glm::vec2(2.0f, 4.0f)), glm::vec2(0.0f)), glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(run(stick, Value(glm::vec2(std::nanf(""), 0.0f)), glm::vec2(0.0f)), std::nullopt);
    EXPECT_EQ(run(stick, Value(glm::vec3(1.0f)), glm::vec2(0.0f)), std::nullopt);
}

TEST(FieldRules, TextsAreBoundedCheckedAndCleaned) {
    // Two ways to fail: "no" fits the four bytes but accept turns it down, and "abcde" is too
    // long. A missing text keeps the default instead.
    const rules::Text mode{.max_bytes = 4, .missing = Bad::DEFAULT, .accept = [](std::string_view s) { return s != "no"; }};
    // With wrong set to DEFAULT, a text too long or a value of another type keeps the start value
    // where mode would refuse it.
    const rules::Text name{.max_bytes = 4, .missing = Bad::DEFAULT, .wrong = Bad::DEFAULT,
                           .clean = [](std::string_view s) { return std::string(s) + "!"; }};
    const std::string start = "x";
    EXPECT_EQ(run(mode, Value("cup"), start), "cup");
    EXPECT_EQ(run(mode, Value(), start), "x");
    EXPECT_EQ(run(mode, Value("no"), start), std::nullopt);
    EXPECT_EQ(run(mode, Value("abcde"), start), std::nullopt) << "over the byte limit";
    EXPECT_EQ(run(name, Value("ab"), start), "ab!");
    EXPECT_EQ(run(name, Value("abcde"), start), "x") << "too long keeps the default, uncleaned";
    EXPECT_EQ(run(name, Value(3), start), "x");
}

TEST(FieldRules, ListsRefuseBadLengthsAndBadElements) {
    // The length bounds and the element rule both have to hold.
    const rules::List<rules::Int> list{.element = {.min = 0, .max = 7}, .min_size = 1, .max_size = 3};
    const std::vector<int> start = {9};
    EXPECT_EQ(run(list, Value(Value::Array{1, 2}), start), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.encode(std::vector<int>{1, 2}), Value(Value::Array{1, 2}));
    EXPECT_EQ(run(list, Value(Value::Array{}), start), std::nullopt);
    EXPECT_EQ(run(list, Value(Value::Array{1, 2, 3, 4}), start), std::nullopt);
    // One element out of range refuses the whole list; it is neither dropped nor clamped.
    EXPECT_EQ(run(list, Value(Value::Array{1, 8}), start), std::nullopt);
    // A gap inside the array is judged by the element rule, which here refuses missing values.
    EXPECT_EQ(run(list, Value(Value::Array{1, Value()}), start), std::nullopt);
    EXPECT_EQ(run(list, Value(), start), std::nullopt);
    EXPECT_EQ(run(list, Value(Value::Dict{}), start), std::nullopt);
}
