#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Pair kerning from an OpenType GPOS table (the "kern" feature's pair adjustments), for fonts
// that keep their kerning there and not in the old "kern" table FreeType reads. Every offset is
// checked against the table: a damaged table gives no kerning, never a bad read.
class GposKerning {
public:
    // Copies what it needs to keep; an empty or unreadable table kerns nothing.
    explicit GposKerning(std::span<const uint8_t> gpos);

    bool is_empty() const { return _subtables.empty(); }
    // Pair subtables kept: each once however often the table names it.
    size_t subtable_count() const { return _subtables.size(); }
    // The advance adjustment after `left` when `right` follows, in font units.
    int16_t adjustment(uint16_t left, uint16_t right) const;

private:
    struct Subtable {
        uint32_t offset;  // of the pair adjustment subtable in the table
    };
    void _collect_lookup(uint32_t lookup, uint32_t& budget);
    [[nodiscard]] bool _pair(uint32_t sub, uint16_t left, uint16_t right, int16_t& out) const;
    int _coverage(uint32_t at, uint16_t glyph) const;
    uint16_t _class_of(uint32_t at, uint16_t glyph) const;
    uint16_t _u16(uint32_t at) const;
    uint32_t _u32(uint32_t at) const;
    bool _has(uint32_t at, uint32_t bytes) const { return at <= _data.size() && bytes <= _data.size() - at; }

    std::vector<uint8_t> _data;
    std::vector<Subtable> _subtables;
};
