#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The rules the game server's records share.
namespace api_fields {

// Bytes of a text kept from an answer; the screens cut shorter still.
inline constexpr size_t TEXT_BYTES_MAX = 64;

// A text from the server as shown: control characters dropped, at most `max` bytes kept.
[[nodiscard]] std::string shown_text(std::string_view text, size_t max = TEXT_BYTES_MAX);
// A query value as sent: letters, digits and "-_." stay, every other byte is percent-encoded.
[[nodiscard]] std::string url_encoded(std::string_view text);
// A country code: two upper-case letters, or empty.
[[nodiscard]] bool is_country(std::string_view cc);
// A room code: exactly four digits (it goes into URLs).
[[nodiscard]] bool is_room_code(std::string_view code);

}  // namespace api_fields
