/*
 * Carries messages over ENet, either as a server with many clients or as a client with one server
 * link. poll services the ENet host and passes each ENet event to the server or client branch,
 * which turns it into NetEvents; send only queues packets, which leave when the host is next
 * serviced or flushed. A server's admitted client is recorded in three places that must change
 * together: the id in peer->data, the _clients map and the PeerGate. An id of 0 in peer->data
 * marks a peer that was not admitted or is already written off, so its late events are ignored.
 */
#include "engine/net/enet_transport.h"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace {

constexpr int RELIABLE_CHANNEL = 0;
constexpr int SEQUENCED_CHANNEL = 1;
constexpr int CHANNELS = 2;
constexpr size_t WELCOME_BYTES = 4;

bool enet_ready() {
    // Process-wide library start, done once; on Unix it only checks the library version.
    static const bool ready = [] {
        // The result is kept for the whole process, so a failed start is not tried again, and the
        // exit handler is registered only after a success.
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

// The id is stored in the pointer value itself, so nothing is allocated or freed. ENet reuses its
// peer slots, which is why each way out for an admitted client sets the id back to 0.
int id_of(const ENetPeer* peer) { return static_cast<int>(reinterpret_cast<intptr_t>(peer->data)); }
void set_id(ENetPeer* peer, int id) { peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

std::string address_text(const ENetAddress& address) {
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    // ENet keeps the host in network byte order, as s_addr does, so no swap is needed.
    a.s_addr = address.host;
    return inet_ntop(AF_INET, &a, text, sizeof text) ? std::string(text) : std::string("?");
}

// Room for a message just over the cap, so that the sender can be told apart and dropped; far
// larger ones ENet itself never assembles.
size_t enet_packet_limit(const PeerLimits& limits) { return std::max<size_t>(limits.max_message * 2, 4096); }

// ENet's own bounds (up to 30 s) leave a vanished peer unnoticed far too long.
void set_peer_timeout(ENetPeer* peer, const PeerLimits& limits) {
    // Clamped before the cast: 0.1 s becomes 500 ms and 100 s becomes 60000 ms.
    const auto ms = static_cast<enet_uint32>(std::clamp(limits.peer_timeout, 0.5, 60.0) * 1000.0);
    // With the minimum and maximum equal, a peer that stops acknowledging is given up after that
    // one time, whatever the round-trip factor says.
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, ms, ms);
}

}  // namespace

EnetTransport::EnetTransport(ENetHost* host, bool server, int max_clients, const PeerLimits& limits)
    : _host(host), _server(server), _limits(limits), _gate(limits, max_clients, true) {
    // A max_message of 1000 gives a packet limit of 4096 and 16384 bytes of waiting data; one of
    // 10000 gives 20000 and 80000.
    _host->maximumPacketSize = enet_packet_limit(limits);
    _host->maximumWaitingData = 4 * enet_packet_limit(limits);
    ENetAddress bound{};
    // Read back from the socket, because a server that asked for port 0 gets one picked by the
    // system.
    if (enet_socket_get_address(_host->socket, &bound) == 0) _port = bound.port;
}

std::unique_ptr<EnetTransport> EnetTransport::listen(uint16_t port, int max_clients, const PeerLimits& limits,
                                                     NetError* error) {
    auto fail = [error](NetError e) {
        if (error) *error = e;
        return nullptr;
    };
    if (!enet_ready()) return fail(NetError::SYSTEM);
    if (max_clients < 1) return fail(NetError::BAD_ADDRESS);
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // With 8 clients and 4 unseated this makes 28 slots; a negative max_unseated counts as 0. ENet
    // refuses more than 4095 peers, which then shows up as BIND_FAILED.
    const int slots = max_clients + std::max(0, limits.max_unseated) + SPARE_SLOTS;
    ENetHost* host = enet_host_create(&address, static_cast<size_t>(slots), CHANNELS, 0, 0);
    if (!host) return fail(NetError::BIND_FAILED);
    if (error) *error = NetError::OK;
    // The constructor is private, so make_unique could not call it. The transport owns the host
    // from here on.
    return std::unique_ptr<EnetTransport>(new EnetTransport(host, true, max_clients, limits));
}

std::unique_ptr<EnetTransport> EnetTransport::connect(std::string_view ip, uint16_t port, const PeerLimits& limits,
                                                      NetError* error) {
    auto fail = [error](NetError e) {
        if (error) *error = e;
        return nullptr;
    };
    if (!enet_ready()) return fail(NetError::SYSTEM);
    in_addr a{};
    const std::string text(ip);
    // Numbers only: a name would need a lookup that blocks the loop.
    if (port == 0 || inet_pton(AF_INET, text.c_str(), &a) != 1) return fail(NetError::BAD_ADDRESS);
    ENetHost* host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!host) return fail(NetError::SYSTEM);
    // Wrapped before the connection starts, so that the failure return below destroys the host
    // through close().
    auto transport = std::unique_ptr<EnetTransport>(new EnetTransport(host, false, 0, limits));
    ENetAddress address{};
    address.host = a.s_addr;
    address.port = port;
    // The tag reaches the server as the data of its connect event, where _admit compares it.
    transport->_peer = enet_host_connect(host, &address, CHANNELS, CONNECT_TAG);
    if (!transport->_peer) return fail(NetError::SYSTEM);
    set_peer_timeout(transport->_peer, limits);
    if (error) *error = NetError::OK;
    return transport;
}

EnetTransport::~EnetTransport() { close(); }

// A server lists its clients in ascending id order; a client lists the server only once its own id
// has arrived.
std::vector<int> EnetTransport::peers() const {
    std::vector<int> ids;
    if (_server) {
        for (const auto& [id, peer] : _clients) ids.push_back(id);
    } else if (_id > 0) {
        ids.push_back(Transport::SERVER);
    }
    return ids;
}

void EnetTransport::send(int peer, Delivery delivery, std::span<const uint8_t> bytes) {
    if (!_host) return;
    // Stopped at the sender, because a client hangs up on a server whose message is over the
    // client's cap.
    if (bytes.size() > _limits.max_message) {
        _log_once(30, strf("not sending a message of %zu bytes, over the cap", bytes.size()));
        return;
    }
    std::vector<ENetPeer*> to;
    // A client can only talk to the server, so `peer` is ignored here; before the id arrives the
    // message is silently discarded.
    if (!_server) {
        if (_id > 0 && _peer) to.push_back(_peer);
    } else if (peer == Transport::EVERYONE) {
        for (const auto& [id, p] : _clients) to.push_back(p);
    } else if (auto it = _clients.find(peer); it != _clients.end()) {
        to.push_back(it->second);
    }
    if (to.empty()) return;
    const bool reliable = delivery == Delivery::RELIABLE;
    // Without a flag the packet is unreliable but sequenced, so a late one is discarded. One too
    // big for a single datagram still goes out in reliable fragments, which is ENet's default.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return;
    // One packet serves all addressees: each successful send adds a reference and ENet frees the
    // packet after the last one. A failed send to one peer does not stop the others.
    for (ENetPeer* p : to) (void)enet_peer_send(p, reliable ? RELIABLE_CHANNEL : SEQUENCED_CHANNEL, packet);
    // A packet no peer took is still ours.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetTransport::poll(double now, std::vector<NetEvent>& events) {
    // Time never runs backwards here, even if a caller passes an older value.
    _now = std::max(_now, now);
    // Reports left by disconnect() since the last poll come before anything new from the network.
    for (NetEvent& e : _reports) events.push_back(std::move(e));
    _reports.clear();
    if (!_host) return;
    // connect() is given no time, so the first poll starts the clock: polled first at 12.0 with a
    // handshake_timeout of 5, the attempt is given up after 17.0.
    if (!_server && _peer && _deadline < 0.0) _deadline = _now + _limits.handshake_timeout;
    ENetEvent event;
    // A timeout of 0 makes ENet return at once when nothing is left; an error ends the loop too.
    while (_host && enet_host_service(_host, &event, 0) > 0) {
        if (_server) {
            _server_event(event, events);
        } else {
            _client_event(event, events);
        }
        // A received packet belongs to the receiver. The handlers copy its bytes, so it is freed
        // here for all their exits, including those that dropped the peer.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    if (!_server && _peer && _id == 0 && _now > _deadline) {
        zlog::info("net", "connection attempt timed out");
        _client_lost(events);
    }
}

void EnetTransport::_server_event(const ENetEvent& event, std::vector<NetEvent>& events) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            _admit(event.peer, event.data, events);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: {
            const int id = id_of(event.peer);
            // Cleared so that the next connection in this slot does not start with an old id. A
            // peer let go through disconnect() already has 0 here and is not reported twice.
            set_id(event.peer, 0);
            if (id > 0 && _clients.erase(id) > 0) {
                _gate.remove(id);
                events.push_back(NetEvent{NetEvent::Kind::DISCONNECTED, id, {}, {}});
            }
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            const int id = id_of(event.peer);
            // A peer on its way out may still deliver messages; they are ignored.
            if (id <= 0 || !_clients.count(id)) break;
            // The gate judges before anything is copied; a message that fails costs the client its
            // connection and is not passed on.
            const Verdict verdict = _gate.check(id, event.packet->dataLength, _now);
            if (verdict != Verdict::OK) {
                _drop(id, verdict, events);
                break;
            }
            const Delivery delivery = event.channelID == RELIABLE_CHANNEL ? Delivery::RELIABLE : Delivery::SEQUENCED;
            const uint8_t* data = event.packet->data;
            events.push_back(NetEvent{NetEvent::Kind::MESSAGE, id, delivery,
                                      std::vector<uint8_t>(data, data + event.packet->dataLength)});
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void EnetTransport::_admit(ENetPeer* peer, uint32_t tag, std::vector<NetEvent>& events) {
    if (tag != CONNECT_TAG) {
        _log_once(20, "turned away a connection that is not one of ours");
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    const std::string address = address_text(peer->address);
    Admission admission = _gate.admit(address);
    // Connections that never say hello must not lock out one that would: the one waiting
    // longest for its seat makes room.
    if (admission == Admission::UNSEATED_FULL) {
        // A result of 0 means that no unseated client is left to drop.
        if (const int oldest = _gate.oldest_unseated()) {
            _drop(oldest, Verdict::MAKING_ROOM, events);
            // Asked afresh instead of assumed, since this answer decides below. The dropped
            // client's DISCONNECTED stands in the list before the newcomer's CONNECTED.
            admission = _gate.admit(address);
        }
    }
    if (admission != Admission::OK) {
        _log_once(static_cast<int>(admission), strf("turned away %s: %s", address.c_str(),
                                                   std::string(PeerGate::admission_name(admission)).c_str()));
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    // Ids count up from 2 and are not handed out again, so an id kept after its client left cannot
    // mean a newcomer. Clients refuse an id below 2.
    const int id = _next_id++;
    set_id(peer, id);
    set_peer_timeout(peer, _limits);
    _clients[id] = peer;
    _gate.add(id, address, _now);
    uint8_t welcome[WELCOME_BYTES];
    // Low byte first, whatever the machine's order: id 258 goes out as 2, 1, 0, 0.
    for (size_t i = 0; i < WELCOME_BYTES; ++i) welcome[i] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
    ENetPacket* packet = enet_packet_create(welcome, sizeof welcome, ENET_PACKET_FLAG_RELIABLE);
    // Queued before CONNECTED is reported, so no message sent in answer to that event can overtake
    // the id on the reliable channel.
    if (packet && enet_peer_send(peer, RELIABLE_CHANNEL, packet) != 0) enet_packet_destroy(packet);
    events.push_back(NetEvent{NetEvent::Kind::CONNECTED, id, {}, {}});
}

void EnetTransport::_drop(int id, Verdict why, std::vector<NetEvent>& events) {
    auto it = _clients.find(id);
    if (it == _clients.end()) return;
    // Making room happens over and over under a flood of silent connections: told once.
    if (why == Verdict::MAKING_ROOM) {
        _log_once(40, strf("dropped peer %d: %s", id, std::string(PeerGate::verdict_name(why)).c_str()));
    } else {
        zlog::warn("net", strf("dropped peer %d: %s", id, std::string(PeerGate::verdict_name(why)).c_str()));
    }
    set_id(it->second, 0);
    // ENet raises no disconnect event after this call, so the report is made by hand below.
    enet_peer_disconnect_now(it->second, 0);
    _clients.erase(it);
    _gate.remove(id);
    events.push_back(NetEvent{NetEvent::Kind::DISCONNECTED, id, {}, {}});
}

void EnetTransport::_client_event(const ENetEvent& event, std::vector<NetEvent>& events) {
    // After _client_lost has cleared _peer, whatever ENet still delivers ends here.
    if (event.peer != _peer) return;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
        case ENET_EVENT_TYPE_NONE:
            break;  // connected only once the id arrives
        case ENET_EVENT_TYPE_DISCONNECT:
            // ENet has already reset this peer; clearing the pointer keeps _client_lost from
            // disconnecting it again.
            _peer = nullptr;
            _client_lost(events);
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const ENetPacket* packet = event.packet;
            if (_id == 0) {
                // Before the id only the id itself may come; a stray sequenced message is dropped.
                if (event.channelID != RELIABLE_CHANNEL) break;
                // Stays 0 when the length is wrong, so the range check below refuses that case as
                // well. The bytes 2, 1, 0, 0 give 2 + 256 = 258.
                uint32_t id = 0;
                if (packet->dataLength == WELCOME_BYTES) {
                    for (size_t i = 0; i < WELCOME_BYTES; ++i) id |= static_cast<uint32_t>(packet->data[i]) << (8 * i);
                }
                if (id < 2 || id > static_cast<uint32_t>(INT32_MAX)) {
                    zlog::warn("net", "the server sent no proper id");
                    _client_lost(events);
                    break;
                }
                _id = static_cast<int>(id);
                events.push_back(NetEvent{NetEvent::Kind::CONNECTED, Transport::SERVER, {}, {}});
                break;
            }
            if (packet->dataLength > _limits.max_message) {
                zlog::warn("net", "the server sent an oversize message");
                _client_lost(events);
                break;
            }
            const Delivery delivery = event.channelID == RELIABLE_CHANNEL ? Delivery::RELIABLE : Delivery::SEQUENCED;
            events.push_back(NetEvent{NetEvent::Kind::MESSAGE, Transport::SERVER, delivery,
                                      std::vector<uint8_t>(packet->data, packet->data + packet->dataLength)});
            break;
        }
    }
}

void EnetTransport::_client_lost(std::vector<NetEvent>& events) {
    // Read before _id is cleared, because it picks the event: DISCONNECTED for a link that had its
    // id, CONNECT_FAILED for one that never got it.
    const bool was_connected = _id > 0;
    if (_peer) enet_peer_disconnect_now(_peer, 0);
    // With no peer, later polls neither time out nor accept events, so the loss is told once.
    _peer = nullptr;
    _id = 0;
    events.push_back(NetEvent{was_connected ? NetEvent::Kind::DISCONNECTED : NetEvent::Kind::CONNECT_FAILED,
                              Transport::SERVER, {}, {}});
}

void EnetTransport::disconnect(int peer) {
    if (!_server) return;
    auto it = _clients.find(peer);
    if (it == _clients.end()) return;
    // After what is queued for it (a refusal, say) has gone out.
    set_id(it->second, 0);
    enet_peer_disconnect_later(it->second, 0);
    _clients.erase(it);
    _gate.remove(peer);
    // There is no event list at hand here, so the report waits for the next poll.
    _reports.push_back(NetEvent{NetEvent::Kind::DISCONNECTED, peer, {}, {}});
}

void EnetTransport::close() {
    if (!_host) return;
    // Walks ENet's own slots instead of _clients, so that a client's server link and peers waiting
    // in a delayed disconnect are closed too; what was still queued for those is lost.
    for (size_t i = 0; i < _host->peerCount; ++i) {
        ENetPeer* p = &_host->peers[i];
        if (p->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(p, 0);
    }
    enet_host_flush(_host);
    enet_host_destroy(_host);
    // A null host turns later calls of send, poll and close into no-ops. _peer and _clients point
    // into the host's memory and must be emptied with it; no events are reported for a close.
    _host = nullptr;
    _peer = nullptr;
    _id = 0;
    _clients.clear();
    _reports.clear();
    _gate.clear();
}

void EnetTransport::_log_once(int cause, std::string_view message) {
    // Each cause has one bit of _logged, taken modulo 32: cause 20 uses bit 20 and cause 40 bit 8,
    // so causes 32 apart share a bit.
    const uint32_t bit = 1u << (cause & 31);
    if (_logged & bit) return;
    _logged |= bit;
    zlog::info("net", message);
}
