#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/net/transport.h"

// What one binary WebSocket frame of ours carries: a tag byte, then a reliable message, or a
// sequence number and a sequenced message, or (server to client, first) the client's id.
// Over TCP nothing overtakes, but a sequenced frame older than the newest is dropped all the same.
struct WsFrame {
    enum class Kind { RELIABLE, SEQUENCED, WELCOME };
    static constexpr uint8_t RELIABLE_TAG = 0;
    static constexpr uint8_t SEQUENCED_TAG = 1;
    static constexpr uint8_t WELCOME_TAG = 2;
    // The bytes a frame adds to its message at most.
    static constexpr size_t OVERHEAD = 5;

    Kind kind = Kind::RELIABLE;
    uint32_t value = 0;             // the sequence number, or the id of a welcome
    std::span<const uint8_t> data;  // the message, a view into the frame

    [[nodiscard]] static std::vector<uint8_t> message(Delivery delivery, uint32_t seq, std::span<const uint8_t> data);
    [[nodiscard]] static std::vector<uint8_t> welcome(int id);
    // None for a frame that is not one of ours (unknown tag, short, a welcome with bytes after).
    [[nodiscard]] static std::optional<WsFrame> parse(std::span<const uint8_t> frame);

    // Whether sequence number `seq` is newer than `newest`, across the wrap of 32 bits.
    [[nodiscard]] static bool newer(uint32_t seq, uint32_t newest);
};
