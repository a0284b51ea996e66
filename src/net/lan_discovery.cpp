#include "net/lan_discovery.h"

#include <algorithm>

#include "net/discovery_datagram.h"
#include "net/net_links.h"

void LanDiscovery::open_sender(std::unique_ptr<DatagramSocket> socket) {
    if (_socket || !socket) return;
    _socket = std::move(socket);
    _sender = true;
}

void LanDiscovery::open_listener(std::unique_ptr<DatagramSocket> socket) {
    if (_socket || !socket) return;
    _socket = std::move(socket);
    _sender = false;
}

void LanDiscovery::close() {
    _socket.reset();
    _sender = false;
    _hosts.clear();
}

void LanDiscovery::send_tick(double delta, bool accepting, int players) {
    if (!_socket || !_sender || !accepting) return;
    _bcast_t -= delta;
    if (_bcast_t > 0.0) return;
    _bcast_t = SEND_EVERY;
    _socket->send(DiscoveryDatagram::make(_version, players));
}

bool LanDiscovery::listen_tick(uint64_t now_ms) {
    if (!_socket || _sender) return false;
    std::vector<Datagram> got;
    _socket->receive(got);
    bool changed = false;
    for (const Datagram& d : got) {
        const auto players = DiscoveryDatagram::read(d.data, _version);
        if (!players || d.from.empty() || d.from.size() > ADDRESS_BYTES_MAX) continue;
        auto it = std::find_if(_hosts.begin(), _hosts.end(), [&](const FoundHost& h) { return h.address == d.from; });
        if (it == _hosts.end()) {
            if (_hosts.size() >= HOSTS_MAX) continue;
            _hosts.push_back(FoundHost{d.from, *players, now_ms});
            changed = true;
        } else {
            it->players = *players;
            it->t = now_ms;
        }
    }
    const size_t before = _hosts.size();
    std::erase_if(_hosts, [now_ms](const FoundHost& h) { return now_ms > h.t && now_ms - h.t > FORGET_MS; });
    return changed || _hosts.size() != before;
}
