#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/net/net_error.h"
#include "engine/net/peer_limits.h"
#include "engine/net/transport.h"

// The dedicated room server's side of the room WebSockets: it listens on 127.0.0.1, and the
// game server carries the players' connections to it. Each client gets an id from 2 up, told
// in the first frame. Since every connection comes from this machine, the address a client is
// counted under is the last one named in "X-Forwarded-For" when the request has one.
class WsServerTransport final : public Transport {
public:
    // How long a closed peer's queued frames may take to go out before its socket is cut.
    static constexpr double CLOSE_GRACE = 2.0;

    // Listens on 127.0.0.1 at `port` (0 for any free one) for at most `max_clients` connections.
    [[nodiscard]] static std::unique_ptr<WsServerTransport> listen(uint16_t port, int max_clients,
                                                                   const PeerLimits& limits = {},
                                                                   NetError* error = nullptr);
    ~WsServerTransport() override;

    bool is_server() const override { return true; }
    int my_id() const override { return Transport::SERVER; }
    std::vector<int> peers() const override;
    void send(int peer, Delivery delivery, std::span<const uint8_t> bytes) override;
    void poll(double now, std::vector<NetEvent>& events) override;
    void disconnect(int peer) override;
    void close() override;
    void seat(int peer) override;
    // Sends what is ready and leaves the sleep to the loop: a room wakes once a frame.
    [[nodiscard]] bool wait(double seconds) override;

    [[nodiscard]] uint16_t port() const;

    struct Impl;

private:
    explicit WsServerTransport(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};
