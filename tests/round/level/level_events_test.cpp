// The level-event table: an event is decoded whole and handed to its row, or dropped.
#include "round/level/level_events.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Writes each handler call down as a line of text, so one comparison shows which handler ran, with
// what values and how often. Reals print with six decimals: 0.5 becomes "0.500000".
struct Probe {
    std::vector<std::string> heard;
    // Index 0 is the first value after the event's name.
    void on_hit(const EventValues& e) {
        heard.push_back("hit " + std::to_string(e.whole(0)) + " " + std::to_string(e.real(1)));
    }
    void on_row(const EventValues& e) {
        std::string line = "row";
        for (int c : e.wholes(0)) line += " " + std::to_string(c);
        heard.push_back(line);
    }
    void on_bell(const EventValues& /*e*/) { heard.push_back("bell"); }
};

// A row is a name, one rule for each argument, and the handler. The hit row takes a whole number
// from 0 to 3 and a real above 0 up to 10; the row event takes one list of three whole numbers
// from 0 to 2; bell takes nothing.
const LevelEvents<Probe>& table() {
    static const LevelEvents<Probe> events(
        "probe", {{"hit", {{.min = 0.0, .max = 3.0, .whole = true}, {.min = 0.0, .max = 10.0, .above_min = true}},
                   &Probe::on_hit},
                  {"row", {{.min = 0.0, .max = 2.0, .whole = true, .list = 3}}, &Probe::on_row},
                  {"bell", {}, &Probe::on_bell}});
    return events;
}

struct Case {
    const char* name;
    Value::Array event;
    std::vector<std::string> heard;
};

class LevelEventTable : public ::testing::TestWithParam<Case> {};

TEST_P(LevelEventTable, DecodesWholeOrDrops) {
    Probe p;
    // A refused event must leave heard empty: no handler may run on a partly decoded event.
    table().dispatch(p, GetParam().event);
    EXPECT_EQ(p.heard, GetParam().heard);
}

using A = Value::Array;
const std::vector<std::string> NONE;

// Both ends of a range are allowed unless above_min is set, so 3.0 and 10.0 pass while 0.0 is
// dropped. A real without a fraction counts as whole. The number of arguments must match exactly.
// Case names become test names, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, LevelEventTable,
    ::testing::Values(
        Case{"hit", A{Value("hit"), Value(2), Value(0.5)}, {"hit 2 0.500000"}},
        Case{"hit_whole_real", A{Value("hit"), Value(3.0), Value(10.0)}, {"hit 3 10.000000"}},
        Case{"hit_fraction", A{Value("hit"), Value(1.5), Value(0.5)}, NONE},
        Case{"hit_out_of_range", A{Value("hit"), Value(4), Value(0.5)}, NONE},
        Case{"hit_at_open_min", A{Value("hit"), Value(1), Value(0.0)}, NONE},
        Case{"hit_nan", A{Value("hit"), Value(1), Value(std::nan(""))}, NONE},
        Case{"hit_text", A{Value("hit"), Value("1"), Value(0.5)}, NONE},
        Case{"hit_short", A{Value("hit"), Value(1)}, NONE},
        Case{"hit_long", A{Value("hit"), Value(1), Value(0.5), Value(0.5)}, NONE},
        Case{"row", A{Value("row"), Value(A{Value(0), Value(2), Value(1)})}, {"row 0 2 1"}},
        Case{"row_floats", A{Value("row"), Value(Value::Floats{1.0f, 1.0f, 0.0f})}, {"row 1 1 0"}},
        Case{"row_too_short", A{Value("row"), Value(A{Value(0), Value(2)})}, NONE},
        Case{"row_bad_code", A{Value("row"), Value(A{Value(0), Value(5), Value(1)})}, NONE},
        Case{"row_not_a_list", A{Value("row"), Value(1)}, NONE},
        Case{"bell", A{Value("bell")}, {"bell"}},
        Case{"bell_with_more", A{Value("bell"), Value(1)}, NONE},
        Case{"unknown", A{Value("gong")}, NONE},
        Case{"no_name", A{Value(1), Value(2)}, NONE},
        Case{"empty", A{}, NONE}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(LevelArray, TakesNumbersInRangeFromEitherForm) {
    static constexpr EventArg RULES[] = {{.min = 0.0, .max = 60.0}, {.min = -1.0, .max = 1.0}};
    // There are two rules for three numbers: 99.0 is past the last rule, so no range applies to it
    // and it is kept.
    const auto a = level_events::numbers(Value(Value::Array{Value(12.5), Value(-1), Value(99.0)}), RULES);
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, (std::vector<double>{12.5, -1.0, 99.0}));
    const auto f = level_events::numbers(Value(Value::Floats{0.0f, 0.5f}), RULES);
    ASSERT_TRUE(f);
    EXPECT_EQ(*f, (std::vector<double>{0.0, 0.5}));
}

TEST(LevelArray, RefusesAShortArrayANumberOutOfRangeOrAnyBadElement) {
    static constexpr EventArg RULES[] = {{.min = 0.0, .max = 60.0}, {.min = -1.0, .max = 1.0}};
    // In order: fewer numbers than rules, 61 above the maximum of 60, a text past the last rule,
    // which must still be a number, a NAN, and a bare number in place of a list.
    EXPECT_FALSE(level_events::numbers(Value(Value::Array{Value(1.0)}), RULES));
    EXPECT_FALSE(level_events::numbers(Value(Value::Array{Value(61.0), Value(0.0)}), RULES));
    EXPECT_FALSE(level_events::numbers(Value(Value::Array{Value(1.0), Value(0.0), Value("x")}), RULES));
    EXPECT_FALSE(level_events::numbers(Value(Value::Floats{1.0f, NAN}), RULES));
    EXPECT_FALSE(level_events::numbers(Value(3.0), RULES));
}

}  // namespace
