/*
 * Opens the transports and sockets of a network session. A listen or connect call that takes a
 * port checks it first, asks the matching engine transport for a link, then passes the result
 * through one shared helper. That helper gives back either a live transport or a reason for the
 * failure, never both. Discovery sockets follow a simpler rule: null when the socket does not
 * open. HTTP requests go through one client, which lives as long as the links object.
 */
#include "app/app_net_links.h"

#include "engine/core/log.h"
#include "engine/net/enet_transport.h"
#include "engine/net/http_client.h"
#include "engine/net/udp_broadcast.h"
#include "engine/net/ws_client_transport.h"
#include "engine/net/ws_server_transport.h"

namespace {

// Ports arrive as int and are narrowed to uint16_t later, so the range is tested before the cast:
// 65537 would otherwise wrap to port 1.
bool port_ok(int port) { return port > 0 && port <= 65535; }

// `failure` is the caller's general reason, such as CANNOT_LISTEN. A malformed address or URL
// overrides it with BAD_ADDRESS, so the session can tell a wrong entry from a link that did not
// open.
OpenedLink opened(std::unique_ptr<Transport> t, NetError error, NetOpen failure) {
    if (!t || error != NetError::OK) {
        zlog::warn("net", "could not open a transport: " + std::string(net_error_name(error)));
        const NetOpen why = error == NetError::BAD_ADDRESS || error == NetError::BAD_URL ? NetOpen::BAD_ADDRESS : failure;
        return {why, nullptr, nullptr};
    }
    return {NetOpen::OK, std::move(t), nullptr};
}

// The discovery socket: a sender broadcasts to the discovery port from a port of its own; a
// listener is bound to the discovery port.
class BroadcastSocket final : public DatagramSocket {
public:
    explicit BroadcastSocket(int dest_port) : _dest(static_cast<uint16_t>(dest_port)) {}
    UdpBroadcast& socket() { return _udp; }
    void send(std::span<const uint8_t> bytes) override {
        // `_warned` stays set for the life of the socket, so repeated failures log one line in
        // all, while each later send is still tried.
        if (!_udp.broadcast(_dest, bytes) && !_warned) {
            _warned = true;
            zlog::warn("net", "a discovery datagram could not be sent");
        }
    }
    void receive(std::vector<Datagram>& out) override { _udp.receive(out); }

private:
    UdpBroadcast _udp;
    uint16_t _dest;
    bool _warned = false;
};

}  // namespace

// Requests of the session and the lobby through the engine's client.
class AppNetLinks::Http final : public HttpRequests {
public:
    bool start(HttpRequest request, Done done) override {
        (void)_client.request(std::move(request), std::move(done));
        // The client's own return value is dropped, so a caller never sees a refused start from
        // this class.
        return true;
    }
    void poll(double now) override { _client.poll(now); }

private:
    HttpClient _client;
};

AppNetLinks::AppNetLinks() : _http(std::make_unique<Http>()) {}

// Defined here, where Http is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
AppNetLinks::~AppNetLinks() = default;

OpenedLink AppNetLinks::listen_lan(int port, int max_clients) {
    if (!port_ok(port)) return {NetOpen::BAD_ADDRESS, nullptr, nullptr};
    NetError error = NetError::OK;
    auto t = EnetTransport::listen(static_cast<uint16_t>(port), max_clients, {}, &error);
    return opened(std::move(t), error, NetOpen::CANNOT_LISTEN);
}

OpenedLink AppNetLinks::connect_lan(const std::string& ip, int port) {
    if (!port_ok(port)) return {NetOpen::BAD_ADDRESS, nullptr, nullptr};
    NetError error = NetError::OK;
    auto t = EnetTransport::connect(ip, static_cast<uint16_t>(port), {}, &error);
    return opened(std::move(t), error, NetOpen::CANNOT_CONNECT);
}

OpenedLink AppNetLinks::listen_ws(int port) {
    if (!port_ok(port)) return {NetOpen::BAD_ADDRESS, nullptr, nullptr};
    NetError error = NetError::OK;
    auto t = WsServerTransport::listen(static_cast<uint16_t>(port), ROOM_CONNECTIONS, {}, &error);
    return opened(std::move(t), error, NetOpen::CANNOT_LISTEN);
}

OpenedLink AppNetLinks::connect_ws(const std::string& url) {
    NetError error = NetError::OK;
    auto t = WsClientTransport::connect(url, {}, &error);
    return opened(std::move(t), error, NetOpen::CANNOT_CONNECT);
}

std::unique_ptr<DatagramSocket> AppNetLinks::discovery_sender(int port) {
    auto s = std::make_unique<BroadcastSocket>(port);
    // Port 0 lets the system pick a free local port; the discovery port is only the destination.
    if (s->socket().open(0) != NetError::OK) return nullptr;
    return s;
}

std::unique_ptr<DatagramSocket> AppNetLinks::discovery_listener(int port) {
    if (!port_ok(port)) return nullptr;
    auto s = std::make_unique<BroadcastSocket>(port);
    if (s->socket().open(static_cast<uint16_t>(port)) != NetError::OK) return nullptr;
    return s;
}

std::vector<std::string> AppNetLinks::local_addresses() const { return UdpBroadcast::local_addresses(); }

HttpRequests* AppNetLinks::http() { return _http.get(); }
