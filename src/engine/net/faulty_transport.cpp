/*
 * Holds traffic in two queues, _out and _in, until the due time of each entry has passed. send
 * only queues; poll forwards the sends that are due, then polls the inner transport, queues its
 * fresh events and hands over those that are due. One counter, _seq, numbers the entries of both
 * directions as they are queued, which is how an overtaken sequenced message is recognised.
 */
#include "engine/net/faulty_transport.h"

#include <algorithm>
#include <optional>

FaultyTransport::FaultyTransport(std::unique_ptr<Transport> inner, LinkFaults faults, uint64_t seed)
    : _inner(std::move(inner)), _faults(faults), _rng(seed) {}

std::optional<double> FaultyTransport::_due(Delivery delivery) {
    double due = _now + _faults.delay;
    if (delivery == Delivery::SEQUENCED) {
        // Both numbers are drawn even for a lost message, so a different drop rate does not shift
        // the draws of later ones. With a delay of 0.1, a jitter of 0.05 and a draw of 0.5, the
        // message is due 0.125 after _now.
        const bool dropped = _rng.randf() < _faults.drop;
        due += _faults.jitter * _rng.randf();
        if (dropped) return std::nullopt;
    }
    return due;
}

void FaultyTransport::send(int peer, Delivery delivery, std::span<const uint8_t> bytes) {
    const auto due = _due(delivery);
    if (!due) return;
    _out.push_back(Outgoing{*due, ++_seq, peer, delivery, std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

void FaultyTransport::poll(double now, std::vector<NetEvent>& events) {
    // send has no clock of its own and counts its delays from this time.
    _now = std::max(_now, now);
    _flush_outgoing();
    std::vector<NetEvent> fresh;
    _inner->poll(now, fresh);
    for (NetEvent& e : fresh) {
        const bool message = e.kind == NetEvent::Kind::MESSAGE;
        const auto due = message ? _due(e.delivery) : std::optional<double>(_now + _faults.delay);
        if (!due) continue;
        _in.push_back(Incoming{*due, ++_seq, std::move(e)});
    }
    _deliver_incoming(events);
}

void FaultyTransport::_flush_outgoing() {
    // Stable, so reliable messages queued in the same poll, with equal due times, keep their
    // order.
    std::stable_sort(_out.begin(), _out.end(), [](const Outgoing& a, const Outgoing& b) { return a.due < b.due; });
    size_t n = 0;
    while (n < _out.size() && _out[n].due <= _now) ++n;
    for (size_t i = 0; i < n; ++i) {
        // A sequenced message that jitter let a newer one overtake is gone, as on a real link.
        if (_out[i].delivery == Delivery::SEQUENCED) {
            int64_t& newest = _newest_out[_out[i].peer];
            // If number 7 has gone to this peer and number 5 comes due afterwards, 5 is skipped.
            if (_out[i].seq <= newest) continue;
            newest = _out[i].seq;
        }
        _inner->send(_out[i].peer, _out[i].delivery, _out[i].data);
    }
    _out.erase(_out.begin(), _out.begin() + static_cast<std::ptrdiff_t>(n));
}

void FaultyTransport::_deliver_incoming(std::vector<NetEvent>& events) {
    std::stable_sort(_in.begin(), _in.end(), [](const Incoming& a, const Incoming& b) { return a.due < b.due; });
    size_t n = 0;
    while (n < _in.size() && _in[n].due <= _now) ++n;
    std::vector<int> gone;
    for (size_t i = 0; i < n; ++i) {
        NetEvent& e = _in[i].event;
        if (e.kind == NetEvent::Kind::MESSAGE && e.delivery == Delivery::SEQUENCED) {
            int64_t& newest = _newest_seq[e.peer];
            if (_in[i].seq <= newest) continue;
            newest = _in[i].seq;
        }
        // Only noted here: removing entries from _in inside this loop would shift the indexes it
        // runs on.
        if (e.kind == NetEvent::Kind::DISCONNECTED) gone.push_back(e.peer);
        events.push_back(std::move(e));
    }
    _in.erase(_in.begin(), _in.begin() + static_cast<std::ptrdiff_t>(n));
    // A sequenced message that jitter pushed past its sender's departure is lost with it.
    for (int peer : gone) {
        std::erase_if(_in, [peer](const Incoming& w) {
            return w.event.kind == NetEvent::Kind::MESSAGE && w.event.peer == peer;
        });
    }
}

void FaultyTransport::disconnect(int peer) {
    std::erase_if(_out, [peer](const Outgoing& o) { return o.peer == peer; });
    _inner->disconnect(peer);
}

void FaultyTransport::close() {
    _out.clear();
    _in.clear();
    _newest_seq.clear();
    _newest_out.clear();
    _inner->close();
}
