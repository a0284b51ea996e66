#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

// The value codec's writer: a whole value, or a message piece by piece in the same bytes, so a
// message need not gather its items into one value first.
class ValueWriter {
public:
    ValueWriter();

    // An array's head: its `count` items follow.
    void array(size_t count);
    void text(std::string_view text);
    void value(const Value& value);
    // The bytes written; the writer starts afresh.
    [[nodiscard]] std::vector<uint8_t> take();

private:
    // Room for `n` bytes past those written.
    uint8_t* _room(size_t n) {
        if (_out.size() - _end < n) _grow(n);
        return _out.data() + _end;
    }
    void _grow(size_t n);
    void _tag(uint8_t t);
    void _varint(uint64_t n);
    void _tagged(uint8_t tag, uint64_t n);
    void _bytes(uint64_t bits, int n);
    void _raw(std::string_view s);
    void _floats(std::span<const float> fs);

    std::vector<uint8_t> _out;  // past `_end`: room, not yet written
    size_t _end = 0;
};
