#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An absolute URL as the network clients take it: http, https, ws or wss; a host name, an IPv4
// address or a bracketed IPv6 one; an optional port; a path with an optional query. Anything
// else (user info, fragments, spaces, control or non-ASCII bytes, odd ports) is refused.
struct Url {
    std::string scheme;  // lower case
    std::string host;    // as written, IPv6 without its brackets
    uint16_t port = 0;   // the scheme's default when none is given
    std::string target;  // path and query, "/" at least

    [[nodiscard]] static std::optional<Url> parse(std::string_view text);

    [[nodiscard]] bool secure() const { return scheme == "https" || scheme == "wss"; }
    // The Host header: the host, and the port when it is not the scheme's default.
    [[nodiscard]] std::string host_header() const;
};
