/*
 * Carries messages between a server and its clients within one process by putting them straight
 * into the receiver's inbox with a due time. A client is admitted at its first poll, while the
 * server registers as soon as it is made by the hub. Sends go through the hub, which finds the
 * receiver, applies the faults and stamps the due time from the sender's clock. Each side then
 * takes out what is due by its own clock when it polls. The hub holds plain pointers to the
 * transports, and closing one takes its pointer out again.
 */
#include "engine/net/loopback_hub.h"

#include <algorithm>
#include <vector>

// One side of the hub: a server or a client. Messages wait in its inbox until they are due.
class LoopbackHub::End final : public Transport {
public:
    End(LoopbackHub& hub, bool server) : _hub(hub), _server(server) {}
    ~End() override { close(); }

    bool is_server() const override { return _server; }
    int my_id() const override { return _id; }
    std::vector<int> peers() const override {
        if (_server) return _hub.clients();
        return _id > 0 ? std::vector<int>{Transport::SERVER} : std::vector<int>{};
    }

    void send(int peer, Delivery delivery, std::span<const uint8_t> bytes) override {
        // Id 0 means not admitted yet, refused, or cut off since; the message is dropped without a
        // report.
        if (_id <= 0) return;
        if (!_server) {
            _hub.post(_id, Transport::SERVER, delivery, bytes, _now);
            return;
        }
        if (peer != Transport::EVERYONE) {
            _hub.post(_id, peer, delivery, bytes, _now);
            return;
        }
        // The list is a copy in ascending id order, and each client gets its own post, so drops
        // and jitter are drawn separately for each receiver.
        for (int client : _hub.clients()) _hub.post(_id, client, delivery, bytes, _now);
    }

    void poll(double now, std::vector<NetEvent>& events) override {
        // The clock is moved before admission, because the hub stamps the connect events with it.
        // It never runs backwards, even if the caller's does.
        _now = std::max(_now, now);
        if (!_server && !_tried) {
            // One attempt per transport: after a refusal or a lost connection, later polls do not
            // try again.
            _tried = true;
            _id = _hub.admit(*this);
            // Due at once, so the same poll reports the failure.
            if (_id <= 0) _queue(now, NetEvent{NetEvent::Kind::CONNECT_FAILED, Transport::SERVER, {}, {}});
        }
        // Due messages in the order they became due; ties keep the order they were sent in.
        std::stable_sort(_inbox.begin(), _inbox.end(), [](const Waiting& a, const Waiting& b) { return a.due < b.due; });
        size_t n = 0;
        while (n < _inbox.size() && _inbox[n].due <= _now) ++n;
        for (size_t i = 0; i < n; ++i) {
            NetEvent& e = _inbox[i].event;
            if (e.kind == NetEvent::Kind::MESSAGE && e.delivery == Delivery::SEQUENCED) {
                // Older than what already arrived from that sender: gone, as on a real link.
                int64_t& newest = _newest_seq[e.peer];
                // With sends 5 and 6 due at 0.30 and 0.20, 6 arrives first and sets the newest to
                // 6, then 5 is skipped. Numbers start at 1, so a sender's first message passes the
                // initial 0.
                if (_inbox[i].seq <= newest) continue;
                newest = _inbox[i].seq;
            }
            events.push_back(std::move(e));
        }
        // Removes skipped messages along with the reported ones.
        _inbox.erase(_inbox.begin(), _inbox.begin() + static_cast<std::ptrdiff_t>(n));
    }

    void disconnect(int peer) override {
        if (!_server) return;
        _hub.leave(peer, _now);
    }

    void close() override {
        if (_server) {
            _hub.end_server(_now);
        } else if (_id > 0) {
            _hub.leave(_id, _now);
        }
        _id = _server ? _id : 0;
        // Leaving has just queued a DISCONNECTED here for a client; clearing the inbox afterwards
        // is what keeps its own close silent.
        _inbox.clear();
    }

    // Hub side.
    void set_id(int id) { _id = id; }
    void lost() { _id = 0; }
    void deliver(double due, int64_t seq, NetEvent event) { _inbox.push_back(Waiting{due, seq, std::move(event)}); }
    double now() const { return _now; }

private:
    struct Waiting {
        double due = 0.0;
        int64_t seq = 0;
        NetEvent event;
    };
    void _queue(double due, NetEvent e) { deliver(due, 0, std::move(e)); }

    LoopbackHub& _hub;
    bool _server;
    int _id = 0;
    bool _tried = false;
    double _now = 0.0;
    std::vector<Waiting> _inbox;
    std::map<int, int64_t> _newest_seq;
};

std::unique_ptr<Transport> LoopbackHub::listen(int max_clients) {
    if (_server) return nullptr;
    auto end = std::make_unique<End>(*this, true);
    end->set_id(Transport::SERVER);
    // The caller owns the transport; this pointer stays valid until its close, which the
    // destructor also runs, resets it.
    _server = end.get();
    _max_clients = std::max(0, max_clients);
    return end;
}

std::unique_ptr<Transport> LoopbackHub::connect() { return std::make_unique<End>(*this, false); }

void LoopbackHub::post(int from, int to, Delivery delivery, std::span<const uint8_t> data, double now) {
    // Counted before the lookup and the drop, so lost messages and those to an absent receiver are
    // included.
    _bytes[static_cast<int>(delivery)] += data.size();
    End* end = _find(to);
    if (!end) return;
    double due = now + _faults.delay;
    if (delivery == Delivery::SEQUENCED) {
        // Draws in a fixed order: the drop first, then the jitter.
        const bool dropped = _rng.randf() < _faults.drop;
        // Drawn for a dropped message too, so each one uses two draws whatever its fate. With
        // delay 0.1, jitter 0.05 and a draw of 0.5, it is due 0.125 after the send.
        due += _faults.jitter * _rng.randf();
        if (dropped) return;
    }
    NetEvent e{NetEvent::Kind::MESSAGE, from, delivery, std::vector<uint8_t>(data.begin(), data.end())};
    end->deliver(due, ++_seq, std::move(e));
}

void LoopbackHub::notify(int to, NetEvent::Kind kind, int about, double now) {
    if (End* end = _find(to)) end->deliver(now + _faults.delay, 0, NetEvent{kind, about, {}, {}});
}

int LoopbackHub::admit(End& client) {
    if (!_server || static_cast<int>(_clients.size()) >= _max_clients) return 0;
    // Ids only go up, so one that has left is not given to a later client.
    const int id = _next_id++;
    _clients[id] = &client;
    client.deliver(client.now() + _faults.delay, 0, NetEvent{NetEvent::Kind::CONNECTED, Transport::SERVER, {}, {}});
    notify(Transport::SERVER, NetEvent::Kind::CONNECTED, id, client.now());
    return id;
}

void LoopbackHub::leave(int id, double now) {
    auto it = _clients.find(id);
    if (it == _clients.end()) return;
    End* client = it->second;
    _clients.erase(it);
    // The client can no longer send, but its inbox stays, so it still sees the DISCONNECTED queued
    // next.
    client->lost();
    client->deliver(now + _faults.delay, 0, NetEvent{NetEvent::Kind::DISCONNECTED, Transport::SERVER, {}, {}});
    notify(Transport::SERVER, NetEvent::Kind::DISCONNECTED, id, now);
}

void LoopbackHub::end_server(double now) {
    if (!_server) return;
    for (auto& [id, client] : _clients) {
        client->lost();
        client->deliver(now + _faults.delay, 0, NetEvent{NetEvent::Kind::DISCONNECTED, Transport::SERVER, {}, {}});
    }
    _clients.clear();
    _server = nullptr;
}

std::vector<int> LoopbackHub::clients() const {
    std::vector<int> ids;
    for (const auto& [id, end] : _clients) ids.push_back(id);
    return ids;
}

LoopbackHub::End* LoopbackHub::_find(int id) const {
    if (id == Transport::SERVER) return _server;
    auto it = _clients.find(id);
    return it == _clients.end() ? nullptr : it->second;
}
