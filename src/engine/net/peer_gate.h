#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/net/peer_limits.h"
#include "engine/net/token_bucket.h"

// Why a server turns a new connection away.
enum class Admission { OK, FULL, ADDRESS_FULL, UNSEATED_FULL };

// What a server does with one incoming message.
enum class Verdict { OK, TOO_BIG, FLOOD, UNKNOWN_PEER, MAKING_ROOM };

// The bounds a server holds its clients to, kept apart from the sockets: how many seated, per
// address and not yet seated (handshake slots of their own, so silent connections never take a
// seat), and each client's message size and rate.
class PeerGate {
public:
    // With `seats_apart`, `max_clients` caps the seated only and the waiting have the handshake
    // slots of the limits; otherwise it caps every connection.
    PeerGate(const PeerLimits& limits, int max_clients, bool seats_apart = false);

    // Whether one more connection may be kept: FULL when every place is taken, UNSEATED_FULL when
    // the handshake slots are (the caller may drop `oldest_unseated` to make room). An empty
    // address is not counted per address yet
    // (a proxy on this machine that names the real one later, see `set_address`).
    [[nodiscard]] Admission admit(std::string_view address) const;
    // Records an admitted connection; `now` starts its rate limit.
    void add(int id, std::string_view address, double now);
    // Names the address of a connection once known; false, with nothing changed, when that
    // address has its count already.
    [[nodiscard]] bool set_address(int id, std::string_view address);
    void seat(int id);
    void remove(int id);
    // The connection waiting longest for its seat, 0 when none waits.
    [[nodiscard]] int oldest_unseated() const;
    void clear() { _peers.clear(); }

    [[nodiscard]] Verdict check(int id, size_t bytes, double now);

    [[nodiscard]] size_t count() const { return _peers.size(); }
    [[nodiscard]] const PeerLimits& limits() const { return _limits; }
    [[nodiscard]] static std::string_view admission_name(Admission a);
    [[nodiscard]] static std::string_view verdict_name(Verdict v);

private:
    struct Peer {
        std::string address;
        bool seated = false;
        TokenBucket bucket;
        double since = 0.0;
    };
    [[nodiscard]] int _from(std::string_view address) const;
    [[nodiscard]] int _unseated() const;
    [[nodiscard]] int _seated() const { return static_cast<int>(_peers.size()) - _unseated(); }

    PeerLimits _limits;
    int _max_clients;
    bool _seats_apart;
    std::map<int, Peer> _peers;
};
