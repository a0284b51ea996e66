/*
 * Runs a compile-time table of command-line switches against lists of words. Each row ties one
 * switch to a field of Record, with its help text and, where it takes a value, the range allowed.
 * read() gives back a filled record, the list of problems and an unattended flag, so a bad word
 * shows up as a message next to whatever was read; help() builds its text from the same rows. The
 * tests share one constant table and keep no state between them.
 */
#include "engine/core/switch_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

// The optional fields tell "not given" apart from a given 0 or empty text.
struct Record {
    bool quiet = false;
    std::optional<std::string> name;
    std::optional<int> count;
    std::vector<int> picks;
    std::optional<glm::ivec2> size;
};

// Looks at the length alone: "ROU" has three bytes and is refused.
bool two_letters(std::string_view s) { return s.size() == 2; }

// --name= and --cc= fill the same field. A row added here also changes the line count that the
// help test expects.
constexpr std::array ROWS = {
    flag_switch<Record>("--quiet", &Record::quiet, "say less", SwitchUse::UNATTENDED),
    text_switch<Record>("--name=", "NAME", &Record::name, 8, "who"),
    whole_switch<Record>("--count=", "N", &Record::count, 0, 9, "how many"),
    wholes_switch<Record>("--pick=", "N", &Record::picks, 1, 3, "one more"),
    size_switch<Record>("--size=", &Record::size, 64, 4096, "how big"),
    shaped_switch<Record>("--cc=", "CC", &Record::name, two_letters, "two letters", "where"),
};

constexpr SwitchTable<Record> TABLE{ROWS};

}  // namespace

TEST(SwitchTable, ReadsEachTypeIntoItsFieldAndTheLastValueWins) {
    // A single field is overwritten, so --count ends at 7, while --pick appends in the order
    // given: 2, then 1. The unattended flag comes from the mark on the --quiet row.
    const auto got = TABLE.read({"--quiet", "--name=ana", "--count=3", "--count=7", "--pick=2", "--pick=1",
                                 "--size=640x900"});
    EXPECT_TRUE(got.problems.empty());
    EXPECT_TRUE(got.unattended);
    EXPECT_TRUE(got.record.quiet);
    EXPECT_EQ(got.record.name, "ana");
    EXPECT_EQ(got.record.count, 7);
    EXPECT_EQ(got.record.picks, (std::vector<int>{2, 1}));
    EXPECT_EQ(got.record.size, glm::ivec2(640, 900));
}

TEST(SwitchTable, NothingGivenLeavesTheDefaults) {
    const auto got = TABLE.read({});
    EXPECT_TRUE(got.problems.empty());
    EXPECT_FALSE(got.unattended);
    EXPECT_FALSE(got.record.quiet);
    EXPECT_FALSE(got.record.name);
    EXPECT_FALSE(got.record.count);
    EXPECT_TRUE(got.record.picks.empty());
    EXPECT_FALSE(got.record.size);
}

TEST(SwitchTable, AWrongWordIsRefusedWithAMessageNamingTheSwitchAndItsRange) {
    struct Case {
        std::string arg;
        std::string message;
    };
    // A good start is not enough: "3x" and "640x480x" are refused for what follows the number.
    // "10x10" is well formed but under 64, and "toolongname" has 11 bytes where 8 are allowed.
    // Case matters, so "--Quiet" is unknown.
    const Case cases[] = {
        {"--count=12", "--count=N: \"12\" is outside its range (0 to 9)"},
        {"--count=-1", "--count=N: \"-1\" is outside its range (0 to 9)"},
        {"--count=3x", "--count=N: \"3x\" is outside its range (0 to 9)"},
        {"--count=", "--count=N: \"\" is outside its range (0 to 9)"},
        {"--pick=4", "--pick=N: \"4\" is outside its range (1 to 3)"},
        {"--size=10x10", "--size=WxH: \"10x10\" is outside its range (WxH, 64 to 4096 each side)"},
        {"--size=640x480x", "--size=WxH: \"640x480x\" is outside its range (WxH, 64 to 4096 each side)"},
        {"--size=wide", "--size=WxH: \"wide\" is outside its range (WxH, 64 to 4096 each side)"},
        {"--name=toolongname", "--name=NAME: \"toolongname\" is outside its range (a text of at most 8 bytes)"},
        {"--cc=ROU", "--cc=CC: \"ROU\" is outside its range (two letters)"},
        {"--quiet=1", "--quiet takes no value (given \"--quiet=1\")"},
        {"--loud", "unknown switch \"--loud\" (--help lists them)"},
        {"quiet", "unknown switch \"quiet\" (--help lists them)"},
        {"--Quiet", "unknown switch \"--Quiet\" (--help lists them)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        const auto got = TABLE.read({c.arg});
        // Must stop here on a wrong count, as the next line indexes the list.
        ASSERT_EQ(got.problems.size(), 1u);
        EXPECT_EQ(got.problems[0], c.message);
        EXPECT_FALSE(got.record.quiet);
        EXPECT_FALSE(got.record.count);
        EXPECT_TRUE(got.record.picks.empty());
        EXPECT_FALSE(got.record.size);
        EXPECT_FALSE(got.record.name);
    }
}

TEST(SwitchTable, ARefusedValueKeepsTheOneTakenBefore) {
    // 40 is over 9 and x is no number, so the 4 and the single pick stay.
    const auto got = TABLE.read({"--count=4", "--count=40", "--pick=1", "--pick=x"});
    EXPECT_EQ(got.problems.size(), 2u);
    EXPECT_EQ(got.record.count, 4);
    EXPECT_EQ(got.record.picks, (std::vector<int>{1}));
}

TEST(SwitchTable, ALongUnknownWordIsCutInItsMessage) {
    const auto got = TABLE.read({"--" + std::string(200, 'a')});
    ASSERT_EQ(got.problems.size(), 1u);
    // The word given has 202 bytes; the cut falls inside the quotes, leaving the closing one in
    // place.
    EXPECT_LE(got.problems[0].size(), 80u);
    EXPECT_NE(got.problems[0].find("aaa...\""), std::string::npos) << got.problems[0];
}

TEST(SwitchTable, TheHelpHasOneLinePerRowWithItsRange) {
    const std::string help = TABLE.help();
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 6);
    EXPECT_NE(help.find("  --quiet"), std::string::npos);
    EXPECT_NE(help.find("  --count=N"), std::string::npos);
    EXPECT_NE(help.find("how many (0 to 9)\n"), std::string::npos);
    EXPECT_NE(help.find("how big (WxH, 64 to 4096 each side)\n"), std::string::npos);
    // Without a value there is no range, so the line ends right after the words.
    EXPECT_NE(help.find("say less\n"), std::string::npos);
}
