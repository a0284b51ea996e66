#pragma once

#include <cstdint>

// Whether a room server still runs its loop: a plain HTTP request to its WebSocket port, which a
// live room server turns away (it closes the connection at its next frame). A room that hangs
// leaves the connection open; one that no longer listens refuses it.
class RoomProbe {
public:
    enum class State { IDLE, WAITING, ALIVE, DEAD };

    RoomProbe() = default;
    ~RoomProbe();
    RoomProbe(const RoomProbe&) = delete;
    RoomProbe& operator=(const RoomProbe&) = delete;

    void start(uint16_t port, double now);
    // Advances without blocking; DEAD also when `timeout` seconds passed without an answer.
    State check(double now, double timeout);
    [[nodiscard]] State state() const { return _state; }
    // Back to IDLE, any connection closed.
    void reset();

private:
    void _close();

    int _fd = -1;
    bool _sent = false;
    double _since = 0.0;
    State _state = State::IDLE;
};
