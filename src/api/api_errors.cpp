/*
 * Matches the server's error text byte for byte against a fixed table, so a reworded refusal finds
 * nothing.
 */
#include "api/api_errors.h"

#include <array>

namespace api_errors {

std::optional<std::string_view> shown_for(std::string_view sent) {
    static constexpr std::array<ApiError, 5> ALL = {ROOMS_FULL, ROOM_FAILED, NO_ROOM, BAD_CODE, TOO_MANY};
    for (const ApiError& e : ALL) {
        if (e.sent == sent) return e.shown;
    }
    return std::nullopt;
}

}  // namespace api_errors
