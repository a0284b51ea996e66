#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/value_codec.h"

// The host's bounds on every connection: how many may wait unseated (in all and from one
// address), how long one may wait for its hello, how big and how frequent its messages may be,
// and how much junk it may send. A peer past a bound is to be dropped; the others go on.
class PeerGuard {
public:
    static constexpr size_t UNSEATED_MAX = 8;
    static constexpr size_t UNSEATED_PER_ADDRESS = 4;
    // A real joiner says hello within a round trip; silent connections must not hold a slot long.
    static constexpr double HELLO_WAIT = 3.0;
    // Messages and bytes per second on average, with bursts of twice that.
    static constexpr double MESSAGE_RATE = 300.0;
    static constexpr double BYTE_RATE = 64.0 * 1024.0;
    // Malformed messages forgiven: a burst, and one more per second.
    static constexpr double JUNK_BURST = 20.0;
    static constexpr double JUNK_RATE = 1.0;

    // What a client may send the host in one message.
    [[nodiscard]] static CodecLimits client_limits();

    // The peer to drop so that a new connection from `address` finds a waiting slot: the one
    // waiting longest, when every slot is taken; 0 when there is room (or the address is full).
    [[nodiscard]] int crowded_out(const std::string& address) const;
    // A new connection; false when it must be dropped at once (too many waiting).
    [[nodiscard]] bool admit(int peer, const std::string& address, double now);
    void seated(int peer);
    void left(int peer) { _peers.erase(peer); }
    void clear() { _peers.clear(); }

    // One message of `bytes` arrives; false when the peer floods.
    [[nodiscard]] bool message(int peer, size_t bytes, double now);
    // One malformed message; false when the peer has sent too much junk.
    [[nodiscard]] bool junk(int peer, double now);
    // The unseated peers whose hello never came in time.
    [[nodiscard]] std::vector<int> overdue(double now) const;
    // True the first time a cause is reported for a peer: it is logged once.
    [[nodiscard]] bool first_report(int peer, std::string_view cause);

private:
    struct Bucket {
        double tokens = 0.0;
        double at = 0.0;
        // Refills at `rate` up to `cap`, then takes `cost`; false when it ran dry.
        bool take(double cost, double rate, double cap, double now);
    };
    struct Peer {
        std::string address;
        double since = 0.0;
        bool seated = false;
        Bucket messages;
        Bucket bytes;
        Bucket junk;
        std::set<std::string, std::less<>> reported;
    };

    std::map<int, Peer> _peers;
};
