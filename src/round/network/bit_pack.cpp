#include "round/network/bit_pack.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint64_t WORD_MASK = (uint64_t{1} << BitWriter::WORD_BITS) - 1;
constexpr int64_t WORD_HALF = int64_t{1} << (BitWriter::WORD_BITS - 1);

uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t unzigzag(uint64_t u) { return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1); }


}  // namespace

void BitWriter::put(uint64_t v, int bits) {
    for (int done = 0; done < bits;) {
        if (_at == WORD_BITS || _words.empty()) {
            _words.push_back(0);
            _at = 0;
        }
        const int n = std::min(WORD_BITS - _at, bits - done);
        const uint64_t part = (v >> done) & ((uint64_t{1} << n) - 1);
        _words.back() |= part << _at;
        done += n;
        _at += n;
        _bits += static_cast<size_t>(n);
    }
}

void BitWriter::put_signed(int64_t v) {
    const uint64_t u = zigzag(v);
    const int n = std::min(static_cast<int>(std::bit_width(u)), 63);  // no number coded here comes near 2^62
    put(static_cast<uint64_t>(n), LENGTH_BITS);
    put(u, n);
}

Value::Array BitWriter::words() const {
    Value::Array out;
    out.reserve(_words.size());
    for (uint64_t w : _words) {
        const int64_t s = static_cast<int64_t>(w << (64 - WORD_BITS)) >> (64 - WORD_BITS);
        out.emplace_back(s);
    }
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
