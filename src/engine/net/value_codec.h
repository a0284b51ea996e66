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
