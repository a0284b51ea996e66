/*
 * Keeps a record for each admitted peer and answers whether it is still within bounds; dropping a
 * peer is left to the caller. admit() makes the record with full buckets, seated() frees its
 * waiting slot, and message() and junk() spend from the buckets until left() or clear() removes
 * the record. The caller supplies the clock in seconds as `now`.
 */
#include "net/peer_guard.h"

#include <algorithm>

CodecLimits PeerGuard::client_limits() {
    CodecLimits l;
    l.max_bytes = 8 * 1024;
    l.max_depth = 6;
    l.max_items = 512;
    l.max_text = 256;
    return l;
}

// With rate 300 and cap 600, an empty bucket holds 150 tokens half a second later. A clock that
// steps back adds nothing, and a refused cost leaves the tokens as they were.
bool PeerGuard::Bucket::take(double cost, double rate, double cap, double now) {
    tokens = std::min(cap, tokens + std::max(0.0, now - at) * rate);
    at = std::max(at, now);
    if (tokens < cost) return false;
    tokens -= cost;
    return true;
}

// 0 doubles as "nobody", so peer ids must not be 0. With eight waiting, three of them from this
// address gives the oldest, but four gives 0, since dropping a stranger would not get the newcomer
// past admit().
int PeerGuard::crowded_out(const std::string& address) const {
    size_t waiting = 0;
    size_t same = 0;
    int oldest = 0;
    double since = 0.0;
    for (const auto& [id, p] : _peers) {
        if (p.seated) continue;
        ++waiting;
        if (!address.empty() && p.address == address) ++same;
        if (oldest == 0 || p.since < since) {
            oldest = id;
            since = p.since;
        }
    }
    return waiting >= UNSEATED_MAX && same < UNSEATED_PER_ADDRESS ? oldest : 0;
}

bool PeerGuard::admit(int peer, const std::string& address, double now) {
    size_t waiting = 0;
    size_t same = 0;
    for (const auto& [id, p] : _peers) {
        if (p.seated) continue;
        ++waiting;
        if (!address.empty() && p.address == address) ++same;
    }
    if (waiting >= UNSEATED_MAX || same >= UNSEATED_PER_ADDRESS) return false;
    Peer p;
    p.address = address;
    p.since = now;
    p.messages = {2.0 * MESSAGE_RATE, now};
    p.bytes = {2.0 * BYTE_RATE, now};
    p.junk = {JUNK_BURST, now};
    _peers[peer] = std::move(p);
    return true;
}

void PeerGuard::seated(int peer) {
    if (auto it = _peers.find(peer); it != _peers.end()) it->second.seated = true;
}

bool PeerGuard::message(int peer, size_t bytes, double now) {
    auto it = _peers.find(peer);
    if (it == _peers.end()) return false;
    Peer& p = it->second;
    // Both buckets are charged before the results are joined, so a message refused for its count
    // still pays for its bytes.
    const bool count_ok = p.messages.take(1.0, MESSAGE_RATE, 2.0 * MESSAGE_RATE, now);
    const bool bytes_ok = p.bytes.take(static_cast<double>(bytes), BYTE_RATE, 2.0 * BYTE_RATE, now);
    return count_ok && bytes_ok;
}

bool PeerGuard::junk(int peer, double now) {
    auto it = _peers.find(peer);
    if (it == _peers.end()) return false;
    return it->second.junk.take(1.0, JUNK_RATE, JUNK_BURST, now);
}

std::vector<int> PeerGuard::overdue(double now) const {
    std::vector<int> out;
    for (const auto& [id, p] : _peers) {
        // Exactly HELLO_WAIT is still in time. A peer is listed again on each call until it is
        // seated or removed.
        if (!p.seated && now - p.since > HELLO_WAIT) out.push_back(id);
    }
    return out;
}

bool PeerGuard::first_report(int peer, std::string_view cause) {
    auto it = _peers.find(peer);
    if (it == _peers.end()) return false;
    return it->second.reported.emplace(cause).second;
}
