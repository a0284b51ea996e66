/*
 * Checks a room over a loopback connection that does not block, one small step per check(): wait
 * for the connection, send the request, wait for the close. start() begins a probe; a result of
 * ALIVE or DEAD then stays until reset() or the next start().
 */
#include "server/room_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace {

constexpr std::string_view REQUEST = "GET /alive HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

}  // namespace

RoomProbe::~RoomProbe() { _close(); }

void RoomProbe::_close() {
    if (_fd >= 0) close(_fd);
    _fd = -1;
}

void RoomProbe::reset() {
    _close();
    _sent = false;
    _state = State::IDLE;
}

void RoomProbe::start(uint16_t port, double now) {
    _close();
    _sent = false;
    _since = now;
    _state = State::WAITING;
    _fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_fd < 0) {
        _state = State::IDLE;  // out of sockets here says nothing about the room
        return;
    }
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // EINPROGRESS is the usual result of a non-blocking connect; check() learns later how it went.
    if (connect(_fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 && errno != EINPROGRESS) {
        _close();
        _state = State::DEAD;
    }
}

RoomProbe::State RoomProbe::check(double now, double timeout) {
    if (_state != State::WAITING) return _state;
    pollfd p{_fd, static_cast<short>(_sent ? POLLIN : POLLOUT), 0};
    if (poll(&p, 1, 0) > 0) {
        if (!_sent) {
            // A failed connect also makes the socket writable, so SO_ERROR is what tells a refusal
            // from a success.
            int error = 0;
            socklen_t size = sizeof error;
            getsockopt(_fd, SOL_SOCKET, SO_ERROR, &error, &size);
            if (error != 0 || send(_fd, REQUEST.data(), REQUEST.size(), MSG_NOSIGNAL) < 0) {
                _close();
                return _state = State::DEAD;
            }
            _sent = true;
        } else {
            // Bytes received are thrown away and the probe goes on waiting: only the close counts.
            char sink[256];
            const ssize_t n = recv(_fd, sink, sizeof sink, 0);
            // Closed (or reset) by the room: it read the request, so its loop runs.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                _close();
                return _state = State::ALIVE;
            }
        }
    }
    // Tested after the poll, so an answer already there wins over a time-out in the same call.
    if (now - _since > timeout) {
        _close();
        _state = State::DEAD;
    }
    return _state;
}
