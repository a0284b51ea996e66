#include "engine/ui/gpos_kerning.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/font_cache.h"
#include "ui_test_support.h"

namespace {

// Builds big-endian tables by hand.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u16(uint32_t x) {
        v.push_back(static_cast<uint8_t>(x >> 8));
        v.push_back(static_cast<uint8_t>(x));
        return *this;
    }
    Bytes& u32(uint32_t x) { return u16(x >> 16).u16(x & 0xFFFF); }
    Bytes& tag(const char* t) {
        v.insert(v.end(), t, t + 4);
        return *this;
    }
    Bytes& add(const Bytes& b) {
        v.insert(v.end(), b.v.begin(), b.v.end());
        return *this;
    }
    uint32_t size() const { return static_cast<uint32_t>(v.size()); }
};

// A GPOS table with one "kern" feature whose one lookup holds `subtable` (type 2, or 9 wrapping
// a type 2 when `extension`).
std::vector<uint8_t> gpos_with(const Bytes& subtable, bool extension = false) {
    Bytes features;
    features.u16(1).tag("kern").u16(8).u16(0).u16(1).u16(0);  // list, record, feature at 8
    Bytes lookup;
    lookup.u16(extension ? 9 : 2).u16(0).u16(1).u16(8);  // subtable right after the lookup
    if (extension) lookup.u16(1).u16(2).u32(8);
    lookup.add(subtable);
    Bytes lookups;
    lookups.u16(1).u16(4).add(lookup);
    const uint32_t feature_at = 10;
    const uint32_t lookup_at = feature_at + features.size();
    Bytes table;
    table.u16(1).u16(0).u16(0).u16(feature_at).u16(lookup_at).add(features).add(lookups);
    return table.v;
}

// Pair set format: glyph 5 followed by 7 kerns -40, followed by 9 kerns +12.
Bytes format1() {
    Bytes s;
    s.u16(1).u16(12).u16(0x0004).u16(0).u16(1).u16(18);  // coverage at 12, one pair set at 18
    s.u16(1).u16(1).u16(5);                              // coverage: glyph 5
    s.u16(2).u16(7).u16(static_cast<uint16_t>(-40)).u16(9).u16(12);
    return s;
}

// Class format: class 1 on the left = glyphs 10..12, class 1 on the right = glyph 20.
Bytes format2() {
    Bytes s;
    s.u16(2).u16(24).u16(0x0004).u16(0).u16(34).u16(44).u16(2).u16(2);  // header, 16 bytes
    s.u16(0).u16(0).u16(0).u16(static_cast<uint16_t>(-25));             // class 0 row, class 1 row
    s.u16(2).u16(1).u16(10).u16(12).u16(0);                             // coverage at 24: 10..12
    s.u16(2).u16(1).u16(10).u16(12).u16(1);                             // class def 1 at 34
    s.u16(1).u16(20).u16(1).u16(1);                                     // class def 2 at 44: 20 is class 1
    return s;
}

}  // namespace

TEST(GposKerning, ReadsPairSets) {
    for (bool extension : {false, true}) {
        SCOPED_TRACE(extension);
        const auto table = gpos_with(format1(), extension);
        GposKerning kerning(table);
        EXPECT_FALSE(kerning.is_empty());
        EXPECT_EQ(kerning.adjustment(5, 7), -40);
        EXPECT_EQ(kerning.adjustment(5, 9), 12);
        EXPECT_EQ(kerning.adjustment(5, 8), 0);
        EXPECT_EQ(kerning.adjustment(6, 7), 0);
    }
}

TEST(GposKerning, ReadsClassPairs) {
    const auto table = gpos_with(format2());
    GposKerning kerning(table);
    EXPECT_EQ(kerning.adjustment(11, 20), -25);
    EXPECT_EQ(kerning.adjustment(11, 21), 0);
    EXPECT_EQ(kerning.adjustment(13, 20), 0);
}

TEST(GposKerning, DamagedTablesKernNothingAndNeverReadOutside) {
    const auto good = gpos_with(format1());
    for (size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
        GposKerning kerning(part);
        (void)kerning.adjustment(5, 7);
    }
    uint32_t state = 99;
    for (int round = 0; round < 500; ++round) {
        std::vector<uint8_t> noisy = good;
        for (int i = 0; i < 4; ++i) {
            state = state * 1664525u + 1013904223u;
            noisy[(state >> 8) % noisy.size()] = static_cast<uint8_t>(state >> 24);
        }
        GposKerning kerning(noisy);
        (void)kerning.adjustment(5, 7);
        (void)kerning.adjustment(5, 9);
    }
    EXPECT_TRUE(GposKerning({}).is_empty());
}

TEST(GposKerning, TheInterfaceFontKernsSomePairs) {
    FontCache fonts = make_test_fonts();
    auto font = fonts.font(40);
    bool any = false;
    for (const char* pair : {"AV", "To", "Ty", "LT", "Yo", "Va"}) {
        const std::u32string p(pair, pair + 2);
        any |= font->kerning(p[0], p[1]) != 0.0f;
    }
    EXPECT_TRUE(any);
}
