// Start switches of any text: the decision always holds a world of -1 to 9 and a category of -1
// to 1000, and numbers are taken only when they are whole numbers in range.
#include "frontend/start_routing.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/core/os.h"

namespace {

// Two calls in three give a text from the list of edge cases; the others give 0 to 29 characters,
// about half of them digits and the rest bytes of any value, NUL included.
std::string number_text(std::mt19937& gen) {
    const char* const odd[] = {"0", "9", "10", "-1", "-0", "+3", " 3", "3 ", "3x", "0x3", "1e1", "3.0", "",
                               "1000", "1001", "2147483647", "2147483648", "-2147483649",
                               "99999999999999999999999", "nan", "inf", "\xD9\xA3"};
    if (gen() % 3) return odd[gen() % std::size(odd)];
    std::string s(gen() % 30, '\0');
    for (char& c : s) c = static_cast<char>(gen() % 2 ? '0' + gen() % 10 : gen());
    return s;
}

}  // namespace

TEST(StartRoutingFuzz, NumbersOutsideTheirRangeDrawAtRandom) {
    // The fixed seed makes each run try the same switches, so a failure can be repeated.
    std::mt19937 gen(116);
    const char* const flags[] = {"--autotest", "--cup", "--party", "--host", "--join=", "--online", "--level=race",
                                 "--level=", "--level=nope\n", "--showcat=", "--variant=", "--topshot"};
    for (int n = 0; n < 3000; ++n) {
        std::vector<std::string> args;
        for (uint32_t i = gen() % 6; i > 0; --i) {
            std::string a = flags[gen() % std::size(flags)];
            // These two switches take a number, so they get the generated text; the other flags
            // are used as they stand.
            if (a == "--showcat=" || a == "--variant=") a += number_text(gen);
            args.push_back(a);
        }
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const Os os(args, {});
        for (bool autotest : {false, true}) {
            const StartDecision d = decide_start(os, autotest);
            EXPECT_TRUE(d.world >= -1 && d.world <= 9) << d.world;
            EXPECT_TRUE(d.category >= -1 && d.category <= 1000) << d.category;
            // A world belongs to SINGLE and a category to SHOW; on other routes both must stay at
            // -1, even when a valid --variant= or --showcat= was given.
            if (d.route != StartRoute::SINGLE) {
                EXPECT_EQ(d.world, -1);
            }
            if (d.route != StartRoute::SHOW) {
                EXPECT_EQ(d.category, -1);
            }
            if (d.route == StartRoute::SINGLE) {
                // The dereference relies on SINGLE being chosen only when a --level= switch is
                // present.
                EXPECT_EQ(d.level, *os.value("--level="));
            }
            if (!autotest) {
                EXPECT_TRUE(d.route == StartRoute::MENU || d.route == StartRoute::TOPSHOT ||
                            d.route == StartRoute::DEDICATED);
            }
        }
        // Stops after the first failing round, so the log shows one set of switches and not
        // thousands.
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(StartRoutingFuzz, OnlyPlainWholeNumbersAreTaken) {
    struct Case {
        const char* text;
        int world;
    };
    // -1 stands for "no usable number". A plus sign, spaces, a fraction and trailing letters are
    // refused, not trimmed, while "-0" is a whole number equal to 0 and is taken.
    const Case cases[] = {{"0", 0},   {"9", 9},    {"10", -1}, {"-1", -1}, {"+3", -1}, {" 3", -1},
                          {"3 ", -1}, {"3x", -1},  {"3.0", -1}, {"", -1},   {"0x3", -1}, {"99999999999999999999", -1},
                          {"-0", 0},  {"nan", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Os os({"--autotest", "--level=maze", std::string("--variant=") + c.text}, {});
        EXPECT_EQ(decide_start(os, true).world, c.world);
    }
    // The length 12 counts the 10 characters of "--variant=", the 3 and the NUL. Without it the
    // string would end at the 3 and the world would be 3.
    const Os nul({"--autotest", "--level=maze", std::string("--variant=3\0", 12)}, {});
    EXPECT_EQ(decide_start(nul, true).world, -1) << "a NUL byte after the number is not a number";
}
