#include "engine/net/value_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "engine/net/value_tags.h"

namespace {

constexpr size_t BYTES_RESERVED = 256;  // most messages (a snapshot, an input) at once
constexpr size_t VARINT_BYTES_MAX = 10;

// The readers give nothing for non-finite numbers; such a value goes out as NaN, which every
// decoder refuses.
double raw_real(const Value& v) {
    if (auto r = v.as_real()) return *r;
    return std::nan("");
}
std::array<float, 2> raw_vec2(const Value& v) {
    if (auto r = v.as_vec2()) return {r->x, r->y};
    return {NAN, NAN};
}
std::array<float, 3> raw_vec3(const Value& v) {
    if (auto r = v.as_vec3()) return {r->x, r->y, r->z};
    return {NAN, NAN, NAN};
}

uint64_t zigzag(int64_t n) { return (static_cast<uint64_t>(n) << 1) ^ static_cast<uint64_t>(n >> 63); }

// Seven bits a byte, lowest first; the end of what was written.
uint8_t* varint_at(uint8_t* p, uint64_t n) {
    for (; n >= 0x80; n >>= 7) *p++ = static_cast<uint8_t>(n | 0x80);
    *p++ = static_cast<uint8_t>(n);
    return p;
}

}  // namespace

ValueWriter::ValueWriter() { _out.reserve(BYTES_RESERVED); }

std::vector<uint8_t> ValueWriter::take() {
    _out.resize(_end);
    _end = 0;
    return std::move(_out);
}

void ValueWriter::array(size_t count) { _tagged(value_tags::ARRAY, count); }

void ValueWriter::text(std::string_view text) {
    _tagged(value_tags::TEXT, text.size());
    _raw(text);
}

void ValueWriter::value(const Value& v) {
    using namespace value_tags;
    switch (v.type()) {
        case Value::Type::NIL: _tag(NIL); break;
        case Value::Type::BOOL: _tag(*v.as_bool() ? TRUE : FALSE); break;
        case Value::Type::INT: _tagged(INT, zigzag(*v.as_int())); break;
        case Value::Type::REAL: _tag(REAL); _bytes(std::bit_cast<uint64_t>(raw_real(v)), 8); break;
        case Value::Type::TEXT: text(*v.as_text()); break;
        case Value::Type::VEC2: _tag(VEC2); _floats(raw_vec2(v)); break;
        case Value::Type::VEC3: _tag(VEC3); _floats(raw_vec3(v)); break;
        case Value::Type::FLOATS:
            _tagged(FLOATS, v.as_floats()->size());
            _floats(*v.as_floats());
            break;
        case Value::Type::ARRAY:
            array(v.as_array()->size());
            for (const Value& item : *v.as_array()) value(item);
            break;
        case Value::Type::DICT:
            _tagged(DICT, v.as_dict()->size());
            for (const auto& [key, item] : *v.as_dict()) {
                _varint(key.size());
                _raw(key);
                value(item);
            }
            break;
    }
}

// Grown a lot at a time, so each piece is written without a check per byte.
void ValueWriter::_grow(size_t n) { _out.resize(std::max({_out.capacity(), 2 * _out.size(), _end + n})); }

void ValueWriter::_tag(uint8_t t) {
    *_room(1) = t;
    ++_end;
}

void ValueWriter::_varint(uint64_t n) {
    uint8_t* const start = _room(VARINT_BYTES_MAX);
    _end += static_cast<size_t>(varint_at(start, n) - start);
}

// A tag and the number after it (a count, a length, an integer) in one piece of room.
void ValueWriter::_tagged(uint8_t tag, uint64_t n) {
    uint8_t* const start = _room(1 + VARINT_BYTES_MAX);
    *start = tag;
    _end += static_cast<size_t>(varint_at(start + 1, n) - start);
}

// Little-endian, whatever the machine's order.
void ValueWriter::_bytes(uint64_t bits, int n) {
    uint8_t* p = _room(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
    _end += static_cast<size_t>(n);
}

void ValueWriter::_raw(std::string_view s) {
    std::copy(s.begin(), s.end(), _room(s.size()));
    _end += s.size();
}

void ValueWriter::_floats(std::span<const float> fs) {
    uint8_t* p = _room(4 * fs.size());
    for (float f : fs) {
        const auto bits = std::bit_cast<uint32_t>(f);
        for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(bits >> (8 * i));
    }
    _end += 4 * fs.size();
}
