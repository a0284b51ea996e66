#pragma once

// Helpers for the tests of the real transports: every socket is on 127.0.0.1, every port is
// picked by the system, and time is a virtual clock that moves 1 ms each round.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/transport.h"

namespace net_test {

using Bytes = std::vector<uint8_t>;

// What one transport has reported so far.
struct Watch {
    Transport* transport = nullptr;
    std::vector<NetEvent> got;

    size_t count(NetEvent::Kind kind) const {
        size_t n = 0;
        for (const NetEvent& e : got) n += e.kind == kind;
        return n;
    }
    std::vector<int> peers_of(NetEvent::Kind kind) const {
        std::vector<int> ids;
        for (const NetEvent& e : got) {
            if (e.kind == kind) ids.push_back(e.peer);
        }
        return ids;
    }
    std::vector<Bytes> messages(Delivery delivery, int from = -1) const {
        std::vector<Bytes> out;
        for (const NetEvent& e : got) {
            if (e.kind == NetEvent::Kind::MESSAGE && e.delivery == delivery && (from < 0 || e.peer == from)) {
                out.push_back(e.data);
            }
        }
        return out;
    }
};

// Polls every watched transport each round until a condition holds or the rounds run out.
class Rig {
public:
    Watch& watch(Transport& t) {
        _watches.push_back(Watch{&t, {}});
        return _watches.back();
    }
    void round() {
        for (Watch& w : _watches) w.transport->poll(now, w.got);
        now += 0.001;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool until(const std::function<bool()>& done, int rounds = 4000) {
        for (int i = 0; i < rounds; ++i) {
            if (done()) return true;
            round();
        }
        return done();
    }
    void rounds(int n) {
        for (int i = 0; i < n; ++i) round();
    }

    double now = 0.0;

private:
    std::deque<Watch> _watches;
};

inline Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A port nothing listens on: bound by the system, then let go.
inline uint16_t closed_tcp_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t len = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
    ::close(fd);
    return ntohs(at.sin_port);
}

// A TCP port that takes connections into its backlog and never answers.
class SilentServer {
public:
    SilentServer() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(_fd, 16);
        socklen_t len = sizeof at;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&at), &len);
        _port = ntohs(at.sin_port);
    }
    ~SilentServer() { ::close(_fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    uint16_t port() const { return _port; }

private:
    int _fd = -1;
    uint16_t _port = 0;
};

// An HTTP server for the client's tests: it answers each whole request (headers and the body
// its Content-Length names) with one canned answer and closes, polled by `pump`. An eager one
// answers as soon as a connection comes, whatever the client says.
class TinyHttpServer {
public:
    explicit TinyHttpServer(std::string answer, bool eager = false) : _answer(std::move(answer)), _eager(eager) {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(_fd, 16);
        socklen_t len = sizeof at;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&at), &len);
        _port = ntohs(at.sin_port);
    }
    ~TinyHttpServer() {
        for (Client& c : _clients) ::close(c.fd);
        ::close(_fd);
    }
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    static std::string answer(int status, std::string_view body) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + std::string(body);
    }
    uint16_t port() const { return _port; }
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
    }

    void pump() {
        while (true) {
            const int fd = ::accept4(_fd, nullptr, nullptr, SOCK_NONBLOCK);
            if (fd < 0) break;
            _clients.push_back(Client{fd, {}});
        }
        for (Client& c : _clients) {
            if (c.fd < 0) continue;
            char buffer[4096];
            ssize_t n;
            while ((n = ::recv(c.fd, buffer, sizeof buffer, 0)) > 0) c.in.append(buffer, static_cast<size_t>(n));
            if (!_eager && !complete(c.in)) continue;
            requests.push_back(c.in);
            (void)::send(c.fd, _answer.data(), _answer.size(), MSG_NOSIGNAL);
            ::close(c.fd);
            c.fd = -1;
        }
    }

    std::vector<std::string> requests;

private:
    struct Client {
        int fd;
        std::string in;
    };
    static bool complete(const std::string& in) {
        const size_t end = in.find("\r\n\r\n");
        if (end == std::string::npos) return false;
        size_t length = 0;
        const size_t at = in.find("Content-Length: ");
        if (at != std::string::npos && at < end) length = std::stoul(in.substr(at + 16));
        return in.size() >= end + 4 + length;
    }

    std::string _answer;
    bool _eager = false;
    int _fd = -1;
    uint16_t _port = 0;
    std::vector<Client> _clients;
};

// A WebSocket opening request as a proxy in front of the room server would pass it on.
inline std::string upgrade_request(std::string_view forwarded_for) {
    std::string r = "GET /ws/1234 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    if (!forwarded_for.empty()) r += "X-Forwarded-For: " + std::string(forwarded_for) + "\r\n";
    return r + "\r\n";
}

// A plain TCP connection for talking to servers by hand, read without waiting.
class RawSocket {
public:
    explicit RawSocket(uint16_t port) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = htons(port);
        _connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    ~RawSocket() { ::close(_fd); }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool connected() const { return _connected; }
    void send(std::string_view data) { (void)::send(_fd, data.data(), data.size(), MSG_NOSIGNAL); }
    // Reads what is waiting; true once the other side has closed.
    bool read() {
        char buffer[4096];
        while (true) {
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                received.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // An orderly end, or a reset; "nothing yet" is the only error that keeps it open.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) _closed = true;
            return _closed;
        }
    }
    bool closed() const { return _closed; }

    std::string received;

private:
    int _fd = -1;
    bool _connected = false;
    bool _closed = false;
};

}  // namespace net_test
