/*
 * Checks decoding of UTF-8 into code points and encoding back. Valid input of one to four bytes
 * must give the exact character, while bad input gives U+FFFD and decoding carries on. Fixed cases
 * cover the known kinds of error, and a repeatable pseudo-random run checks the bounds on
 * arbitrary bytes.
 */
#include "engine/ui/utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8Reader, DecodesEveryLength) {
    EXPECT_EQ(Utf8Reader::decode("a"), U"a");
    EXPECT_EQ(Utf8Reader::decode("\xC4\x83"), U"\u0103");      // ă
    EXPECT_EQ(Utf8Reader::decode("\xE2\x80\xA2"), U"\u2022");  // •
    EXPECT_EQ(Utf8Reader::decode("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(Utf8Reader::decode("Rom\xC3\xA2n\xC4\x83"), U"Rom\u00E2n\u0103");
}

TEST(Utf8Reader, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // A malformed sequence gives one replacement as a whole, not one per byte: the four bytes F4
    // 90 80 80 become a single U+FFFD. A byte that cannot continue the sequence is kept and
    // decoded afresh, as the "a" after C4 shows. The last case passes a length because the
    // embedded zero would otherwise end the string.
    const Case cases[] = {
        {"\x80", U"\uFFFD"},  // stray continuation
        {"\xFF", U"\uFFFD"},  // never valid
        {"\xC4", U"\uFFFD"},  // cut short at the end
        {"\xC4"
         "a",
         U"\uFFFDa"},  // cut short: the next byte starts anew
        {"\xE2\x80"
         "b",
         U"\uFFFDb"},
        {"\xC0\xAF", U"\uFFFD"},          // overlong slash
        {"\xE0\x80\xAF", U"\uFFFD"},      // overlong
        {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // above U+10FFFF
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(Utf8Reader::decode(c.bytes), c.expected);
    }
}

TEST(Utf8Reader, AnyByteSequenceDecodesToAtMostOneCodePointPerByte) {
    uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (int i = 0; i < 12; ++i) {
            // Unsigned arithmetic wraps, so the sequence is the same on every run and a failure
            // can be repeated.
            state = state * 1664525u + 1013904223u;
            // Uses the top byte because the low bits of such a generator repeat after short
            // periods.
            bytes.push_back(static_cast<char>(state >> 24));
        }
        const std::u32string decoded = Utf8Reader::decode(bytes);
        ASSERT_LE(decoded.size(), bytes.size());
        for (char32_t cp : decoded) ASSERT_LE(cp, 0x10FFFFu);
    }
}

TEST(Utf8Reader, AppendRoundTrips) {
    for (char32_t cp : {U'a', U'\u0103', U'\u2022', U'\U0001F600'}) {
        std::string s;
        Utf8Reader::append(s, cp);
        EXPECT_EQ(Utf8Reader::decode(s), std::u32string(1, cp));
    }
    std::string bad;
    // 0xD800 is a surrogate and has no valid UTF-8 form, so a replacement character is what comes
    // back.
    Utf8Reader::append(bad, 0xD800);
    EXPECT_EQ(Utf8Reader::decode(bad), U"\uFFFD");
}
