/*
 * Checks the small binary frames that carry messages over a WebSocket, and the order of their
 * sequence numbers. A frame starts with a tag byte: 0 for reliable data, 1 for sequenced data
 * after a four-byte number, 2 for a welcome with a four-byte value. Frames are built, compared
 * byte by byte and parsed back.
 */
#include "engine/net/ws_frame.h"

#include <gtest/gtest.h>

namespace {
using Bytes = std::vector<uint8_t>;
}

TEST(WsFrame, MessagesAndWelcomesRoundTrip) {
    const Bytes data = {7, 8, 9};
    const Bytes reliable = WsFrame::message(Delivery::RELIABLE, 99, data);
    EXPECT_EQ(reliable, (Bytes{0, 7, 8, 9})) << "a reliable frame carries no sequence number";
    const auto r = WsFrame::parse(reliable);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, WsFrame::Kind::RELIABLE);
    EXPECT_EQ(Bytes(r->data.begin(), r->data.end()), data);

    const Bytes sequenced = WsFrame::message(Delivery::SEQUENCED, 0x01020304, data);
    // The number is little-endian: 0x01020304 goes out as 4, 3, 2, 1.
    EXPECT_EQ(sequenced, (Bytes{1, 4, 3, 2, 1, 7, 8, 9}));
    const auto s = WsFrame::parse(sequenced);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, WsFrame::Kind::SEQUENCED);
    EXPECT_EQ(s->value, 0x01020304u);
    EXPECT_EQ(Bytes(s->data.begin(), s->data.end()), data);

    const auto w = WsFrame::parse(WsFrame::welcome(5));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->kind, WsFrame::Kind::WELCOME);
    EXPECT_EQ(w->value, 5u);

    // Five bytes of header with no data still make a valid frame.
    const auto empty = WsFrame::parse(WsFrame::message(Delivery::SEQUENCED, 1, {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->data.empty());
}

TEST(WsFrame, FramesThatAreNotOursAreRefused) {
    const Bytes cases[] = {
        {},                  // nothing
        {3, 1, 2},           // an unknown tag
        {255},               // another unknown tag
        {1, 1, 2, 3},        // a sequence number cut short
        {2, 5, 0, 0},        // a welcome cut short
        {2, 5, 0, 0, 0, 9},  // a welcome with bytes after it
    };
    for (const Bytes& b : cases) {
        SCOPED_TRACE(testing::PrintToString(b));
        EXPECT_FALSE(WsFrame::parse(b));
    }
}

TEST(WsFrame, NewerHoldsAcrossTheWrapOfTheCounter) {
    EXPECT_TRUE(WsFrame::newer(2, 1));
    EXPECT_FALSE(WsFrame::newer(1, 1));
    EXPECT_FALSE(WsFrame::newer(1, 2));
    EXPECT_TRUE(WsFrame::newer(0, 0xFFFFFFFFu));
    // Unsigned subtraction wraps: 5 - 0xFFFFFFF0 is 21, a short step forward, while the reverse is
    // 0xFFFFFFEB, a step back of 21.
    EXPECT_TRUE(WsFrame::newer(5, 0xFFFFFFF0u));
    EXPECT_FALSE(WsFrame::newer(0xFFFFFFF0u, 5));
}
