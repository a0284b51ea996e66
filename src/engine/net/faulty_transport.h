#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/random.h"
#include "engine/net/link_faults.h"
#include "engine/net/transport.h"

// A bad link in front of any transport, for loss and delay tests: what this side sends and what
// it receives both pass through the faults, on the loop's clock and the game's generator, so a
// seed gives the same losses every run. Reports (connected, lost) keep their place among the
// messages: they are delayed like reliable messages.
class FaultyTransport final : public Transport {
public:
    FaultyTransport(std::unique_ptr<Transport> inner, LinkFaults faults, uint64_t seed);

    bool is_server() const override { return _inner->is_server(); }
    int my_id() const override { return _inner->my_id(); }
    std::vector<int> peers() const override { return _inner->peers(); }

    void send(int peer, Delivery delivery, std::span<const uint8_t> bytes) override;
    void poll(double now, std::vector<NetEvent>& events) override;
    void disconnect(int peer) override;
    void close() override;
    void seat(int peer) override { _inner->seat(peer); }

    [[nodiscard]] Transport& inner() { return *_inner; }

private:
    struct Outgoing {
        double due = 0.0;
        int64_t seq = 0;
        int peer = 0;
        Delivery delivery = Delivery::RELIABLE;
        std::vector<uint8_t> data;
    };
    struct Incoming {
        double due = 0.0;
        int64_t seq = 0;
        NetEvent event;
    };
    // The due time of one message, or none when it is lost. Draws: the drop first, then the jitter.
    [[nodiscard]] std::optional<double> _due(Delivery delivery);
    void _flush_outgoing();
    void _deliver_incoming(std::vector<NetEvent>& events);

    std::unique_ptr<Transport> _inner;
    LinkFaults _faults;
    Random _rng;
    double _now = 0.0;
    int64_t _seq = 0;
    std::vector<Outgoing> _out;
    std::vector<Incoming> _in;
    std::map<int, int64_t> _newest_seq;  // by sender, on the way in
    std::map<int, int64_t> _newest_out;  // by addressee, on the way out
};
