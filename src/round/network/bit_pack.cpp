/*
 * Closes full words for the writer and reads them back as one run of bits, lowest first. Plain
 * fields carry no width, so a reader has to ask for the same widths in the same order as they were
 * put.
 */
#include "round/network/bit_pack.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint64_t WORD_MASK = (uint64_t{1} << BitWriter::WORD_BITS) - 1;
constexpr int64_t WORD_HALF = int64_t{1} << (BitWriter::WORD_BITS - 1);

// Undoes the zigzag form: 0, 1, 2, 3 give 0, -1, 1, -2.
int64_t unzigzag(uint64_t u) { return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1); }

int64_t sign_extended(uint64_t w) {
    constexpr int SPARE = 64 - BitWriter::WORD_BITS;
    return static_cast<int64_t>(w << SPARE) >> SPARE;
}

}  // namespace

void BitWriter::_spill(uint64_t v, int bits) {
    // At least 1, since put and this method leave _at below 56. With _at at 50, a 10-bit put
    // closes the word with 6 bits and opens the next with 4.
    const int room = WORD_BITS - _at;
    _words.push_back((_open | (v << _at)) & WORD_MASK);
    v >>= room;
    bits -= room;
    for (; bits >= WORD_BITS; bits -= WORD_BITS, v >>= WORD_BITS) _words.push_back(v & WORD_MASK);
    _open = v;
    _at = bits;
}

Value::Array BitWriter::words() const {
    Value::Array out;
    out.reserve(_words.size() + 1);
    for (uint64_t w : _words) out.emplace_back(sign_extended(w));
    if (_at > 0) out.emplace_back(sign_extended(_open));
    return out;
}

std::optional<BitReader> BitReader::from(const Value::Array& words) {
    BitReader r;
    r._words.reserve(words.size());
    for (const Value& v : words) {
        const auto n = v.as_int();
        if (!n || *n < -WORD_HALF || *n >= WORD_HALF) return std::nullopt;
        r._words.push_back(static_cast<uint64_t>(*n) & WORD_MASK);
    }
    return r;
}

uint64_t BitReader::get(int bits) {
    if (!_ok || bits <= 0) return 0;
    // Counts whole words, so the unused high bits of the last word can still be read.
    if (_pos + static_cast<size_t>(bits) > _words.size() * BitWriter::WORD_BITS) {
        _ok = false;
        return 0;
    }
    uint64_t v = 0;
    for (int done = 0; done < bits;) {
        const size_t at = _pos % BitWriter::WORD_BITS;
        const int n = std::min(BitWriter::WORD_BITS - static_cast<int>(at), bits - done);
        const uint64_t part = (_words[_pos / BitWriter::WORD_BITS] >> at) & ((uint64_t{1} << n) - 1);
        v |= part << done;
        done += n;
        _pos += static_cast<size_t>(n);
    }
    return v;
}

int64_t BitReader::get_signed() { return unzigzag(get(static_cast<int>(get(BitWriter::LENGTH_BITS)))); }
