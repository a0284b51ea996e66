/*
 * Builds and reads the tagged byte frames that carry room messages. Builders return a fresh
 * vector; `parse` copies nothing, so the bytes given to it must outlive the `WsFrame` it returns.
 */
#include "engine/net/ws_frame.h"

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first whatever the host's own order: 258 goes out as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t get_u32(std::span<const uint8_t> b) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[static_cast<size_t>(i)]) << (8 * i);
    return v;
}

}  // namespace

std::vector<uint8_t> WsFrame::message(Delivery delivery, uint32_t seq, std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    out.reserve(data.size() + OVERHEAD);
    if (delivery == Delivery::RELIABLE) {
        out.push_back(RELIABLE_TAG);
    } else {
        out.push_back(SEQUENCED_TAG);
        put_u32(out, seq);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> WsFrame::welcome(int id) {
    std::vector<uint8_t> out{WELCOME_TAG};
    put_u32(out, static_cast<uint32_t>(id));
    return out;
}

std::optional<WsFrame> WsFrame::parse(std::span<const uint8_t> frame) {
    if (frame.empty()) return std::nullopt;
    WsFrame f;
    switch (frame[0]) {
        case RELIABLE_TAG:
            f.kind = Kind::RELIABLE;
            f.data = frame.subspan(1);
            return f;
        case SEQUENCED_TAG:
            // Tag plus four number bytes; exactly five is a valid frame with an empty message.
            if (frame.size() < 5) return std::nullopt;
            f.kind = Kind::SEQUENCED;
            f.value = get_u32(frame.subspan(1, 4));
            f.data = frame.subspan(5);
            return f;
        case WELCOME_TAG:
            if (frame.size() != 5) return std::nullopt;
            f.kind = Kind::WELCOME;
            f.value = get_u32(frame.subspan(1, 4));
            return f;
        default:
            return std::nullopt;
    }
}

// The unsigned difference wraps before its sign is read: 2 against 0xFFFFFFFF gives 3, so newer;
// equal numbers give 0, so not newer.
bool WsFrame::newer(uint32_t seq, uint32_t newest) { return static_cast<int32_t>(seq - newest) > 0; }
