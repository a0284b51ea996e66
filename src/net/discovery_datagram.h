#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The LAN host's announcement, "ZIBO|<version>|<players>": its text form and the checked reading
// of one received datagram.
class DiscoveryDatagram {
public:
    static constexpr std::string_view TAG = "ZIBO";
    // Longer datagrams are no announcement of ours.
    static constexpr size_t MAX_BYTES = 64;
    static constexpr int PLAYERS_MAX = 8;

    [[nodiscard]] static std::vector<uint8_t> make(std::string_view version, int players);
    // The player count of a valid announcement of this version: exactly three fields, the tag,
    // the same version and a count of one or two decimal digits, at most 8. Anything else reads
    // as nothing.
    [[nodiscard]] static std::optional<int> read(std::span<const uint8_t> bytes, std::string_view version);
};

// The first of the machine's addresses on a private network (192.168.0.0/16, 10.0.0.0/8 or
// 172.16.0.0/12), as the lobby shows it; "?" when there is none.
class LocalAddress {
public:
    [[nodiscard]] static std::string pick(std::span<const std::string> addresses);
    [[nodiscard]] static bool is_private(std::string_view address);
};
