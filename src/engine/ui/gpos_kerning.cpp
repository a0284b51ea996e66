/*
 * Reduces a GPOS table to a list of pair subtable offsets once, in the constructor, and answers
 * each kerning query by searching the kept bytes again. The constructor goes from features to the
 * lookups they name and on to the subtables, and adjustment() later tries those in stored order
 * until one decides the pair. Numbers are read through _u16 and _u32, so an offset past the end
 * reads as format 0 or count 0 and the search simply finds nothing there.
 */
#include "engine/ui/gpos_kerning.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint16_t PAIR_ADJUSTMENT = 2;
constexpr uint16_t EXTENSION = 9;
constexpr uint32_t MAX_SUBTABLES = 256;
constexpr uint32_t MAX_READS = 1u << 16;

// Each set bit in the low byte stands for one 16-bit field, so 0x0005 gives 4 bytes; the high byte
// adds nothing.
int value_size(uint16_t format) { return 2 * std::popcount(static_cast<unsigned>(format & 0xFF)); }

// Bytes before the x advance inside a value record, or -1 when it has none.
int x_advance_at(uint16_t format) {
    // Fields are stored in bit order, so only bits 0 and 1 can come before the advance: 0x0005
    // puts it at byte 2, 0x0004 at byte 0.
    if (!(format & 0x0004)) return -1;
    return 2 * std::popcount(static_cast<unsigned>(format & 0x0003));
}

}  // namespace

uint16_t GposKerning::_u16(uint32_t at) const {
    if (!_has(at, 2)) return 0;
    return static_cast<uint16_t>(_data[at] << 8 | _data[at + 1]);
}

uint32_t GposKerning::_u32(uint32_t at) const { return static_cast<uint32_t>(_u16(at)) << 16 | _u16(at + 2); }

GposKerning::GposKerning(std::span<const uint8_t> gpos) : _data(gpos.begin(), gpos.end()) {
    if (!_has(0, 10) || _u16(0) != 1) return;
    const uint32_t features = _u16(6);
    const uint32_t lookups = _u16(8);
    // Counts claim up to 65535 entries and records may all name the same list: a budget of
    // entries read, and one mark per lookup, keep a hostile table as cheap as a real one.
    uint32_t budget = MAX_READS;
    // Indexed by a 16-bit lookup number: 65536 marks cover every value _u16 can return, so no
    // index needs a range test.
    std::vector<bool> wanted(0x10000, false);
    const uint16_t feature_count = _u16(features);
    for (uint32_t i = 0; i < feature_count && _has(features + 2 + i * 6, 6) && budget > 0; ++i, --budget) {
        const uint32_t record = features + 2 + i * 6;
        if (_data[record] != 'k' || _data[record + 1] != 'e' || _data[record + 2] != 'r' || _data[record + 3] != 'n')
            continue;
        // This offset counts from the start of the feature list, not from the record that holds
        // it.
        const uint32_t feature = features + _u16(record + 4);
        const uint16_t count = _u16(feature + 2);
        for (uint32_t j = 0; j < count && _has(feature + 4 + j * 2, 2) && budget > 0; ++j, --budget) {
            wanted[_u16(feature + 4 + j * 2)] = true;
        }
    }
    const uint16_t lookup_count = _u16(lookups);
    // Goes in lookup list order, whatever order the features name them in; adjustment() stops at
    // the first match, so the order decides the result.
    for (uint32_t index = 0; index < lookup_count && budget > 0; ++index) {
        if (wanted[index]) _collect_lookup(lookups + _u16(lookups + 2 + index * 2u), budget);
    }
}

// Takes the budget by reference, so the limit holds over all lookups together and not for each
// one.
void GposKerning::_collect_lookup(uint32_t lookup, uint32_t& budget) {
    const uint16_t type = _u16(lookup);
    const uint16_t count = _u16(lookup + 4);
    for (uint32_t i = 0; i < count && _subtables.size() < MAX_SUBTABLES && budget > 0; ++i, --budget) {
        uint32_t sub = lookup + _u16(lookup + 6 + i * 2);
        uint16_t sub_type = type;
        // An extension subtable only wraps another: the real type is at byte 2 and a 32-bit
        // offset, counted from the wrapper itself, at byte 4. The type must be read before sub
        // moves.
        if (type == EXTENSION) {
            sub_type = _u16(sub + 2);
            sub = sub + _u32(sub + 4);
        }
        // Compares the final offset, so a subtable reached both directly and through an extension
        // is kept once.
        const bool known =
            std::any_of(_subtables.begin(), _subtables.end(), [sub](const Subtable& s) { return s.offset == sub; });
        if (sub_type == PAIR_ADJUSTMENT && _has(sub, 10) && !known) _subtables.push_back({sub});
    }
}

// Returns the glyph's coverage index, or -1 when it is not covered. In format 1 the index is the
// place in the glyph list; in format 2 each range has a start index, so a range 10 to 20 starting
// at 5 gives glyph 12 the index 7.
int GposKerning::_coverage(uint32_t at, uint16_t glyph) const {
    const uint16_t format = _u16(at);
    const uint16_t count = _u16(at + 2);
    if (format == 1) {
        // Needs ascending glyph ids. In an unsorted list it may miss a glyph, but it still ends,
        // as the span shrinks at each step.
        for (uint32_t lo = 0, hi = count; lo < hi;) {
            const uint32_t mid = (lo + hi) / 2;
            const uint16_t g = _u16(at + 4 + mid * 2);
            if (g == glyph) return static_cast<int>(mid);
            if (g < glyph)
                lo = mid + 1;
            else
                hi = mid;
        }
    } else if (format == 2) {
        // Ranges past the end of the table cannot match; a count that claims them stops there.
        for (uint32_t i = 0; i < count && _has(at + 4 + i * 6, 6); ++i) {
            const uint32_t r = at + 4 + i * 6;
            if (glyph >= _u16(r) && glyph <= _u16(r + 2)) return _u16(r + 4) + (glyph - _u16(r));
        }
    }
    return -1;
}

// A glyph that no entry lists gets class 0, which is a real class with its own row and column in
// the pair matrix, not a failure.
uint16_t GposKerning::_class_of(uint32_t at, uint16_t glyph) const {
    const uint16_t format = _u16(at);
    if (format == 1) {
        const uint16_t start = _u16(at + 2);
        const uint16_t count = _u16(at + 4);
        return glyph >= start && glyph - start < count ? _u16(at + 6 + (glyph - start) * 2u) : 0;
    }
    if (format == 2) {
        const uint16_t count = _u16(at + 2);
        for (uint32_t i = 0; i < count && _has(at + 4 + i * 6, 6); ++i) {
            const uint32_t r = at + 4 + i * 6;
            if (glyph >= _u16(r) && glyph <= _u16(r + 2)) return _u16(r + 4);
        }
    }
    return 0;
}

// False means this subtable does not decide the pair and the next may be tried. True ends the
// search, even when the adjustment is 0.
bool GposKerning::_pair(uint32_t sub, uint16_t left, uint16_t right, int16_t& out) const {
    const int covered = _coverage(sub + _u16(sub + 2), left);
    if (covered < 0) return false;
    const uint16_t format1 = _u16(sub + 4);
    const uint16_t format2 = _u16(sub + 6);
    const int advance = x_advance_at(format1);
    // Both value records count towards the size, though only the first glyph's advance is read.
    const uint32_t record = static_cast<uint32_t>(value_size(format1) + value_size(format2));
    if (_u16(sub) == 1) {
        if (static_cast<uint32_t>(covered) >= _u16(sub + 8)) return false;
        const uint32_t set = sub + _u16(sub + 10 + static_cast<uint32_t>(covered) * 2);
        const uint16_t count = _u16(set);
        // Each entry begins with the second glyph's id. With format1 0x0004 and format2 0 an entry
        // takes 4 bytes and its advance is at byte 2.
        const uint32_t stride = 2 + record;
        for (uint32_t lo = 0, hi = count; lo < hi;) {
            const uint32_t mid = (lo + hi) / 2;
            const uint32_t at = set + 2 + mid * stride;
            const uint16_t second = _u16(at);
            if (second == right) {
                out = advance < 0 ? 0 : static_cast<int16_t>(_u16(at + 2 + static_cast<uint32_t>(advance)));
                return true;
            }
            if (second < right)
                lo = mid + 1;
            else
                hi = mid;
        }
        return false;
    }
    if (_u16(sub) == 2) {
        const uint16_t class1 = _class_of(sub + _u16(sub + 8), left);
        const uint16_t class2 = _class_of(sub + _u16(sub + 10), right);
        const uint16_t count1 = _u16(sub + 12);
        const uint16_t count2 = _u16(sub + 14);
        if (class1 >= count1 || class2 >= count2) return false;
        // The matrix is stored row by row: with count2 5, class1 2 and class2 3 it is record 13.
        // The test above keeps class2 from running into the next row.
        const uint32_t at = sub + 16 + (static_cast<uint32_t>(class1) * count2 + class2) * record;
        out = advance < 0 ? 0 : static_cast<int16_t>(_u16(at + static_cast<uint32_t>(advance)));
        return true;
    }
    return false;
}

int16_t GposKerning::adjustment(uint16_t left, uint16_t right) const {
    int16_t value = 0;
    for (const Subtable& s : _subtables) {
        if (_pair(s.offset, left, right, value)) return value;
    }
    return 0;
}
