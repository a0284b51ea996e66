/*
 * Checks the rules that one setting row puts on a value, using rows with different types and range
 * policies. Stored text is parsed into an IniFile, SettingSpec::read turns it into a value within
 * the row's rules or the row's default, and the result is compared with the expected one.
 * accepts() is asked about values that are about to be stored, and problem() about the row and its
 * names.
 */
#include "engine/files/setting_row.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Changes only the ASCII letters a to z, whatever the locale; other bytes pass through as they
// are.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

bool no_x(std::string_view s) { return s.find('x') == std::string_view::npos; }

struct Case {
    const char* stored;  // the line's value in [s] k; null: no such line
    SettingSpec spec;
    IniFile::Value want;
};

// The range 0 to 11 has 12 values, so -1 wraps to 11 and 25 wraps to 25 - 24 = 1.
constexpr SettingSpec WRAPPED{.type = SettingType::INT, .def_int = 0, .min = 0, .max = 11, .outside = OutOfRange::WRAP};
constexpr SettingSpec CLAMPED{.type = SettingType::INT, .def_int = 0, .min = 0, .max = 1e9, .outside = OutOfRange::CLAMP};
// No policy is named here, and a value outside the range then reads as the default: 6 gives 3, not
// 5.
constexpr SettingSpec REFUSED{.type = SettingType::INT, .def_int = 3, .min = 0, .max = 5};
constexpr SettingSpec FLAG{.type = SettingType::BOOL, .def_bool = true};
// The smallest positive double as the minimum shuts out zero and negative numbers. The default
// -1.0 lies outside the range, so it cannot be confused with a stored time.
constexpr SettingSpec TIME{.type = SettingType::REAL, .def_real = -1.0, .min = std::numeric_limits<double>::denorm_min(),
                           .max = std::numeric_limits<double>::infinity()};
// The default goes through the cleaning as well: "abcde" is longer than 4 and "box" has an x, and
// both read as "TU", not "tu".
constexpr SettingSpec NAME{.type = SettingType::TEXT, .def_text = "tu", .max = 4, .accept = no_x, .clean = upper};

}  // namespace

TEST(SettingSpec, EveryStoredValueReadsInsideTheRules) {
    const Case cases[] = {
        {"5", WRAPPED, int64_t{5}},           {"-1", WRAPPED, int64_t{11}},       {"25", WRAPPED, int64_t{1}},
        {"2.5", WRAPPED, int64_t{0}},         {"\"3\"", WRAPPED, int64_t{0}},     {nullptr, WRAPPED, int64_t{0}},
        {"-40", CLAMPED, int64_t{0}},         {"99999999999", CLAMPED, int64_t{1'000'000'000}},
        {"6", REFUSED, int64_t{3}},           {"-9223372036854775808", REFUSED, int64_t{3}},
        {"false", FLAG, false},               {"maybe", FLAG, true},              {"0", FLAG, true},
        {"48.25", TIME, 48.25},               {"12", TIME, 12.0},                 {"0", TIME, -1.0},
        {"-3.5", TIME, -1.0},                 {"1e999", TIME, -1.0},              {"4.9e-324", TIME, 4.9e-324},
        {"\"ana\"", NAME, std::string("ANA")}, {"\"abcde\"", NAME, std::string("TU")},
        {"\"box\"", NAME, std::string("TU")}, {"7", NAME, std::string("TU")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        IniFile ini;
        ini.parse(c.stored ? std::string("[s]\nk=") + c.stored + "\n" : "[s]\n");
        // The comparison covers the type held as well as the value, so a bool in place of an
        // int64_t would fail.
        EXPECT_EQ(c.spec.read(ini, "s", "k"), c.want);
    }
}

TEST(SettingSpec, AcceptsOnlyWhatReadsBackUnchanged) {
    EXPECT_TRUE(WRAPPED.accepts(int64_t{11}));
    // Reading would wrap 12 to 0, so it would not come back as it was given, and accepts() refuses
    // it.
    EXPECT_FALSE(WRAPPED.accepts(int64_t{12}));
    EXPECT_FALSE(WRAPPED.accepts(true));
    EXPECT_TRUE(TIME.accepts(1e300));
    EXPECT_FALSE(TIME.accepts(0.0));
    // Every ordered comparison with NaN is false, so a check written as "below min or above max"
    // would let it through.
    EXPECT_FALSE(TIME.accepts(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(NAME.accepts(std::string("AB")));
    EXPECT_FALSE(NAME.accepts(std::string("ab"))) << "cleaning would change it";
}

TEST(SettingSpec, FindsTheFaultsOfARow) {
    // A row here carries one fault, either in the spec or in the names. The names matter because
    // "a=b" or "a]" would break the line or header it is written in.
    const struct {
        const char* what;
        SettingSpec spec;
        std::string_view section, key;
    } cases[] = {
        {"default outside", {.type = SettingType::INT, .def_int = 9, .min = 0, .max = 5}, "s", "k"},
        {"bounds reversed", {.type = SettingType::REAL, .def_real = 1.0, .min = 2.0, .max = 0.0}, "s", "k"},
        {"half bounds", {.type = SettingType::INT, .def_int = 0, .min = 0, .max = 2.5}, "s", "k"},
        {"a real wraps", {.type = SettingType::REAL, .max = 1.0, .outside = OutOfRange::WRAP}, "s", "k"},
        {"default text refused", {.type = SettingType::TEXT, .def_text = "x", .max = 4, .accept = no_x}, "s", "k"},
        {"key with =", FLAG, "s", "a=b"},
        {"section with ]", FLAG, "a]", "k"},
        {"empty key", FLAG, "s", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the presence of a message is checked, so its wording can change freely.
        EXPECT_NE(c.spec.problem(c.section, c.key), "");
    }
    for (const SettingSpec& good : {WRAPPED, CLAMPED, REFUSED, FLAG, NAME}) EXPECT_EQ(good.problem("s", "k"), "");
}
