#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

// The reply of GET /api/rooms/<code>: whether the room's server takes players yet (false when
// missing or not a flag). A code that is not four digits is refused with 400, a room that does
// not exist with 404 (api_errors::BAD_CODE and NO_ROOM).
struct RoomStatus {
    bool ready = false;

    [[nodiscard]] Value to_value() const;
    // None unless a dictionary.
    [[nodiscard]] static std::optional<RoomStatus> from_value(const Value& v);
    // The JSON body.
    [[nodiscard]] std::string body() const;
    // None unless the body is a JSON object.
    [[nodiscard]] static std::optional<RoomStatus> read(std::string_view body);
};
