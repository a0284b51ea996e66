#pragma once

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

    void put(uint64_t v, int bits);
    void put_bit(bool b) { put(b ? 1 : 0, 1); }
    // A signed number: the width of its zigzag form (up to 63 bits), then those bits.
    void put_signed(int64_t v);
    [[nodiscard]] size_t bit_count() const { return _bits; }
    [[nodiscard]] Value::Array words() const;

private:
    std::vector<uint64_t> _words;
    size_t _bits = 0;
    int _at = 0;  // bits used of the last word
};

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
