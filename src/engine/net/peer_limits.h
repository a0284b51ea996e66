#pragma once

#include <cstddef>

// Bounds the transports hold every remote peer to. A peer that breaks one is dropped alone.
// Largest message in either direction; the codec refuses the same size.
inline constexpr size_t MAX_MESSAGE_BYTES = 256 * 1024;
// Connections a server keeps from one address (a home behind one router, a flood from one host).
inline constexpr int MAX_PER_ADDRESS = 4;
// Connections a server keeps that the layer above has not seated yet (handshakes in progress).
inline constexpr int MAX_UNSEATED = 8;
// Messages a second a server takes from one client: inputs come at 60 a second, calls rarely.
inline constexpr double MESSAGE_RATE = 240.0;
// Messages a client may send in one burst above the rate (a stalled link catching up).
inline constexpr double MESSAGE_BURST = 480.0;
// Bytes waiting to be written to one WebSocket peer before it counts as stalled and is dropped.
inline constexpr size_t MAX_QUEUED_BYTES = 4 * 1024 * 1024;
// Seconds a connection may take to finish the transport's own handshake.
inline constexpr double HANDSHAKE_TIMEOUT = 5.0;
// Seconds a peer may leave a reliable message unacknowledged before it counts as gone. A live
// peer acknowledges several times a second (pings go every half second), so even under heavy
// loss a slow one stays; a vanished one is noticed in this time plus the library's resend
// wait, about a second on a fresh link.
inline constexpr double PEER_TIMEOUT = 4.0;

// The bounds as settings, one field each; the defaults are the constants above.
struct PeerLimits {
    size_t max_message = MAX_MESSAGE_BYTES;
    int per_address = MAX_PER_ADDRESS;
    int max_unseated = MAX_UNSEATED;
    double rate = MESSAGE_RATE;
    double burst = MESSAGE_BURST;
    size_t max_queued = MAX_QUEUED_BYTES;
    double handshake_timeout = HANDSHAKE_TIMEOUT;
    double peer_timeout = PEER_TIMEOUT;
};
