/*
 * Reads the tagged wire form in two ways over one set of checked primitives. ValueCodec::decode
 * runs a recursive Reader that builds a Value and keeps the first reason for refusal; ValueCursor
 * walks the same bytes under its caller's direction and answers only true or false. Both lend
 * their read position to In, which does the bounds, number and text checks, so the two cannot
 * drift apart on those. Limits are tested before memory is set aside for a claimed count. Encoding
 * is left to ValueWriter.
 */
#include "engine/net/value_codec.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/net/value_tags.h"
#include "engine/net/value_writer.h"

namespace {

using namespace value_tags;

// Decodes each sequence to its code point, because the bit patterns alone do not show a bad one:
// C0 AF has a proper lead and continuation byte but yields 0x2F, below the 0x80 that two bytes
// must reach, and is refused.
bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<uint8_t>(s[i]);
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Must come before the continuation bytes are read, or a lead byte at the end of the text
        // would read past it.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<uint8_t>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        static constexpr std::array<uint32_t, 5> MIN = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < MIN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// The checked primitives of the wire form, over a message and a read position.
struct In {
    std::span<const uint8_t> in;
    // A reference to the owner's position: each read moves the Reader or cursor itself, and a
    // failed read does not put it back.
    size_t& pos;
    DecodeError& error;

    bool refuse(DecodeError e) {
        // The first cause stays; a later refusal while the calls unwind cannot replace it.
        if (error == DecodeError::OK) error = e;
        return false;
    }
    bool byte(uint8_t& out) {
        if (pos >= in.size()) return refuse(DecodeError::TRUNCATED);
        out = in[pos++];
        return true;
    }
    // Seven bits a byte, lowest first, with the high bit meaning that more follow. AC 02 gives
    // 0x2C + (2 << 7) = 300; 80 00 would be a longer zero and is refused.
    bool varint(uint64_t& out) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = 0;
            if (!byte(b)) return false;
            if (b & 0x80) {
                out |= static_cast<uint64_t>(b & 0x7F) << shift;
                continue;
            }
            // A zero last byte after others is a longer form of a shorter number; the tenth byte
            // has room for one bit only.
            if (shift > 0 && b == 0) return refuse(DecodeError::NOT_CANONICAL);
            if (shift == 63 && b > 1) return refuse(DecodeError::NOT_CANONICAL);
            out |= static_cast<uint64_t>(b) << shift;
            return true;
        }
        // Reached only when the tenth byte still asks for another.
        return refuse(DecodeError::BAD_TAG);
    }
    bool fixed(uint64_t& bits, int n) {
        // The position never passes the end, so the subtraction cannot wrap, while adding to the
        // position might.
        if (in.size() - pos < static_cast<size_t>(n)) return refuse(DecodeError::TRUNCATED);
        bits = 0;
        for (int i = 0; i < n; ++i) bits |= static_cast<uint64_t>(in[pos++]) << (8 * i);
        return true;
    }
    bool finite_float(float& out) {
        uint64_t bits = 0;
        if (!fixed(bits, 4)) return false;
        out = std::bit_cast<float>(static_cast<uint32_t>(bits));
        if (!std::isfinite(out)) return refuse(DecodeError::NOT_FINITE);
        return true;
    }
    bool text(std::string_view& out, size_t max_text) {
        uint64_t n = 0;
        if (!varint(n)) return false;
        // Both tests on the length come before the view is made, so it stays inside the message.
        // The view is good only as long as the message's bytes are.
        if (n > max_text) return refuse(DecodeError::TEXT_TOO_LONG);
        if (n > in.size() - pos) return refuse(DecodeError::TRUNCATED);
        out = std::string_view(reinterpret_cast<const char*>(in.data() + pos), n);
        pos += n;
        if (!valid_utf8(out)) return refuse(DecodeError::BAD_TEXT);
        return true;
    }
    // The scalars, after their tag; false for a tag that is none.
    bool scalar(uint8_t t, Value& out) {
        switch (t) {
            case NIL: out = Value(); return true;
            case FALSE: out = Value(false); return true;
            case TRUE: out = Value(true); return true;
            case INT: {
                uint64_t n = 0;
                if (!varint(n)) return false;
                // Undoes the zigzag that keeps small negative numbers short: the low bit is the
                // sign, and ~(n & 1) + 1 is all zeros or all ones. 4 gives 2; 3 gives 1 with every
                // bit flipped, which is -2.
                out = Value(static_cast<int64_t>((n >> 1) ^ (~(n & 1) + 1)));
                return true;
            }
            case REAL: {
                uint64_t bits = 0;
                if (!fixed(bits, 8)) return false;
                const double d = std::bit_cast<double>(bits);
                if (!std::isfinite(d)) return refuse(DecodeError::NOT_FINITE);
                out = Value(d);
                return true;
            }
            case VEC2: {
                glm::vec2 v;
                if (!finite_float(v.x) || !finite_float(v.y)) return false;
                out = Value(v);
                return true;
            }
            case VEC3: {
                glm::vec3 v;
                if (!finite_float(v.x) || !finite_float(v.y) || !finite_float(v.z)) return false;
                out = Value(v);
                return true;
            }
            // Leaves the error untouched, which is how Reader::value tells an unknown tag from a
            // scalar that was cut short or malformed.
            default: return false;
        }
    }
};

class Reader {
public:
    Reader(std::span<const uint8_t> in, const CodecLimits& limits) : _in(in), _limits(limits) {}
    // A copy's `_at` would still refer to the position and error of the first object.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    DecodeError error() const { return _error; }
    bool at_end() const { return _pos == _in.size(); }

    std::optional<Value> value(int depth) {
        // The outermost value has depth 0, so a value at depth max_depth is still read. The test
        // also bounds the recursion, whatever the message claims.
        if (depth > _limits.max_depth) return fail(DecodeError::TOO_DEEP);
        // Counts containers as well as what they hold; a float array is one item and dictionary
        // keys are not counted.
        if (++_items > _limits.max_items) return fail(DecodeError::TOO_MANY);
        uint8_t t = 0;
        if (!_at.byte(t)) return std::nullopt;
        switch (t) {
            case TEXT: {
                std::string_view s;
                if (!_at.text(s, _limits.max_text)) return std::nullopt;
                return Value(s);
            }
            case FLOATS: return float_array();
            case ARRAY: return array(depth);
            case DICT: return dict(depth);
            default: {
                Value v;
                if (_at.scalar(t, v)) return v;
                if (_error == DecodeError::OK) return fail(DecodeError::BAD_TAG);
                return std::nullopt;
            }
        }
    }

private:
    std::nullopt_t fail(DecodeError e) {
        _at.refuse(e);
        return std::nullopt;
    }
    // A count of things each at least `min_bytes` long must fit in what is left.
    bool count(uint64_t& n, size_t min_bytes) {
        if (!_at.varint(n)) return false;
        // The cap comes first to keep the product below small. The second test stops a short
        // message from claiming a large array: 3 floats need 12 bytes left, 3 array items at least
        // 3.
        if (n > _limits.max_items) return _at.refuse(DecodeError::TOO_MANY);
        if (n * min_bytes > _in.size() - _pos) return _at.refuse(DecodeError::TRUNCATED);
        return true;
    }
    std::optional<Value> float_array() {
        uint64_t n = 0;
        if (!count(n, 4)) return std::nullopt;
        Value::Floats fs(n);
        for (float& f : fs) {
            if (!_at.finite_float(f)) return std::nullopt;
        }
        return Value(std::move(fs));
    }
    std::optional<Value> array(int depth) {
        uint64_t n = 0;
        if (!count(n, 1)) return std::nullopt;
        Value::Array items;
        items.reserve(n);
        for (uint64_t i = 0; i < n; ++i) {
            auto item = value(depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }
    std::optional<Value> dict(int depth) {
        uint64_t n = 0;
        // Two bytes is the shortest member: the zero length of an empty key and a value that is a
        // tag alone.
        if (!count(n, 2)) return std::nullopt;
        Value::Dict members;
        for (uint64_t i = 0; i < n; ++i) {
            std::string_view view;
            if (!_at.text(view, _limits.max_text)) return std::nullopt;
            std::string key(view);
            auto item = value(depth + 1);
            if (!item) return std::nullopt;
            // The encoder writes keys in increasing byte order; each must come after the last.
            if (!members.empty()) {
                // Order is judged after the member's value is read, so a fault inside that value
                // is the one reported.
                const std::string& last = members.rbegin()->first;
                if (key == last) return fail(DecodeError::DUPLICATE_KEY);
                if (key < last) return fail(DecodeError::KEYS_OUT_OF_ORDER);
            }
            members.emplace_hint(members.end(), std::move(key), std::move(*item));
        }
        return std::optional<Value>(std::in_place, std::move(members));
    }

    std::span<const uint8_t> _in;
    // Held by reference: the limits must outlive the Reader, as they do within decode.
    const CodecLimits& _limits;
    size_t _pos = 0;
    size_t _items = 0;
    DecodeError _error = DecodeError::OK;
    // Takes its own copy of `_in`, so it has to be declared after it.
    In _at{_in, _pos, _error};
};

}  // namespace

std::vector<uint8_t> ValueCodec::encode(const Value& value) {
    ValueWriter w;
    w.value(value);
    return w.take();
}

// `error` may be null. When given, it is set on every return, to OK on success.
std::optional<Value> ValueCodec::decode(std::span<const uint8_t> bytes, const CodecLimits& limits, DecodeError* error) {
    auto report = [&](DecodeError e) {
        if (error) *error = e;
    };
    if (bytes.size() > limits.max_bytes) {
        report(DecodeError::TOO_BIG);
        return std::nullopt;
    }
    Reader reader(bytes, limits);
    auto value = reader.value(0);
    if (!value) {
        report(reader.error());
        return std::nullopt;
    }
    // One message is one value; without this, bytes left over would be accepted and lost on
    // encoding again.
    if (!reader.at_end()) {
        report(DecodeError::TRAILING_BYTES);
        return std::nullopt;
    }
    report(DecodeError::OK);
    return value;
}

std::string_view ValueCodec::error_name(DecodeError error) {
    // Indexed by the enum's value, so the names must keep the order of DecodeError.
    static constexpr std::array<std::string_view, 13> NAMES = {
        "ok",           "too big",    "truncated",  "bad tag",       "too deep",       "too many values",
        "text too long", "bad text",  "not finite", "duplicate key", "trailing bytes", "not canonical",
        "keys out of order",
    };
    const auto i = static_cast<size_t>(error);
    return i < NAMES.size() ? NAMES[i] : "unknown";
}

ValueCursor::ValueCursor(std::span<const uint8_t> bytes, const CodecLimits& limits)
    : _in(bytes), _limits(limits), _ok(bytes.size() <= limits.max_bytes) {}

bool ValueCursor::_item() {
    // `_ok` is never set back to true: after one failed step each later one fails too, and a
    // caller may check just the last. What a failed step leaves in its output is not to be used.
    if (++_items > _limits.max_items) _ok = false;
    return _ok;
}

bool ValueCursor::_count(size_t& count, uint8_t tag, size_t min_bytes) {
    DecodeError error = DecodeError::OK;
    // The cause recorded here is dropped; a caller who wants it runs decode on the same bytes.
    In at{_in, _pos, error};
    uint8_t t = 0;
    uint64_t n = 0;
    if (!_item() || !at.byte(t) || t != tag || !at.varint(n) || n > _limits.max_items ||
        n * min_bytes > _in.size() - _pos) {
        return _ok = false;
    }
    count = static_cast<size_t>(n);
    return true;
}

bool ValueCursor::array(size_t& count) { return _count(count, ARRAY, 1); }

// Keys are checked against the last one read: a dictionary inside another's value is not read so.
bool ValueCursor::dict(size_t& count) {
    // A view with no data pointer means that no key was read yet. An empty key does have a pointer
    // into the message, so a second empty key is still refused.
    _last_key = {};
    return _count(count, DICT, 2);
}

bool ValueCursor::key(std::string_view& key) {
    DecodeError error = DecodeError::OK;
    In at{_in, _pos, error};
    // Keys come in increasing byte order, each once; the first of a dictionary may be empty.
    if (!_ok || !at.text(key, _limits.max_text) || (_last_key.data() && key <= _last_key)) return _ok = false;
    _last_key = key;
    return true;
}

bool ValueCursor::text(std::string_view& text) {
    DecodeError error = DecodeError::OK;
    In at{_in, _pos, error};
    uint8_t t = 0;
    if (!_item() || !at.byte(t) || t != TEXT || !at.text(text, _limits.max_text)) return _ok = false;
    return true;
}

bool ValueCursor::scalar(Value& out) {
    DecodeError error = DecodeError::OK;
    In at{_in, _pos, error};
    uint8_t t = 0;
    if (!_item() || !at.byte(t) || !at.scalar(t, out)) return _ok = false;
    return true;
}
