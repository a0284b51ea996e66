#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/net_error.h"

// One datagram as read, with its sender's IPv4 address in dotted form.
struct Datagram {
    std::string from;
    uint16_t from_port = 0;
    std::vector<uint8_t> data;
};

// A non-blocking IPv4 datagram socket for finding games on the local network: bound to a port
// (0 for any), allowed to broadcast, read from the main loop without waiting.
class UdpBroadcast {
public:
    // The largest datagram kept; a longer one is dropped whole.
    static constexpr size_t MAX_DATAGRAM = 512;
    // Datagrams read in one call at most, so a flood cannot hold up a frame; enough to empty the
    // receive buffer every frame, or a flood would crowd real announcements out of it.
    static constexpr int MAX_READS = 1024;
    // Receive buffer asked for (the system may give less).
    static constexpr int RECEIVE_BUFFER = 1024 * 1024;

    UdpBroadcast() = default;
    ~UdpBroadcast();
    UdpBroadcast(const UdpBroadcast&) = delete;
    UdpBroadcast& operator=(const UdpBroadcast&) = delete;

    // Binds to `port` on every local address; several listeners on one machine may share it.
    [[nodiscard]] NetError open(uint16_t port);
    void close();
    [[nodiscard]] bool is_open() const { return _fd >= 0; }
    // The bound port (the one chosen when opened with 0).
    [[nodiscard]] uint16_t port() const { return _port; }

    // To 255.255.255.255.
    [[nodiscard]] bool broadcast(uint16_t port, std::span<const uint8_t> bytes);
    // To a numeric IPv4 address.
    [[nodiscard]] bool send_to(std::string_view ip, uint16_t port, std::span<const uint8_t> bytes);
    // Appends the datagrams waiting now.
    void receive(std::vector<Datagram>& out);

    // The machine's IPv4 addresses in the order the system lists its interfaces.
    [[nodiscard]] static std::vector<std::string> local_addresses();

private:
    [[nodiscard]] bool _send(uint32_t address_be, uint16_t port, std::span<const uint8_t> bytes);

    int _fd = -1;
    uint16_t _port = 0;
};
