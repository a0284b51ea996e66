/*
 * Checks a codec that turns a Value into tagged bytes and back, and a cursor that reads the same
 * bytes step by step without building the whole tree. Hand-written messages pin the exact cause of
 * each refusal, and seeded random ones look for faults. One rule runs through the tests: a value
 * has a single byte form, so whatever decode accepts must encode to the same bytes again. The
 * cursor is held to the decoder's rules and limits.
 */
#include "engine/net/value_codec.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Mixes the value types, an empty nested array and non-ASCII text, and also seeds both fuzz tests.
// The keys are listed out of order, yet the encoded form must have them increasing or decode would
// refuse it.
Value sample() {
    return Value(Value::Dict{
        {"name", Value("ANA")},
        {"n", Value(int64_t{-123456789012})},
        {"t", Value(12.5)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"none", Value()},
        {"move", Value(glm::vec2(0.5f, -1.0f))},
        {"pos", Value(glm::vec3(1.0f, 2.0f, 3.0f))},
        {"snap", Value(Value::Floats{1.0f, -2.5f, 3.25f})},
        {"list", Value(Value::Array{Value(1), Value("ă ș ț"), Value(Value::Array{})})},
    });
}

std::optional<Value> decode(const Bytes& b, DecodeError* e = nullptr, CodecLimits limits = {}) {
    return ValueCodec::decode(b, limits, e);
}

}  // namespace

TEST(ValueCodec, EveryTypeRoundTrips) {
    const Value v = sample();
    const auto back = decode(ValueCodec::encode(v));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
    // Zero, the two extremes, and 63 and -64, the last numbers whose payload fits in one byte; 64
    // already takes two.
    for (int64_t n : {int64_t{0}, int64_t{-1}, int64_t{63}, int64_t{-64}, std::numeric_limits<int64_t>::max(),
                      std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(decode(ValueCodec::encode(Value(n))), Value(n));
    }
}

TEST(ValueCodec, SmallIntegersTakeTwoBytes) {
    // One byte for the tag and one for the number.
    EXPECT_EQ(ValueCodec::encode(Value(5)).size(), 2u);
    EXPECT_EQ(ValueCodec::encode(Value(-60)).size(), 2u);
}

TEST(ValueCodec, MalformedMessagesAreRefusedWithTheirCause) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Bytes nan_real = {4};
    uint64_t bits;
    const double dnan = std::nan("");
    std::memcpy(&bits, &dnan, 8);
    // Shifting writes the low byte first whatever the byte order of the machine running the test.
    for (int i = 0; i < 8; ++i) nan_real.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    uint32_t fbits;
    std::memcpy(&fbits, &nan, 4);
    // The first component is a plain 0.0 and only the second is NaN, so a check of the first alone
    // would let this through.
    Bytes nan_vec2 = {6, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) nan_vec2.push_back(static_cast<uint8_t>(fbits >> (8 * i)));

    struct Case {
        const char* what;
        Bytes bytes;
        DecodeError error;
    };
    // The cause is compared exactly, not just the refusal. A key repeated at once is
    // DUPLICATE_KEY, but a, b, a is KEYS_OUT_OF_ORDER, because the last a is compared with b, the
    // key just before it.
    const Case cases[] = {
        {"empty", {}, DecodeError::TRUNCATED},
        {"unknown tag", {200}, DecodeError::BAD_TAG},
        {"text longer than the message", {5, 10, 'a'}, DecodeError::TRUNCATED},
        {"array count far beyond the bytes", {9, 0xFF, 0xFF, 0xFF, 0x7F}, DecodeError::TOO_MANY},
        {"floats count beyond the bytes", {8, 3, 0, 0, 0, 0}, DecodeError::TRUNCATED},
        {"NaN real", nan_real, DecodeError::NOT_FINITE},
        {"NaN vector", nan_vec2, DecodeError::NOT_FINITE},
        {"broken UTF-8", {5, 2, 0xC3, 0x28}, DecodeError::BAD_TEXT},
        {"overlong UTF-8", {5, 2, 0xC0, 0xAF}, DecodeError::BAD_TEXT},
        {"duplicate key", {10, 2, 1, 'a', 0, 1, 'a', 0}, DecodeError::DUPLICATE_KEY},
        {"bytes after the value", {0, 0}, DecodeError::TRAILING_BYTES},
        {"endless varint", {3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, DecodeError::BAD_TAG},
        {"overlong zero", {3, 0x80, 0x00}, DecodeError::NOT_CANONICAL},
        {"overlong one", {3, 0x82, 0x80, 0x00}, DecodeError::NOT_CANONICAL},
        {"overlong text length", {5, 0x81, 0x00, 'a'}, DecodeError::NOT_CANONICAL},
        {"overlong array count", {9, 0x80, 0x00}, DecodeError::NOT_CANONICAL},
        {"bits past 64", {3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}, DecodeError::NOT_CANONICAL},
        {"bits far past 64", {3, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x7E}, DecodeError::NOT_CANONICAL},
        {"keys out of order", {10, 2, 1, 'b', 0, 1, 'a', 0}, DecodeError::KEYS_OUT_OF_ORDER},
        {"shorter key after a longer one", {10, 2, 2, 'a', 'b', 0, 1, 'a', 0}, DecodeError::KEYS_OUT_OF_ORDER},
        {"repeat after another key", {10, 3, 1, 'a', 0, 1, 'b', 0, 1, 'a', 0}, DecodeError::KEYS_OUT_OF_ORDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodeError e = DecodeError::OK;
        EXPECT_FALSE(decode(c.bytes, &e));
        EXPECT_EQ(e, c.error) << ValueCodec::error_name(e);
    }
}

TEST(ValueCodec, LimitsBoundDepthCountTextAndSize) {
    Value deep;
    // Wraps a nil in 20 arrays, one inside the other, which is deeper than the default limits
    // allow.
    for (int i = 0; i < 20; ++i) deep = Value(Value::Array{deep});
    DecodeError e = DecodeError::OK;
    EXPECT_FALSE(decode(ValueCodec::encode(deep), &e));
    EXPECT_EQ(e, DecodeError::TOO_DEEP);

    CodecLimits small;
    small.max_items = 10;
    EXPECT_FALSE(decode(ValueCodec::encode(Value(Value::Array(20, Value(1)))), &e, small));
    EXPECT_EQ(e, DecodeError::TOO_MANY);

    // Back to the defaults, so the limit from the previous step cannot be the one that refuses
    // this message.
    small = {};
    small.max_text = 3;
    EXPECT_FALSE(decode(ValueCodec::encode(Value("long")), &e, small));
    EXPECT_EQ(e, DecodeError::TEXT_TOO_LONG);

    small = {};
    small.max_bytes = 16;
    // The text alone is 40 bytes against a cap of 16 for the whole message, so the size is
    // reported as the cause.
    EXPECT_FALSE(decode(ValueCodec::encode(Value(std::string(40, 'x'))), &e, small));
    EXPECT_EQ(e, DecodeError::TOO_BIG);
}

TEST(ValueCodec, NonFiniteValuesAreRefusedByTheReceiver) {
    // The infinity sits inside an array, so the finite check has to reach nested values too.
    const Value v(Value::Array{Value(std::numeric_limits<double>::infinity())});
    EXPECT_FALSE(decode(ValueCodec::encode(v)));
}

// Mutated valid messages and random bytes: every outcome is a value or a refusal, never a fault.
TEST(ValueCodecFuzz, MutatedAndRandomBytesNeverFault) {
    // A fixed seed makes a failing round repeat on the next run.
    Random rng(77);
    const Bytes valid = ValueCodec::encode(sample());
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes b = valid;
        // One to four bytes are overwritten. A new byte may equal the old one, so a mutated
        // message can still be valid.
        const int flips = 1 + static_cast<int>(rng.below(4));
        for (int k = 0; k < flips; ++k) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next_u32());
        // About one round in four also cuts the message short, possibly down to nothing.
        if (rng.below(4) == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        if (!decode(b)) ++refused;
        Bytes junk(rng.below(64));
        for (auto& x : junk) x = static_cast<uint8_t>(rng.next_u32());
        (void)decode(junk);
    }
    // Guards the test itself: with no refusals at all, the mutations would not be reaching the
    // decoder's checks.
    EXPECT_GT(refused, 0);
}

TEST(ValueCodec, TheLongestNumbersAreTaken) {
    struct Case {
        Bytes bytes;
        int64_t value;
    };
    const Case cases[] = {
        {{3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, std::numeric_limits<int64_t>::min()},
        {{3, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, std::numeric_limits<int64_t>::max()},
        {{3, 0x80, 0x01}, 64},
        {{3, 0x00}, 0},
    };
    for (const Case& c : cases) {
        DecodeError e = DecodeError::OK;
        const auto v = decode(c.bytes, &e);
        ASSERT_TRUE(v) << ValueCodec::error_name(e);
        EXPECT_EQ(v->as_int(), c.value);
        // Encoding has to give back the very same bytes, so these are the accepted forms and not
        // merely tolerated ones.
        EXPECT_EQ(ValueCodec::encode(*v), c.bytes);
    }
    // The empty key comes first and the key starting with 0xC3 last. Bytes must compare as
    // unsigned: as a signed char, 0xC3 would be negative and sort before 'a'.
    const auto keys = decode({10, 4, 0, 0, 1, 'a', 0, 1, 'b', 0, 2, 0xC3, 0xA9, 0});
    ASSERT_TRUE(keys) << "keys in increasing byte order are taken";
}

// Whatever the decoder takes is the encoder's own form: it re-encodes to the same bytes.
TEST(ValueCodecFuzz, EveryAcceptedMessageReencodesToTheSameBytes) {
    Random rng(30);
    const Bytes valid = ValueCodec::encode(sample());
    // Small values made of few tags, so that random bytes are often taken.
    const uint8_t likely[] = {0, 1, 2, 3, 3, 5, 9, 10, 0x80, 0x81, 0xFF, 0x00, 0x01, 0x02, 'a', 'b', 0x7F};
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        Bytes b;
        // Even rounds damage a large valid message; odd rounds build 1 to 12 bytes from the likely
        // ones, which reaches small valid messages often.
        if (round % 2 == 0) {
            b = valid;
            const int flips = 1 + static_cast<int>(rng.below(3));
            for (int k = 0; k < flips; ++k) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next_u32());
        } else {
            b.resize(1 + rng.below(12));
            for (auto& x : b) x = likely[rng.below(static_cast<uint32_t>(std::size(likely)))];
        }
        const auto v = decode(b);
        // Refused messages say nothing about the property, which is why the accepted ones are
        // counted and checked at the end.
        if (!v) continue;
        ++accepted;
        ASSERT_EQ(ValueCodec::encode(*v), b) << "round " << round;
    }
    EXPECT_GT(accepted, 1000) << "enough messages are taken for the property to mean something";
}

TEST(ValueCursor, ReadsAKnownShapeInPlace) {
    const Bytes b = ValueCodec::encode(Value(Value::Array{
        Value("input"), Value(7),
        Value(Value::Dict{{"a", Value(true)}, {"b", Value(glm::vec2(0.5f, -1.0f))}, {"c", Value(2.5)}}),
        Value(glm::vec3(1.0f, 2.0f, 3.0f)), Value()}));
    ValueCursor at(b);
    size_t items = 0, fields = 0;
    // Names and keys come out as views, not copies, so the bytes in b are kept alive until the
    // last check.
    std::string_view name, k1, k2, k3;
    // Starts as 1, so the nil check at the end proves that scalar() wrote to it.
    Value seq, v1, v2, v3, pos, none(1);
    // The calls must follow the order of the message, a dictionary giving its key and then its
    // value each time. The && chain stops at the first step that fails.
    ASSERT_TRUE(at.array(items) && at.text(name) && at.scalar(seq) && at.dict(fields));
    ASSERT_TRUE(at.key(k1) && at.scalar(v1) && at.key(k2) && at.scalar(v2) && at.key(k3) && at.scalar(v3));
    ASSERT_TRUE(at.scalar(pos) && at.scalar(none));
    EXPECT_TRUE(at.at_end());
    EXPECT_EQ(items, 5u);
    EXPECT_EQ(name, "input");
    EXPECT_EQ(seq, Value(7));
    EXPECT_EQ(fields, 3u);
    EXPECT_EQ(k1, "a");
    EXPECT_EQ(k3, "c");
    EXPECT_EQ(v1, Value(true));
    EXPECT_EQ(v2, Value(glm::vec2(0.5f, -1.0f)));
    EXPECT_EQ(v3, Value(2.5));
    EXPECT_EQ(pos, Value(glm::vec3(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(none.is_nil());
}

// Each case is also refused by the whole decoder: the cursor takes no form it does not.
TEST(ValueCursor, RefusesWhatTheDecoderRefusesAndShapesItDoesNotRead) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t fbits;
    std::memcpy(&fbits, &nan, 4);
    // Wrapped in an array of one, because the reading code below opens each message as an array.
    Bytes nan_vec2 = {9, 1, 6, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) nan_vec2.push_back(static_cast<uint8_t>(fbits >> (8 * i)));
    struct Case {
        const char* what;
        Bytes bytes;
        // False marks bytes that are malformed for both readers. True marks a valid message that
        // the cursor still refuses, because scalar() takes neither an array nor a text.
        bool decoder_takes;
    };
    // An array of one dictionary of two flags, keys as given.
    auto dict2 = [](char k1, char k2) { return Bytes{9, 1, 10, 2, 1, uint8_t(k1), 2, 1, uint8_t(k2), 1}; };
    const Case cases[] = {
        {"a non-canonical count", {9, 0x81, 0x00, 0}, false},
        {"a non-canonical number", {9, 1, 3, 0x81, 0x00}, false},
        {"a NaN vec2", nan_vec2, false},
        {"keys out of order", dict2('b', 'a'), false},
        {"a key twice", dict2('a', 'a'), false},
        {"a key not UTF-8", {9, 1, 10, 1, 1, 0xFF, 1}, false},
        {"a truncated message", {9, 2, 3, 2}, false},
        {"trailing bytes", {9, 1, 0, 0}, false},
        {"a nested array where a scalar is read", {9, 1, 9, 0}, true},
        {"a text where a scalar is read", {9, 1, 5, 1, 'x'}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.bytes).has_value(), c.decoder_takes);
        ValueCursor at(c.bytes);
        size_t items = 0, fields = 0;
        std::string_view key;
        Value v;
        bool read = at.array(items);
        // The third byte is the tag of the array's first item, and 10 marks a dictionary. The size
        // is checked first so that the index stays in range.
        if (read && items == 1 && c.bytes.size() > 2 && c.bytes[2] == 10) {
            read = at.dict(fields);
            for (size_t i = 0; read && i < fields; ++i) read = at.key(key) && at.scalar(v);
        } else {
            for (size_t i = 0; read && i < items; ++i) read = at.scalar(v);
        }
        // A refusal shows either as a failed read or as bytes left over. With trailing bytes each
        // read succeeds and only at_end() tells.
        EXPECT_FALSE(read && at.at_end());
    }
}

TEST(ValueCursor, HoldsTheDecodersLimits) {
    const Bytes b = ValueCodec::encode(Value(Value::Array{Value(1), Value(2), Value(3)}));
    CodecLimits small;
    // One byte below the real size, so the message is just over the cap and the first read already
    // has to fail.
    small.max_bytes = b.size() - 1;
    size_t items = 0;
    EXPECT_FALSE(ValueCursor(b, small).array(items));
    CodecLimits few;
    few.max_items = 3;  // the array and its three numbers are four values
    ValueCursor at(b, few);
    Value v;
    // The array and its first two numbers use up the three values allowed, so the last scalar() is
    // the one over the limit.
    EXPECT_FALSE(at.array(items) && at.scalar(v) && at.scalar(v) && at.scalar(v));
    EXPECT_FALSE(decode(b, nullptr, few));
}
