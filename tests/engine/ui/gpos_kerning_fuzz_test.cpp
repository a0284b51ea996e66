// Damaged GPOS tables from font files: random bytes, the real font's table with bytes changed or
// cut off, and tables made to cost as much as possible. None may read outside the table or make the
// reader keep more than the table really holds.
#include "engine/ui/gpos_kerning.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "ui_test_support.h"

namespace {

uint32_t be32(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint32_t>(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}

// The GPOS table of the interface font, found through the file's table directory.
std::vector<uint8_t> font_gpos() {
    std::ifstream in(test_resources().path("fonts/FredokaSemiBold.ttf"), std::ios::binary);
    const std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (font.size() < 12) return {};
    const size_t tables = static_cast<size_t>(font[4] << 8 | font[5]);
    for (size_t i = 0; i < tables && 12 + 16 * i + 16 <= font.size(); ++i) {
        const size_t rec = 12 + 16 * i;
        if (std::string(font.begin() + rec, font.begin() + rec + 4) != "GPOS") continue;
        const size_t at = be32(font, rec + 8);
        const size_t len = be32(font, rec + 12);
        if (at + len > font.size()) return {};
        return {font.begin() + at, font.begin() + at + len};
    }
    return {};
}

void put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x >> 8);
    v[at + 1] = static_cast<uint8_t>(x);
}

// Asks for pairs all over the glyph range; nothing but a clean read is checked here, by the
// sanitizers, and that the same question gets the same answer.
void ask(const GposKerning& k, std::mt19937& gen) {
    for (int i = 0; i < 40; ++i) {
        const auto l = static_cast<uint16_t>(i < 20 ? gen() % 128 : gen());
        const auto r = static_cast<uint16_t>(i < 20 ? gen() % 128 : gen());
        ASSERT_EQ(k.adjustment(l, r), k.adjustment(l, r));
    }
}

}  // namespace

TEST(GposKerningFuzz, RandomBytesReadCleanly) {
    std::mt19937 gen(9001);
    for (int n = 0; n < 2000; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> table(gen() % 600);
        for (auto& b : table) b = static_cast<uint8_t>(gen());
        // A valid version and offsets inside the table reach further than plain noise.
        if (table.size() >= 10 && n % 2 == 0) {
            put16(table, 0, 1);
            put16(table, 2, 0);
            put16(table, 6, 10 + gen() % 16);
            put16(table, 8, 10 + gen() % static_cast<uint32_t>(table.size() - 9));
        }
        const GposKerning k(table);
        ask(k, gen);
    }
}

TEST(GposKerningFuzz, TheRealTableChangedOrCutOffReadsCleanly) {
    const std::vector<uint8_t> real = font_gpos();
    ASSERT_GT(real.size(), 100u) << "the interface font keeps its kerning in GPOS";
    ASSERT_FALSE(GposKerning(real).is_empty());
    std::mt19937 gen(31337);
    for (int n = 0; n < 600; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> table = real;
        if (n % 3 == 0) table.resize(gen() % real.size());
        const int changes = 1 + static_cast<int>(gen() % 12);
        for (int c = 0; c < changes && !table.empty(); ++c) {
            const size_t at = gen() % table.size();
            table[at] = static_cast<uint8_t>(n % 2 ? 0xFF : gen());
        }
        const GposKerning k(table);
        ask(k, gen);
    }
}

TEST(GposKerningFuzz, ATableMadeToCostMuchKeepsItsOneSubtableOnce) {
    // Thousands of "kern" feature records, all naming one feature that claims 65535 lookups; a
    // lookup that claims 65535 subtables, most of them one pair subtable whose coverage claims
    // 65535 ranges. The reader's work must stay bounded by the table's size.
    const uint32_t records = 9000;
    const uint32_t features_at = 10;
    const uint32_t feature_at = features_at + 2 + records * 6;
    const uint32_t lookups_at = feature_at + 4 + 64;
    const uint32_t lookup_at = lookups_at + 4;
    const uint32_t sub_at = lookup_at + 6 + 2 * 64;
    const uint32_t coverage_at = sub_at + 16;
    std::vector<uint8_t> t(coverage_at + 4 + 60, 0);
    put16(t, 0, 1);
    put16(t, 6, features_at);
    put16(t, 8, lookups_at);
    put16(t, features_at, records);
    for (uint32_t i = 0; i < records; ++i) {
        const uint32_t r = features_at + 2 + i * 6;
        t[r] = 'k', t[r + 1] = 'e', t[r + 2] = 'r', t[r + 3] = 'n';
        put16(t, r + 4, feature_at - features_at);
    }
    put16(t, feature_at + 2, 0xFFFF);  // lookup indices; past the table they read as 0
    put16(t, lookups_at, 1);
    put16(t, lookups_at + 2, lookup_at - lookups_at);
    put16(t, lookup_at, 2);
    put16(t, lookup_at + 4, 0xFFFF);
    for (uint32_t i = 0; i < 64; ++i) put16(t, lookup_at + 6 + 2 * i, sub_at - lookup_at);
    put16(t, sub_at, 2);
    put16(t, sub_at + 2, coverage_at - sub_at);
    put16(t, coverage_at, 2);
    put16(t, coverage_at + 2, 0xFFFF);
    const GposKerning k(t);
    // The 65535 entries name four places only: the pair subtable through the 64 written entries,
    // and the lookup itself and two spots near it through the bytes read after them.
    EXPECT_EQ(k.subtable_count(), 4u) << "a place named again is kept once";
    std::mt19937 gen(5);
    ask(k, gen);
}
