#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/value.h"

// Bits packed for the wire. The value codec has no byte strings, so the bits travel as an array
// of whole numbers of 56 bits each (sign-extended, so a short last word stays short); a reader
// refuses a word out of range and reading past the end.
class BitWriter {
public:
    static constexpr int WORD_BITS = 56;
    static constexpr int LENGTH_BITS = 6;  // a signed number says its width first

    BitWriter() { _words.reserve(WORDS_RESERVED); }
    // The low `bits` (0 to 64) of v, lowest first.
    void put(uint64_t v, int bits);
    void put_bit(bool b) { put(b ? 1 : 0, 1); }
    // A signed number: the width of its zigzag form (up to 63 bits), then those bits.
    void put_signed(int64_t v);
    [[nodiscard]] size_t bit_count() const { return _words.size() * WORD_BITS + static_cast<size_t>(_at); }
    [[nodiscard]] Value::Array words() const;

private:
    static constexpr size_t WORDS_RESERVED = 32;  // a snapshot of eight moving racers, with room

    // The rest of a put that fills the open word.
    void _spill(uint64_t v, int bits);

    std::vector<uint64_t> _words;  // the full ones
    uint64_t _open = 0;            // the word being filled
    int _at = 0;                   // bits used of it
};

// Most numbers fit in the open word: one shift and one or.
inline void BitWriter::put(uint64_t v, int bits) {
    if (bits <= 0) return;
    if (bits < 64) v &= (uint64_t{1} << bits) - 1;
    if (_at + bits < WORD_BITS) {
        _open |= v << _at;
        _at += bits;
        return;
    }
    _spill(v, bits);
}

// Width and number in one put when both fit in 64 bits, as every number coded here does.
inline void BitWriter::put_signed(int64_t v) {
    const uint64_t u = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
    const int n = std::min(static_cast<int>(std::bit_width(u)), 63);  // no number coded here comes near 2^62
    if (n + LENGTH_BITS <= 64) {
        put(static_cast<uint64_t>(n) | (u << LENGTH_BITS), n + LENGTH_BITS);
        return;
    }
    put(static_cast<uint64_t>(n), LENGTH_BITS);
    put(u, n);
}

class BitReader {
public:
    // Nothing when a word is not a whole number of 56 bits.
    [[nodiscard]] static std::optional<BitReader> from(const Value::Array& words);

    // False once anything was read past the end; every later read gives 0.
    [[nodiscard]] bool ok() const { return _ok; }
    uint64_t get(int bits);
    bool get_bit() { return get(1) != 0; }
    int64_t get_signed();

private:
    std::vector<uint64_t> _words;
    size_t _pos = 0;
    bool _ok = true;
};
