/*
 * Pins the byte form of a Value and checks that a message written in pieces equals one encoded
 * whole. sample_value builds the nested value that the first two tests share. ValueCodec::encode
 * is first compared with a literal byte table and then serves as the reference for ValueWriter, so
 * a format change that reaches both alike shows only in the first test.
 */
#include "engine/net/value_writer.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/value_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every type, nested, a text past 127 bytes, numbers of every varint length, non-finite ones.
Value sample_value() {
    Value::Array ints;
    // Integers go out zigzagged in 7-bit groups: 63 becomes 126 and fits one byte (0x7e), -64
    // becomes 127 (0x7f), 64 becomes 128 and needs two (0x80 0x01). INT64_MAX and INT64_MIN take
    // ten.
    for (int64_t v : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{63}, int64_t{-64}, int64_t{64}, int64_t{8191},
                      int64_t{1} << 40, -(int64_t{1} << 55), INT64_MAX, INT64_MIN}) {
        ints.emplace_back(v);
    }
    // The bytes follow the byte order of the keys, not this order: the empty key comes first, the
    // one starting with 0xc3 last.
    Value::Dict d{{"a", Value(true)},
                  {"b", Value(false)},
                  {"long", Value(std::string(200, 'z'))},
                  {"\xc3\xa9t\xc3\xa9", Value(glm::vec2(1.5f, -2.0f))},
                  {"", Value()}};
    return Value(Value::Array{Value("snap"), Value(ints), Value(3.25), Value(-1e300), Value(glm::vec3(0.1f, -0.0f, 7.0f)),
                              Value(Value::Floats{1.0f, -2.5f, 1e-30f}), Value(std::move(d)), Value(Value::Array{}),
                              Value(std::nan("")), Value(glm::vec3(NAN, 1.0f, 2.0f))});
}

}  // namespace

TEST(ValueWriter, TheBytesOfEveryTypeStayAsTheyWere) {
    // What a peer of an earlier build reads.
    Bytes expected = {
        0x09, 0x0a, 0x05, 0x04, 0x73, 0x6e, 0x61, 0x70, 0x09, 0x0b, 0x03, 0x00,
        0x03, 0x02, 0x03, 0x01, 0x03, 0x7e, 0x03, 0x7f, 0x03, 0x80, 0x01, 0x03,
        0xfe, 0x7f, 0x03, 0x80, 0x80, 0x80, 0x80, 0x80, 0x40, 0x03, 0xff, 0xff,
        0xff, 0xff, 0xff, 0xff, 0xff, 0x7f, 0x03, 0xfe, 0xff, 0xff, 0xff, 0xff,
        0xff, 0xff, 0xff, 0xff, 0x01, 0x03, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
        0xff, 0xff, 0xff, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0a,
        0x40, 0x04, 0x9c, 0x75, 0x00, 0x88, 0x3c, 0xe4, 0x37, 0xfe, 0x07, 0xcd,
        0xcc, 0xcc, 0x3d, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0xe0, 0x40, 0x08,
        0x03, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x20, 0xc0, 0x60, 0x42, 0xa2,
        0x0d, 0x0a, 0x05, 0x00, 0x00, 0x01, 0x61, 0x02, 0x01, 0x62, 0x01, 0x04,
        0x6c, 0x6f, 0x6e, 0x67, 0x05, 0xc8, 0x01,
    };
    expected.insert(expected.end(), 200, 0x7a);
    // Starts inside the dict, at its last key, whose length 5 counts bytes, not letters. The
    // closing vec3 was given one NaN, yet all three components are expected as NaN.
    const Bytes tail = {
        0x05, 0xc3, 0xa9, 0x74, 0xc3, 0xa9, 0x06, 0x00, 0x00, 0xc0, 0x3f, 0x00,
        0x00, 0x00, 0xc0, 0x09, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0xf8, 0x7f, 0x07, 0x00, 0x00, 0xc0, 0x7f, 0x00, 0x00, 0xc0, 0x7f, 0x00,
        0x00, 0xc0, 0x7f,
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(ValueCodec::encode(sample_value()), expected);
}

TEST(ValueWriter, APieceByPieceMessageIsTheBytesOfTheWhole) {
    // Short ones, one past the room taken at first, and one of many growths.
    const Value items[] = {Value(), Value(int64_t{-5}), sample_value(), Value(Value::Floats(100, 0.5f)),
                           Value(Value::Floats(5000, -1.0f))};
    for (const Value& item : items) {
        ValueWriter w;
        // Writes only the header, so exactly three elements must follow; nothing closes the array.
        w.array(3);
        w.text("snap");
        w.value(Value(int64_t{77}));
        w.value(item);
        const Bytes whole = ValueCodec::encode(Value(Value::Array{Value("snap"), Value(int64_t{77}), item}));
        EXPECT_EQ(w.take(), whole) << whole.size() << " bytes";
    }
}

TEST(ValueWriter, TakingStartsAfresh) {
    ValueWriter w;
    w.value(Value(Value::Floats(300, 2.0f)));
    EXPECT_EQ(w.take(), ValueCodec::encode(Value(Value::Floats(300, 2.0f))));
    w.text("again");
    EXPECT_EQ(w.take(), ValueCodec::encode(Value("again")));
    // With nothing written since the last take, not even a tag byte comes out.
    EXPECT_TRUE(w.take().empty());
}
