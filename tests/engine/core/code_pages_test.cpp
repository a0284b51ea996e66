/*
 * Gives huge_span made-up process memory maps and checks which address range it picks for the
 * program's own code. The start is rounded up and the end down to a multiple of 0x200000 (2 MB):
 * 55d000010000-55d000610000 becomes 55d000200000-55d000600000. Mappings that are writable,
 * malformed or of another path give no range.
 */
#include "engine/core/code_pages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

constexpr const char* SELF = "/opt/zibo/zibo";

// Both bounds are 0 when no whole big page of own code is expected.
struct SpanCase {
    const char* name;
    std::string maps;
    uintptr_t lo, hi;
};

class HugeSpan : public testing::TestWithParam<SpanCase> {};

TEST_P(HugeSpan, TakesTheWholeBigPagesOfTheOwnCode) {
    const SpanCase& c = GetParam();
    const code_pages::Span s = code_pages::huge_span(c.maps, SELF);
    EXPECT_EQ(s.lo, c.lo) << c.name;
    EXPECT_EQ(s.hi, c.hi) << c.name;
}

// The program's own file, but not executable. It ends where the code begins, so the first case
// shows that it is left out.
const std::string DATA = "55d000000000-55d000200000 r--p 00000000 08:01 42 /opt/zibo/zibo\n";
const std::string LIB = "7f0000000000-7f0000800000 r-xp 00000000 08:01 7 /usr/lib/libc.so.6\n";

INSTANTIATE_TEST_SUITE_P(
    Maps, HugeSpan,
    testing::Values(
        SpanCase{"aligned code of three big pages",
                 DATA + "55d000200000-55d000901000 r-xp 00200000 08:01 42 /opt/zibo/zibo\n" + LIB,
                 0x55d000200000, 0x55d000800000},
        SpanCase{"unaligned start rounds up", "55d000010000-55d000610000 r-xp 00010000 08:01 42 /opt/zibo/zibo\n",
                 0x55d000200000, 0x55d000600000},
        SpanCase{"code under one big page", "55d000201000-55d0003ff000 r-xp 00201000 08:01 42 /opt/zibo/zibo\n", 0, 0},
        SpanCase{"only another file's code", LIB, 0, 0},
        SpanCase{"a path that only starts like ours",
                 "55d000200000-55d000800000 r-xp 00200000 08:01 42 /opt/zibo/zibo-server\n", 0, 0},
        SpanCase{"writable mapping", "55d000200000-55d000800000 rwxp 00200000 08:01 42 /opt/zibo/zibo\n", 0, 0},
        SpanCase{"garbled addresses", "55d0zz200000-55d000800000 r-xp 00200000 08:01 42 /opt/zibo/zibo\n", 0, 0},
        SpanCase{"end before start", "55d000800000-55d000200000 r-xp 00200000 08:01 42 /opt/zibo/zibo\n", 0, 0},
        SpanCase{"empty", "", 0, 0}),
    [](const testing::TestParamInfo<SpanCase>& i) {
        // Test names may not hold spaces or punctuation, so those become underscores. isalnum
        // needs the cast because a negative char is undefined for it.
        std::string n = i.param.name;
        for (char& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

}  // namespace
