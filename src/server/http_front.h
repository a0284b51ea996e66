#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/api_router.h"
#include "server/server_settings.h"

namespace boost::asio {
class io_context;
}

// The server's sockets: HTTP/1.1 on Beast, one request at a time per connection, the body under
// its cap and the read under its time-out; API requests go to the router, and an upgrade on
// "/ws/<code>" is carried byte for byte to that room's server on this machine (naming the client
// in X-Forwarded-For). Connections are capped in all and per address. One line is logged per
// request.
class HttpFront {
public:
    struct Hooks {
        std::function<ApiResponse(const ApiRequest&)> api;
        // The port of a ready room, for the WebSocket proxy.
        std::function<std::optional<uint16_t>(std::string_view code)> room_port;
        // Whether the address may open one more room connection now (its rate limit).
        std::function<bool(std::string_view address, double now)> may_join;
        std::function<double()> now;
        std::function<int64_t()> unix_now;
    };

    HttpFront(boost::asio::io_context& io, const ServerSettings& settings, Hooks hooks);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and starts accepting; false with the reason in `error`.
    [[nodiscard]] bool listen(std::string* error);
    [[nodiscard]] uint16_t port() const;
    [[nodiscard]] size_t open_connections() const;
    void close();

    struct Impl;

private:
    std::shared_ptr<Impl> _impl;
};
