#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/random.h"
#include "engine/net/link_faults.h"
#include "engine/net/transport.h"

// An in-process network for tests and benches: one server and its clients as transports that
// exchange messages through the hub on the loop's clock. The hub must outlive its transports.
class LoopbackHub {
public:
    explicit LoopbackHub(LinkFaults faults = {}, uint64_t seed = 1) : _faults(faults), _rng(seed) {}

    // Null when a server exists already.
    std::unique_ptr<Transport> listen(int max_clients = 7);
    // Connects at its first poll, or fails there when no server admits it.
    std::unique_ptr<Transport> connect();

    // Bytes handed to the hub so far.
    [[nodiscard]] uint64_t bytes_sent(Delivery delivery) const { return _bytes[static_cast<int>(delivery)]; }

    // Used by the hub's transports.
    class End;
    void post(int from, int to, Delivery delivery, std::span<const uint8_t> data, double now);
    void notify(int to, NetEvent::Kind kind, int about, double now);
    [[nodiscard]] int admit(End& client);
    void leave(int id, double now);
    void end_server(double now);
    [[nodiscard]] std::vector<int> clients() const;

private:
    End* _find(int id) const;

    LinkFaults _faults;
    Random _rng;
    End* _server = nullptr;
    int _max_clients = 0;
    int _next_id = 2;
    int64_t _seq = 0;  // send order, for the sequenced rule
    std::map<int, End*> _clients;
    uint64_t _bytes[2] = {0, 0};
};
