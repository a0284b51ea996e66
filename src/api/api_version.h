#pragma once

#include <string_view>

// The version of the game's network protocol: LAN announcements and handshakes, and every score
// post to the game server ("ver"), which refuses any other.
inline constexpr std::string_view PROTOCOL_VERSION = "zibo-net-16";
