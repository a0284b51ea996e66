#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

// Limits a decoder holds an incoming message to; anything beyond them refuses the message.
struct CodecLimits {
    size_t max_bytes = 256 * 1024;  // the whole message
    int max_depth = 16;             // arrays and dictionaries inside each other
    size_t max_items = 16384;       // values in the whole message
    size_t max_text = 4096;         // bytes of one text or key
};

// Why a message was refused, for one log line per peer and cause.
enum class DecodeError {
    OK,
    TOO_BIG,
    TRUNCATED,
    BAD_TAG,
    TOO_DEEP,
    TOO_MANY,
    TEXT_TOO_LONG,
    BAD_TEXT,
    NOT_FINITE,
    DUPLICATE_KEY,
    TRAILING_BYTES,
    NOT_CANONICAL,      // a number in more bytes than it needs, or with bits past 64
    KEYS_OUT_OF_ORDER,  // dictionary keys not in the order the encoder writes them
};

// The wire form of the engine's value, written once for every message: a tag byte per value,
// variable-length integers, little-endian reals. The decoder checks every byte it reads and takes
// only the one form the encoder writes, so an accepted message re-encodes to the same bytes.
class ValueCodec {
public:
    [[nodiscard]] static std::vector<uint8_t> encode(const Value& value);
    [[nodiscard]] static std::optional<Value> decode(std::span<const uint8_t> bytes, const CodecLimits& limits = {},
                                                     DecodeError* error = nullptr);
    [[nodiscard]] static std::string_view error_name(DecodeError error);
};

// Reads a message of a known shape in place, piece by piece, with the decoder's checks and only
// the one form the encoder writes; nothing is built. Any other shape makes a step false, and the
// caller then takes the whole decoder, which gives the verdict: a room reads inputs this way.
class ValueCursor {
public:
    explicit ValueCursor(std::span<const uint8_t> bytes, const CodecLimits& limits = {});

    [[nodiscard]] bool array(size_t& count);
    [[nodiscard]] bool dict(size_t& count);
    // The next key of a dictionary, each after the one before in the encoder's order.
    [[nodiscard]] bool key(std::string_view& key);
    // A text value; the view points into the message.
    [[nodiscard]] bool text(std::string_view& text);
    // Nil, a flag, a whole number, a real, a vec2 or a vec3; false for anything else.
    [[nodiscard]] bool scalar(Value& out);
    [[nodiscard]] bool at_end() const { return _ok && _pos == _in.size(); }

private:
    bool _count(size_t& count, uint8_t tag, size_t min_bytes);
    bool _item();

    std::span<const uint8_t> _in;
    CodecLimits _limits;
    size_t _pos = 0;
    size_t _items = 0;
    std::string_view _last_key;
    bool _ok = true;
};
