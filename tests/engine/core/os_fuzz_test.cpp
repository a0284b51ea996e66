// Command lines and environments of any bytes: the switch lookups find exactly what was given,
// the last occurrence wins, and the locale never comes back with its encoding or modifier.
#include "engine/core/os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

std::string random_arg(std::mt19937& gen) {
    const char* const prefixes[] = {"--level=", "--variant=", "--showcat=", "--only=", "--level", "-level=",
                                    "--LEVEL=", "--level==", "", "--autotest", "--level=\n"};
    std::string a = prefixes[gen() % std::size(prefixes)];
    std::string tail(gen() % 6 == 0 ? 3000 : gen() % 12, '\0');
    for (char& c : tail) c = static_cast<char>(gen() % 3 ? 'a' + gen() % 26 : gen());
    return a + tail;
}

}  // namespace

TEST(OsFuzz, SwitchValuesAreExactlyWhatFollowsThePrefix) {
    std::mt19937 gen(41);
    for (int n = 0; n < 2000; ++n) {
        SCOPED_TRACE(n);
        std::vector<std::string> args(gen() % 8);
        for (auto& a : args) a = random_arg(gen);
        const Os os(args, {});
        std::vector<std::string> expected;
        for (const auto& a : args) {
            if (a.rfind("--level=", 0) == 0) expected.push_back(a.substr(8));
        }
        EXPECT_EQ(os.values("--level="), expected);
        const auto last = os.value("--level=");
        ASSERT_EQ(last.has_value(), !expected.empty());
        if (last) {
            EXPECT_EQ(*last, expected.back());
        }
        EXPECT_EQ(os.has("--autotest"), std::find(args.begin(), args.end(), "--autotest") != args.end());
        // Every switch begins with the empty prefix.
        EXPECT_EQ(os.value(""), args.empty() ? std::nullopt : std::optional<std::string>(args.back()));
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(OsFuzz, AnyLocaleTextIsCutAtItsEncoding) {
    std::mt19937 gen(42);
    for (int n = 0; n < 2000; ++n) {
        std::string v(gen() % 16, '\0');
        for (char& c : v) c = static_cast<char>(gen() % 4 ? 'a' + gen() % 26 : ".@_\0\xFF"[gen() % 5]);
        SCOPED_TRACE(v);
        const Os os({}, {{"LANG", v}});
        const std::string loc = os.locale();
        EXPECT_EQ(loc.find_first_of(".@"), std::string::npos);
        if (v.empty() || v == "C" || v == "POSIX") {
            EXPECT_EQ(loc, "en");
        } else {
            EXPECT_EQ(v.rfind(loc, 0), 0u) << "the locale is the start of the variable";
        }
    }
}
