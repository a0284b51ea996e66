#pragma once

#include <string_view>

// Why a transport or socket could not be opened.
enum class NetError {
    OK,
    BAD_ADDRESS,  // not a numeric IPv4 address, or a port out of range
    BAD_URL,      // refused by the URL parser, or the wrong scheme for this transport
    NO_TLS,       // a secure scheme this build cannot speak
    BIND_FAILED,  // the port is taken or may not be used
    SYSTEM,       // the library or the system refused (out of sockets, init failed)
};

[[nodiscard]] std::string_view net_error_name(NetError error);
