/*
 * Reads one order line strictly: the fixed head comes off, the first space after it splits code
 * from port, and any mismatch gives an empty result.
 */
#include "app/room_order.h"

#include <charconv>

#include "api/api_fields.h"

std::optional<RoomOrder> RoomOrder::parse(std::string_view line) {
    constexpr std::string_view HEAD = "room ";
    if (!line.starts_with(HEAD)) return std::nullopt;
    line.remove_prefix(HEAD.size());
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view code = line.substr(0, space);
    const std::string_view port = line.substr(space + 1);
    if (!api_fields::is_room_code(code)) return std::nullopt;
    // Digits only, no sign or leading zero, and short enough that the number cannot overflow.
    if (port.empty() || port.size() > 5 || port[0] == '0') return std::nullopt;
    int value = 0;
    // from_chars stops at the first character that is no digit without reporting an error, so the
    // end check refuses "80x"; 70000 converts and falls to the range check.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (error != std::errc{} || end != port.data() + port.size() || value < 1 || value > 65535) return std::nullopt;
    return RoomOrder{std::string(code), value};
}
