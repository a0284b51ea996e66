#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

// The reply of POST /api/rooms: the new room's code, exactly four digits (it goes into the
// status URL). A full server or a room that cannot start is refused with an error instead.
struct RoomCreated {
    std::string code;

    [[nodiscard]] Value to_value() const;
    // The code as the reply holds it: a text, or a whole number written out in decimal; "" when
    // missing or of another type. None unless a dictionary; the code is not yet checked.
    [[nodiscard]] static std::optional<RoomCreated> from_value(const Value& v);
    [[nodiscard]] bool has_code() const;
    // The JSON body.
    [[nodiscard]] std::string body() const;
    // None unless the body is a JSON object with a four-digit code.
    [[nodiscard]] static std::optional<RoomCreated> read(std::string_view body);
};
