#pragma once

#include <cstdint>
#include <span>
#include <vector>

// How a message travels: reliable and ordered (the remote calls), or sequenced, where a late or
// lost message is simply gone and only newer ones count (inputs and snapshots).
enum class Delivery { RELIABLE, SEQUENCED };

// What a transport reports between frames.
struct NetEvent {
    enum class Kind { CONNECTED, CONNECT_FAILED, DISCONNECTED, MESSAGE };
    Kind kind = Kind::MESSAGE;
    int peer = 0;  // on a server the client's id; on a client always the server, 1
    Delivery delivery = Delivery::RELIABLE;
    std::vector<uint8_t> data;
};

// A message transport between one server (peer 1) and its clients (ids from 2 up), polled from
// the main loop: reliable UDP on the LAN, WebSockets online, an in-process hub in tests.
class Transport {
public:
    static constexpr int SERVER = 1;
    static constexpr int EVERYONE = 0;

    virtual ~Transport() = default;

    [[nodiscard]] virtual bool is_server() const = 0;
    // 1 on the server; a client's id once connected, 0 before.
    [[nodiscard]] virtual int my_id() const = 0;
    // The connected clients (server) or {1} once connected (client).
    [[nodiscard]] virtual std::vector<int> peers() const = 0;

    // `peer` EVERYONE sends to every connected client; a client can only reach the server.
    virtual void send(int peer, Delivery delivery, std::span<const uint8_t> bytes) = 0;
    // Appends what happened since the last poll; `now` is the loop's clock in seconds.
    virtual void poll(double now, std::vector<NetEvent>& events) = 0;
    // The server ends one client's connection; both sides then see DISCONNECTED.
    virtual void disconnect(int peer) = 0;
    // Ends every connection without a report on this side.
    virtual void close() = 0;
    // The layer above has seated the client (its greeting was accepted): from now on it no longer
    // counts against the server's cap on connections that have not been seated.
    virtual void seat(int peer) { (void)peer; }
    // Before the loop sleeps up to `seconds`: a transport may send what is ready, and block the
    // time out itself (true), taking in traffic for the next poll; false when the loop sleeps.
    [[nodiscard]] virtual bool wait(double seconds) {
        (void)seconds;
        return false;
    }
};
