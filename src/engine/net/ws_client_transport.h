#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/net/net_error.h"
#include "engine/net/peer_limits.h"
#include "engine/net/transport.h"

// A client of an online room: one WebSocket (ws:// or wss://, the server's certificate checked
// against the system's authorities) to the room's path. It reports CONNECTED once the room server
// has told it its id, and CONNECT_FAILED when that takes longer than the handshake time.
class WsClientTransport final : public Transport {
public:
    // Starts connecting; the outcome comes from `poll`. A URL the parser refuses, or one that is
    // not ws:// or wss://, gives BAD_URL and no transport.
    [[nodiscard]] static std::unique_ptr<WsClientTransport> connect(std::string_view url, const PeerLimits& limits = {},
                                                                    NetError* error = nullptr);
    ~WsClientTransport() override;

    bool is_server() const override { return false; }
    int my_id() const override;
    std::vector<int> peers() const override;
    void send(int peer, Delivery delivery, std::span<const uint8_t> bytes) override;
    void poll(double now, std::vector<NetEvent>& events) override;
    void disconnect(int peer) override { (void)peer; }
    void close() override;

    struct Impl;

private:
    explicit WsClientTransport(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};
