#include "engine/core/record_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using rules::Bad;

// A pair sent as an array, inside a record sent as a dictionary.
struct Pair {
    int a = 0;
    double b = 0.0;
    Value to_value() const;
    static std::optional<Pair> from_value(const Value& v);
};

struct Sample {
    std::string name = "none";
    int count = 3;
    bool on = false;
    std::vector<Pair> pairs;
    std::optional<int64_t> extra;
};

constexpr auto PAIR = array_record(field("a", &Pair::a, rules::Int{.min = 0, .max = 9}),
                                   field("b", &Pair::b, rules::Real{.min = 0.0, .max = 1.0}));

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

constexpr auto SAMPLE = dict_record(
    field("name", &Sample::name, rules::Text{.max_bytes = 4, .clean = upper}),
    field("count", &Sample::count, rules::Int{.min = 0, .max = 4, .outside = OutOfRange::WRAP, .missing = Bad::DEFAULT}),
    field("on", &Sample::on, rules::Flag{.missing = Bad::DEFAULT, .wrong = Bad::DEFAULT}),
    field("pairs", &Sample::pairs, rules::List<rules::Nested>{.element = {}, .max_size = 2, .missing = Bad::DEFAULT}),
    field("extra", &Sample::extra, rules::Int{.min = 0}));

Value Pair::to_value() const { return PAIR.encode(*this); }
std::optional<Pair> Pair::from_value(const Value& v) { return PAIR.decode(v); }

Value good() {
    return Value(Value::Dict{{"name", "ab"},
                             {"count", 2},
                             {"on", true},
                             {"pairs", Value(Value::Array{Value(Value::Array{1, 0.5})})},
                             {"extra", 8}});
}

Value with(const char* key, Value v) {
    Value out = good();
    (*out.as_dict())[key] = std::move(v);
    return out;
}

Value without(const char* key) {
    Value out = good();
    out.as_dict()->erase(key);
    return out;
}

}  // namespace

TEST(RecordShape, EncodesEveryFieldByNameAndNestedRecordsInOrder) {
    Sample s;
    s.name = "AB";
    s.pairs = {{1, 0.5}, {9, 1.0}};
    s.extra = 8;
    const Value v = SAMPLE.encode(s);
    EXPECT_EQ(v, Value(Value::Dict{{"name", "AB"},
                                   {"count", 3},
                                   {"on", false},
                                   {"pairs", Value(Value::Array{Value(Value::Array{1, 0.5}), Value(Value::Array{9, 1.0})})},
                                   {"extra", int64_t{8}}}));
    const auto back = SAMPLE.decode(v);
    ASSERT_TRUE(back);
    EXPECT_EQ(SAMPLE.encode(*back), v);
}

TEST(RecordShape, AnEmptyOptionalIsNotSent) {
    const Value v = SAMPLE.encode(Sample{});
    EXPECT_TRUE(v["extra"].is_nil());
    EXPECT_EQ(v.size(), 4u);
}

TEST(RecordShape, MissingAndWrongFieldsKeepDefaultsWhereTheRulesSaySo) {
    const auto d = SAMPLE.decode(Value(Value::Dict{{"name", "xy"}, {"on", 5}, {"extra", -1}}));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "XY") << "taken texts are cleaned";
    EXPECT_EQ(d->count, 3) << "missing keeps the default";
    EXPECT_FALSE(d->on) << "a wrong type keeps the default";
    EXPECT_TRUE(d->pairs.empty());
    EXPECT_FALSE(d->extra) << "a refused optional is dropped, not the record";
    EXPECT_EQ(SAMPLE.decode(with("count", 7))->count, 2) << "wrapped into 0..4";
}

TEST(RecordShape, RefusesTheWholeRecordWhenOneFieldRefuses) {
    const std::pair<const char*, Value> cases[] = {
        {"not a dictionary", Value(Value::Array{})},
        {"name missing", without("name")},
        {"name too long", with("name", "abcde")},
        {"name not text", with("name", 3)},
        {"count not whole", with("count", 2.5)},
        {"pairs not a list", with("pairs", 1)},
        {"three pairs", with("pairs", Value(Value::Array(3, Value(Value::Array{1, 0.5}))))},
        {"pair as a dictionary", with("pairs", Value(Value::Array{good()}))},
        {"pair too short", with("pairs", Value(Value::Array{Value(Value::Array{1})}))},
        {"pair too long", with("pairs", Value(Value::Array{Value(Value::Array{1, 0.5, 2})}))},
        {"pair out of range", with("pairs", Value(Value::Array{Value(Value::Array{10, 0.5})}))},
        {"pair NaN", with("pairs", Value(Value::Array{Value(Value::Array{1, std::nan("")})}))},
    };
    ASSERT_TRUE(SAMPLE.decode(good()));
    for (const auto& [what, v] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(SAMPLE.decode(v));
    }
}
