#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "engine/net/transport.h"
#include "engine/net/udp_broadcast.h"

// Why a role could not be opened.
enum class NetOpen { OK, NO_TRANSPORT, CANNOT_LISTEN, CANNOT_CONNECT, BAD_ADDRESS };

// A transport as a role opens it, with the address each connected peer comes from (empty when
// the transport cannot tell), which bounds the connections of one machine.
struct OpenedLink {
    NetOpen result = NetOpen::NO_TRANSPORT;
    std::unique_ptr<Transport> transport;
    std::function<std::string(int peer)> address_of;
};

// The discovery socket: a broadcasting sender or a bound listener.
class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;
    // Sender: one datagram to the broadcast address.
    virtual void send(std::span<const uint8_t> bytes) = 0;
    // Listener: every datagram waiting, appended.
    virtual void receive(std::vector<Datagram>& out) = 0;
};

// Requests that answer later, between frames.
class HttpRequests {
public:
    using Done = std::function<void(const HttpAnswer&)>;
    virtual ~HttpRequests() = default;
    // False when the request cannot be started; `done` is then never called.
    [[nodiscard]] virtual bool start(HttpRequest request, Done done) = 0;
    // Delivers the answers that arrived; `now` is the loop's clock in seconds.
    virtual void poll(double now) = 0;
};

// Where the session gets its sockets: the real transports in the program, in-process ones in
// tests. Every call may fail; a null socket means none could be opened.
class NetLinks {
public:
    virtual ~NetLinks() = default;
    virtual OpenedLink listen_lan(int port, int max_clients) = 0;
    virtual OpenedLink connect_lan(const std::string& ip, int port) = 0;
    virtual OpenedLink listen_ws(int port) = 0;
    virtual OpenedLink connect_ws(const std::string& url) = 0;
    virtual std::unique_ptr<DatagramSocket> discovery_sender(int port) = 0;
    virtual std::unique_ptr<DatagramSocket> discovery_listener(int port) = 0;
    // The machine's local addresses in the platform's order.
    [[nodiscard]] virtual std::vector<std::string> local_addresses() const = 0;
    // Null when this build makes no HTTP requests.
    virtual HttpRequests* http() = 0;
};
