/*
 * Keeps one record per connection and answers from those records whether another may join and
 * whether a message may pass. Nothing is dropped here: the caller acts on the answer, and asking
 * for admission reserves nothing until the connection is added. A new record counts as unseated
 * until it is seated, and stays until it is removed. Seat counts are worked out from the records
 * each time, so no counter can drift.
 */
#include "engine/net/peer_gate.h"

#include <algorithm>

PeerGate::PeerGate(const PeerLimits& limits, int max_clients, bool seats_apart)
    : _limits(limits), _max_clients(std::max(0, max_clients)), _seats_apart(seats_apart) {}

Admission PeerGate::admit(std::string_view address) const {
    const int taken = _seats_apart ? _seated() : static_cast<int>(_peers.size());
    if (taken >= _max_clients) return Admission::FULL;
    if (!address.empty() && _from(address) >= _limits.per_address) return Admission::ADDRESS_FULL;
    // Applies in both modes, so even with free places left, too many waiting connections turn a
    // new one away.
    if (_unseated() >= _limits.max_unseated) return Admission::UNSEATED_FULL;
    return Admission::OK;
}

void PeerGate::add(int id, std::string_view address, double now) {
    // An id that is already known gets a fresh record: unseated, with a full bucket.
    _peers.insert_or_assign(id, Peer{std::string(address), false, TokenBucket(_limits.rate, _limits.burst, now), now});
}

int PeerGate::oldest_unseated() const {
    int oldest = 0;
    double since = 0.0;
    for (const auto& [id, p] : _peers) {
        // Id 0 stands for none found yet. On equal times the lower id wins, as the map runs in
        // ascending order.
        if (p.seated || (oldest != 0 && p.since >= since)) continue;
        oldest = id;
        since = p.since;
    }
    return oldest;
}

bool PeerGate::set_address(int id, std::string_view address) {
    auto it = _peers.find(id);
    if (it == _peers.end()) return false;
    // Without this, the peer would count against itself: with a limit of 4 and four peers there,
    // naming its own address again would be refused.
    if (it->second.address == address) return true;
    if (_from(address) >= _limits.per_address) return false;
    it->second.address = std::string(address);
    return true;
}

void PeerGate::seat(int id) {
    auto it = _peers.find(id);
    if (it != _peers.end()) it->second.seated = true;
}

void PeerGate::remove(int id) { _peers.erase(id); }

Verdict PeerGate::check(int id, size_t bytes, double now) {
    auto it = _peers.find(id);
    if (it == _peers.end()) return Verdict::UNKNOWN_PEER;
    if (bytes > _limits.max_message) return Verdict::TOO_BIG;
    // Reached only by messages within the size limit, so an oversize one takes no token.
    if (!it->second.bucket.take(now)) return Verdict::FLOOD;
    return Verdict::OK;
}

std::string_view PeerGate::admission_name(Admission a) {
    switch (a) {
        case Admission::OK: return "ok";
        case Admission::FULL: return "server full";
        case Admission::ADDRESS_FULL: return "too many connections from one address";
        case Admission::UNSEATED_FULL: return "too many connections waiting to be seated";
    }
    return "?";
}

std::string_view PeerGate::verdict_name(Verdict v) {
    switch (v) {
        case Verdict::OK: return "ok";
        case Verdict::TOO_BIG: return "oversize message";
        case Verdict::FLOOD: return "message flood";
        case Verdict::UNKNOWN_PEER: return "unknown peer";
        case Verdict::MAKING_ROOM: return "waited longest for a seat, making room";
    }
    return "?";
}

int PeerGate::_from(std::string_view address) const {
    return static_cast<int>(
        std::count_if(_peers.begin(), _peers.end(), [&](const auto& p) { return p.second.address == address; }));
}

int PeerGate::_unseated() const {
    return static_cast<int>(
        std::count_if(_peers.begin(), _peers.end(), [](const auto& p) { return !p.second.seated; }));
}
