#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/api_version.h"

// A score post, POST /api/score, as both clients send it and the server reads it: a board, the
// player's name, the race time in seconds or the bubble points, the protocol version and a
// country code ("" for none).
struct ScorePost {
    // Every field a post may hold; the server refuses any other.
    static constexpr std::array<std::string_view, 6> FIELDS = {"level", "name", "time", "points", "ver", "cc"};

    std::string level;
    std::string name;
    std::optional<double> time;     // race boards; one that is not finite is sent as 0
    std::optional<int64_t> points;  // bubble boards
    std::string ver = std::string(PROTOCOL_VERSION);
    std::string cc;

    // The JSON body, its members in name order.
    [[nodiscard]] std::string body() const;
    [[nodiscard]] static bool is_field(std::string_view key);
};
