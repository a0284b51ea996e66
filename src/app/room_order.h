#pragma once

#include <optional>
#include <string>
#include <string_view>

// One "room NNNN P" line from the game server to a room process that holds several rooms: run
// room NNNN on port P as well.
struct RoomOrder {
    std::string code;
    int port = 0;

    // Exactly "room", a space, four digits, a space and a port of 1 to 65535; nothing else.
    [[nodiscard]] static std::optional<RoomOrder> parse(std::string_view line);
};
