/*
 * Checks what RoundData::from_value accepts, repairs or refuses when it decodes a round message,
 * and that to_value encodes the result back to the same value. The tests start from one good
 * sample and change parts of it through the helpers before decoding. Three outcomes are kept
 * apart: missing optional keys get defaults, some seat values are brought into range, and
 * malformed messages are refused whole.
 */
#include "round/show/round_data.h"

#include <gtest/gtest.h>

#include <functional>

#include "round/round_data_sample.h"

namespace {

RoundData sample() { return round_data_test::sample_round(); }

// Changes out and returns it, so that one base can serve many cases. The base must hold a
// dictionary, since the result of as_dict is dereferenced.
Value with(const Value& base, const std::string& key, Value v) {
    Value out = base;
    (*out.as_dict())[key] = std::move(v);
    return out;
}

Value without(const Value& base, const std::string& key) {
    Value out = base;
    out.as_dict()->erase(key);
    return out;
}

}  // namespace

TEST(RoundData, RoundTrip) {
    const RoundData d = sample();
    const auto back = RoundData::from_value(d.to_value());
    ASSERT_TRUE(back);
    // The encoded forms are compared, which covers the fields that travel; the lines below also
    // pin a few decoded values.
    EXPECT_EQ(back->to_value(), d.to_value());
    EXPECT_EQ(back->roster[1].name, "Lili");
    EXPECT_EQ(back->roster[2].color, 4);
    EXPECT_EQ(back->points.at(2), 6);
}

TEST(RoundData, MissingOptionalKeysFallBack) {
    Value v = sample().to_value();
    // v is replaced on each pass, so in the end all five keys are missing at once.
    for (const char* key : {"mode", "cup_levels", "party", "cup_variants", "points"}) v = without(v, key);
    const auto d = RoundData::from_value(v);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mode, "show");
    EXPECT_FALSE(d->party);
    EXPECT_TRUE(d->cup_levels.empty());
    EXPECT_TRUE(d->cup_variants.empty());
    EXPECT_TRUE(d->points.empty());
}

TEST(RoundData, PointsGivenAsTextsBecomeIntegers) {
    // The keys are seat numbers written as text. The values may be texts or reals too: 3 as a text
    // and 4.0 have to arrive as the integers 3 and 4.
    const Value v = with(sample().to_value(), "points", Value(Value::Dict{{"1", "3"}, {"2", 4.0}}));
    const auto d = RoundData::from_value(v);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->points.at(1), 3);
    EXPECT_EQ(d->points.at(2), 4);
}

TEST(RoundData, NamesAreCleanedAgainButBotNamesKept) {
    Value v = sample().to_value();
    // Nested seats can't be reached through with, which sets one top-level key. The array is taken
    // out, edited and put back as a whole.
    Value::Array roster = *v["roster"].as_array();
    (*roster[0].as_dict())["name"] = "f u c k";
    (*roster[1].as_dict())["name"] = "[b]big[/b]";
    v = with(v, "roster", Value(roster));
    const auto d = RoundData::from_value(v);
    ASSERT_TRUE(d);
    // Spaces don't hide the word, so the entire name is replaced. The next name only loses its
    // brackets and slash, and what is left joins up in capitals: b, big and b give BBIGB.
    EXPECT_EQ(d->roster[0].name, "JELEU");
    EXPECT_EQ(d->roster[1].name, "BBIGB");
    // A bot's name keeps its small letters, which cleaning would have turned into capitals.
    EXPECT_EQ(d->roster[2].name, "Costel");
}

TEST(RoundData, RefusesMalformedMessages) {
    const Value good = sample().to_value();
    const Value entry = good["roster"].at(0);
    // Changes one key of seat 0 and leaves the rest of the message good.
    auto entry_with = [&](const std::string& key, Value val) {
        Value::Array roster = *good["roster"].as_array();
        roster[0] = with(entry, key, std::move(val));
        return with(good, "roster", Value(roster));
    };
    // One seat more than the eight that a roster may hold.
    Value::Array nine(9, entry);
    struct Case {
        const char* what;
        Value v;
    };
    // Each case spoils one thing in the good sample, so a refusal can have only that cause. The
    // sample has three seats, 0 to 2, which makes alive seat 3 the first one outside the roster. A
    // seed of 1 << 33 no longer fits in 32 bits, and world -2 is one below the lowest number
    // allowed, -1.
    const std::vector<Case> cases = {
        {"not a dictionary", Value(Value::Array{})},
        {"mode single", with(good, "mode", "single")},
        {"mode of wrong type", with(good, "mode", 3)},
        {"unknown level", with(good, "round_level", "moon")},
        {"level missing", without(good, "round_level")},
        {"negative round", with(good, "round_idx", -1)},
        {"huge round", with(good, "round_idx", 100000)},
        {"seed above 32 bits", with(good, "level_seed", int64_t{1} << 33)},
        {"seed as text", with(good, "level_seed", "5")},
        {"roster missing", without(good, "roster")},
        {"roster empty", with(good, "roster", Value(Value::Array{}))},
        {"roster of nine", with(good, "roster", Value(nine))},
        {"seat not a dictionary", with(good, "roster", Value(Value::Array{1}))},
        {"alive outside roster", with(good, "alive", Value(Value::Array{0, 3}))},
        {"alive negative", with(good, "alive", Value(Value::Array{-1}))},
        {"alive twice", with(good, "alive", Value(Value::Array{1, 1}))},
        {"alive empty", with(good, "alive", Value(Value::Array{}))},
        {"alive real", with(good, "alive", Value(Value::Array{0.5}))},
        {"planned level unknown", with(good, "cup_levels", Value(Value::Array{"race", "moon"}))},
        {"planned level not text", with(good, "cup_levels", Value(Value::Array{1}))},
        {"world 10", with(good, "cup_variants", Value(Value::Array{10}))},
        {"world -2", with(good, "cup_variants", Value(Value::Array{-2}))},
        {"plan too long", with(good, "cup_variants", Value(Value::Array(40, Value(0))))},
        {"points seat outside roster", with(good, "points", Value(Value::Dict{{"5", 1}}))},
        {"points key not a number", with(good, "points", Value(Value::Dict{{"x", 1}}))},
        {"points negative", with(good, "points", Value(Value::Dict{{"0", -3}}))},
        {"points NaN", with(good, "points", Value(Value::Dict{{"0", std::nan("")}}))},
        {"party not a flag", with(good, "party", 1)},
        {"colour off the palette", entry_with("color", glm::vec3(0.1f, 0.1f, 0.1f))},
        {"colour NaN", entry_with("color", glm::vec3(std::nanf(""), 0.0f, 0.0f))},
        {"name missing", entry_with("name", Value())},
        {"name too long", entry_with("name", std::string(500, 'A'))},
        {"skill NaN", entry_with("skill", std::nan(""))},
        {"peer negative", entry_with("peer", -4)},
        {"peer text", entry_with("peer", "1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(RoundData::from_value(c.v));
    }
}

TEST(RoundData, SeatValuesOutOfRangeAreReduced) {
    const Value good = sample().to_value();
    // These values have a usable type and are only out of range, so they are repaired. A NaN skill
    // or a negative peer gets no such repair and refuses the message.
    Value::Array roster = *good["roster"].as_array();
    (*roster[0].as_dict())["skin"] = 23;
    (*roster[0].as_dict())["team"] = -1;
    (*roster[0].as_dict())["skill"] = 7.0;
    (*roster[0].as_dict())["look"] = Value(Value::Dict{{"h", 50}});
    const auto d = RoundData::from_value(with(good, "roster", Value(roster)));
    ASSERT_TRUE(d);
    // Skin and team wrap round: 23 - 12 = 11 and -1 + 3 = 2.
    EXPECT_EQ(d->roster[0].skin, 11);
    EXPECT_EQ(d->roster[0].team, 2);
    // Skill doesn't wrap but is cut off at the top of its range, so 7 becomes 1.
    EXPECT_DOUBLE_EQ(d->roster[0].skill, 1.0);
    // The look is cleaned with the seat: 50 is replaced by 4 and the message still counts as good.
    EXPECT_EQ(d->roster[0].look.get(LookKey::H), 4);
}
