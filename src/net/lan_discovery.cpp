/*
 * Uses one datagram socket either to announce this host on a timer or to collect the hosts that
 * others announce. A listening tick drains the socket, feeds each valid datagram to the list and
 * then drops silent entries. While the list is full, newcomers wait in a second map until they are
 * heard again.
 */
#include "net/lan_discovery.h"

#include <algorithm>

#include "net/discovery_datagram.h"
#include "net/net_links.h"

void LanDiscovery::open_sender(std::unique_ptr<DatagramSocket> socket) {
    // The first socket stays until close; a later one is destroyed on return, and a null one
    // changes nothing.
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
    _candidates.clear();
}

void LanDiscovery::send_tick(double delta, bool accepting, int players) {
    if (!_socket || !_sender || !accepting) return;
    _bcast_t -= delta;
    if (_bcast_t > 0.0) return;
    // Set to the full period rather than carrying the overshoot, so a frame of 5 s sends one
    // announcement, not five.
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
        _heard(d.from, *players, now_ms, changed);
    }
    const size_t before = _hosts.size();
    // Testing the order first keeps the unsigned subtraction from wrapping when now_ms is behind
    // h.t.
    std::erase_if(_hosts, [now_ms](const FoundHost& h) { return now_ms > h.t && now_ms - h.t > FORGET_MS; });
    _forget_candidates(now_ms);
    return changed || _hosts.size() != before;
}

void LanDiscovery::_heard(const std::string& from, int players, uint64_t now_ms, bool& changed) {
    auto it = std::find_if(_hosts.begin(), _hosts.end(), [&](const FoundHost& h) { return h.address == from; });
    if (it != _hosts.end()) {
        // Measured from the previous announcement: times 1000 and 1600 make a host regular, but
        // 1000, 1300 and 1600 do not.
        if (now_ms >= it->t + REGULAR_GAP_MS) it->regular = true;
        it->players = players;
        it->t = now_ms;
        return;
    }
    if (_hosts.size() < HOSTS_MAX) {
        _hosts.push_back(FoundHost{from, players, now_ms, false});
        changed = true;
        return;
    }
    // Full: a newcomer waits as a candidate until it announces again, then takes the place of
    // the longest-silent host heard only once. Regular hosts are never pushed out.
    const auto candidate = _candidates.find(from);
    if (candidate == _candidates.end()) {
        if (_candidates.size() < CANDIDATES_MAX) _candidates.emplace(from, now_ms);
        return;
    }
    // A repeat that comes too soon keeps the first time, so the wait is not restarted.
    if (now_ms < candidate->second + REGULAR_GAP_MS) return;
    auto oldest = _hosts.end();
    for (auto h = _hosts.begin(); h != _hosts.end(); ++h) {
        if (!h->regular && (oldest == _hosts.end() || h->t < oldest->t)) oldest = h;
    }
    if (oldest == _hosts.end()) return;
    _candidates.erase(candidate);
    _hosts.erase(oldest);
    _hosts.push_back(FoundHost{from, players, now_ms, true});
    changed = true;
}

void LanDiscovery::_forget_candidates(uint64_t now_ms) {
    std::erase_if(_candidates, [now_ms](const auto& c) { return now_ms > c.second && now_ms - c.second > FORGET_MS; });
}
