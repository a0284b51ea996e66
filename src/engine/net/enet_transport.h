#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/net/net_error.h"
#include "engine/net/peer_gate.h"
#include "engine/net/peer_limits.h"
#include "engine/net/transport.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

// Reliable UDP for games on the local network (ENet): channel 0 reliable and ordered, channel 1
// unreliable and sequenced. The server's first reliable message to a client is its id, and the
// client reports CONNECTED only once it knows it. Polled without waiting, no threads.
class EnetTransport final : public Transport {
public:
    // Told in the connection request, so that strangers on the port are turned away at once.
    static constexpr uint32_t CONNECT_TAG = 0x5A49424F;
    // Transport slots beyond the seats and the handshake slots, so that a connection over the
    // caps is told no instead of ignored.
    static constexpr int SPARE_SLOTS = 16;

    // A server on `port` (0 for any free one) for at most `max_clients` clients.
    [[nodiscard]] static std::unique_ptr<EnetTransport> listen(uint16_t port, int max_clients,
                                                               const PeerLimits& limits = {},
                                                               NetError* error = nullptr);
    // A client of the server at a numeric IPv4 address; the outcome comes from `poll`.
    [[nodiscard]] static std::unique_ptr<EnetTransport> connect(std::string_view ip, uint16_t port,
                                                                const PeerLimits& limits = {},
                                                                NetError* error = nullptr);
    ~EnetTransport() override;

    bool is_server() const override { return _server; }
    int my_id() const override { return _server ? Transport::SERVER : _id; }
    std::vector<int> peers() const override;
    void send(int peer, Delivery delivery, std::span<const uint8_t> bytes) override;
    void poll(double now, std::vector<NetEvent>& events) override;
    void disconnect(int peer) override;
    void close() override;
    void seat(int peer) override { _gate.seat(peer); }

    // The bound port of a server.
    [[nodiscard]] uint16_t port() const { return _port; }

private:
    EnetTransport(_ENetHost* host, bool server, int max_clients, const PeerLimits& limits);

    void _server_event(const _ENetEvent& event, std::vector<NetEvent>& events);
    void _client_event(const _ENetEvent& event, std::vector<NetEvent>& events);
    void _admit(_ENetPeer* peer, uint32_t tag, std::vector<NetEvent>& events);
    void _drop(int id, Verdict why, std::vector<NetEvent>& events);
    void _client_lost(std::vector<NetEvent>& events);
    void _log_once(int cause, std::string_view message);

    _ENetHost* _host = nullptr;
    bool _server = false;
    uint16_t _port = 0;
    PeerLimits _limits;
    PeerGate _gate;
    double _now = 0.0;

    // Server: the admitted clients by id, and reports due at the next poll.
    std::map<int, _ENetPeer*> _clients;
    int _next_id = 2;
    std::vector<NetEvent> _reports;
    uint32_t _logged = 0;

    // Client: the link to the server, the id it gave (0 before) and the time the attempt gives up.
    _ENetPeer* _peer = nullptr;
    int _id = 0;
    double _deadline = -1.0;
};
