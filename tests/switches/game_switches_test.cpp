/*
 * Checks the game's command-line switches: the table that describes them, the ranges they accept,
 * and the record that parsing leaves behind. A bad argument doesn't throw here but adds a sentence
 * to `problems`, which the tests read. The record belongs to the `Os` it was read from and is
 * shared with copies of that `Os`, so several tests compare addresses rather than contents.
 */
#include "switches/game_switches.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/os.h"

namespace {

// Returns the record by value, since the `Os` that keeps it is a temporary which ends with this
// function.
GameSwitches of(std::vector<std::string> args) { return GameSwitches::of(Os(std::move(args), {})); }

}  // namespace

TEST(GameSwitches, EveryRowHasAnUnusedNameAndAHelpLine) {
    std::set<std::string_view> names;
    for (const SwitchRow<GameSwitches>& row : GameSwitches::rows()) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.name.starts_with("--"));
        // `insert` reports false for a name already in the set, so this catches two rows with the
        // same switch.
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_FALSE(row.help.empty());
        // The trailing `=` marks a switch that takes a value; a flag has neither the `=` nor a
        // value text for the help.
        EXPECT_EQ(row.spec.type == SwitchType::FLAG, !row.name.ends_with('='));
        EXPECT_EQ(row.value.empty(), row.spec.type == SwitchType::FLAG);
        EXPECT_NE(GameSwitches::help_text().find("  " + std::string(row.name)), std::string::npos);
    }
    // A floor rather than an exact count: rows can be added freely, but removing too many fails
    // here.
    EXPECT_GE(names.size(), 47u);
}

TEST(GameSwitches, TheRangesAreTheGamesOwn) {
    struct Case {
        std::string arg;
        bool taken;
    };
    // Most pairs sit on both sides of a limit, such as `--variant=9` and `--variant=10`. Leading
    // zeros count for codes: `0042` is taken and `42` is not. A flag given a value, `--hq=1`, is
    // refused like an unknown switch.
    const Case cases[] = {
        {"--variant=0", true},      {"--variant=9", true},        {"--variant=10", false},   {"--variant=-1", false},
        {"--showcat=1000", true},   {"--showcat=1001", false},    {"--window=64x4096", true}, {"--window=10x10", false},
        {"--window=640x4097", false}, {"--clients=7", true},      {"--clients=8", false},    {"--ws-port=47700", true},
        {"--ws-port=0", false},     {"--ws-port=65536", false},   {"--code=0042", true},     {"--code=42", false},
        {"--online-code=1234", true}, {"--online-code=12345678901234567", false}, {"--catopen=99", true}, {"--catopen=x", false},
        {"--level=race", true},     {"--lang=de", true},          {"--hq", true},            {"--hq=1", false},
        {"--bogus", false},         {"--online", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // Binding the returned temporary to a const reference keeps it alive to the end of the
        // loop body.
        const GameSwitches& sw = of({c.arg});
        EXPECT_EQ(sw.problems.empty(), c.taken);
        if (!c.taken) {
            ASSERT_EQ(sw.problems.size(), 1u);
            // The message must name the switch up to its `=`: for `--variant=10` the text searched
            // for is `--variant=`.
            EXPECT_NE(sw.problems[0].find(c.arg.substr(0, c.arg.find('=') + 1)), std::string::npos) << sw.problems[0];
        }
    }
}

TEST(GameSwitches, TheOutOfRangeExamplesNameTheirSwitchAndRange) {
    EXPECT_EQ(of({"--variant=12"}).problems,
              std::vector<std::string>{"--variant=N: \"12\" is outside its range (0 to 9)"});
    EXPECT_EQ(of({"--window=10x10"}).problems,
              std::vector<std::string>{"--window=WxH: \"10x10\" is outside its range (WxH, 64 to 4096 each side)"});
}

TEST(GameSwitches, ARunNobodyWatchesIsMarkedUnattended) {
    struct Case {
        std::vector<std::string> args;
        bool unattended;
    };
    // Ordinary play options leave the mark off, even several together; one test, picture or
    // dedicated-server switch is enough to set it.
    const Case cases[] = {
        {{}, false},
        {{"--hq", "--lang=de", "--bubdaily"}, false},
        {{"--autotest"}, true},
        {{"--dedicated"}, true},
        {{"--bubtest"}, true},
        {{"--bubshot"}, true},
        {{"--menushot"}, true},
        {{"--kbshot"}, true},
        {{"--topshot"}, true},
        {{"--taps=1:1"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "none" : c.args[0]);
        EXPECT_EQ(of(c.args).unattended, c.unattended);
    }
}

TEST(GameSwitches, TheRecordIsReadOnceAndKeptByItsOs) {
    const Os os({"--level=maze", "--variant=3"}, {});
    const GameSwitches& first = GameSwitches::of(os);
    // The same address proves that the second call returned the kept record instead of parsing
    // again.
    EXPECT_EQ(&first, &GameSwitches::of(os));
    EXPECT_EQ(first.level, "maze");
    EXPECT_EQ(first.variant, 3);
    const Os copy = os;
    EXPECT_EQ(&GameSwitches::of(copy), &first) << "a copy has the same arguments and shares the record";
    // `Os(os)` makes a copy first, so `os` stays usable below while the move is tried on the copy.
    Os moved = Os(os);
    const Os kept = std::move(moved);
    EXPECT_EQ(&GameSwitches::of(kept), &first);
    const Os other({"--level=race"}, {});
    EXPECT_EQ(GameSwitches::of(other).level, "race");
    EXPECT_NE(&GameSwitches::of(other), &first);
    EXPECT_EQ(first.level, "maze") << "another command line has its own record";
}

TEST(GameSwitches, AnOsReadsItsRecordOnceWhateverAsksForIt) {
    // Static because a lambda that captures a local can't convert to the function pointer below.
    // The reset keeps the count right when the test is repeated in one process.
    static int reads = 0;
    reads = 0;
    const Os os({"--hq"}, {});
    const auto read = [](const Os& o) {
        ++reads;
        return GameSwitches::read(o);
    };
    // `switches` is given this same pointer each time; the count shows how often it really calls
    // it.
    GameSwitches (*reader)(const Os&) = read;
    EXPECT_TRUE(os.switches(reader).hq);
    EXPECT_TRUE(os.switches(reader).hq);
    EXPECT_TRUE(GameSwitches::of(os).hq);
    const Os copy = os;
    EXPECT_TRUE(GameSwitches::of(copy).hq);
    EXPECT_EQ(reads, 1);
    // Equal arguments but a separately built `Os`, so its record must be read anew.
    const Os fresh({"--hq"}, {});
    EXPECT_TRUE(fresh.switches(reader).hq);
    EXPECT_EQ(reads, 2) << "the record lives with its Os, not in a table of command lines";
}

TEST(GameSwitches, NetworkedAndProfilePicturesGatherTheirSwitches) {
    for (const char* arg : {"--host", "--join=1.2.3.4", "--online-new", "--online-code=1234"}) {
        SCOPED_TRACE(arg);
        EXPECT_TRUE(of({arg}).networked());
    }
    // A dedicated server doesn't count as networked here, although hosting and joining do.
    EXPECT_FALSE(of({"--dedicated"}).networked());
    for (const char* arg : {"--profileshot", "--kbshot", "--lookshot", "--skinshots", "--dinoshot", "--fxshots"}) {
        SCOPED_TRACE(arg);
        EXPECT_TRUE(of({arg}).profile_picture());
    }
    EXPECT_FALSE(of({"--menushot"}).profile_picture());
}
