/*
 * Builds a whole network in memory for session tests, with one hub, one broadcast medium and one
 * clock that moves only when a test steps it. Lan owns these and the machines; each step runs a
 * machine's Net::frame and then the work its session deferred to the end of that frame. Net
 * reaches the outside through NetLinks, which here opens either hub transports or a scripted one
 * that the test feeds by hand. The fake show, screens, receiver and HTTP keep what they are asked
 * in public fields, so a test acts, steps the clock and then reads those fields. Declaration order
 * matters in the owning structs, because members refer to ones declared before them.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/os.h"
#include "engine/net/loopback_hub.h"
#include "net/net.h"
#include "net/net_links.h"
#include "net/net_messages.h"
#include "net/net_show.h"

namespace net_test {

// One broadcast network for discovery: every sender's datagram reaches every open listener.
class Air {
public:
    // Holds a reference to its Air and, as a listener, is known there by raw pointer, so the Air
    // must outlive it.
    class Socket final : public DatagramSocket {
    public:
        Socket(Air& air, std::string address, bool listener) : _air(air), _address(std::move(address)) {
            // Only listeners are registered, so the inbox of a discovery sender stays empty.
            if (listener) _air._listeners.push_back(this);
        }
        // Without this the next send or inject would write into a destroyed inbox. For a sender it
        // finds nothing to erase.
        ~Socket() override { std::erase(_air._listeners, this); }
        void send(std::span<const uint8_t> bytes) override {
            // Each listener gets its own copy of the bytes. Nothing filters by address, so a
            // machine that both sends and listens hears itself.
            for (Socket* s : _air._listeners) s->inbox.push_back(Datagram{_address, 47601, {bytes.begin(), bytes.end()}});
            // Counts calls, not deliveries: one send to three listeners adds 1, and so does a send
            // that nobody hears.
            ++_air.sent;
        }
        // Appends to out without clearing it, then empties the inbox, so each datagram is handed
        // over once.
        void receive(std::vector<Datagram>& out) override {
            for (Datagram& d : inbox) out.push_back(std::move(d));
            inbox.clear();
        }
        std::vector<Datagram> inbox;

    private:
        Air& _air;
        std::string _address;
    };

    // A datagram from anyone, as a stranger on the network could send it.
    void inject(const std::string& from, std::string_view text) {
        // Goes straight to the inboxes and leaves the sent counter alone, so that counter still
        // tells only what sockets sent.
        for (Socket* s : _listeners) s->inbox.push_back(Datagram{from, 47601, {text.begin(), text.end()}});
    }
    [[nodiscard]] size_t listeners() const { return _listeners.size(); }
    int sent = 0;

private:
    std::vector<Socket*> _listeners;
};

// HTTP requests answered when the test says so.
class FakeHttp final : public HttpRequests {
public:
    // A refused call leaves no trace. An accepted one adds to both vectors, so index i means the
    // same request in calls and in waiting.
    bool start(HttpRequest call, Done done) override {
        if (refuse) return false;
        calls.push_back(std::move(call));
        waiting.push_back(std::move(done));
        return true;
    }
    void poll(double) override {}
    void answer(size_t i, HttpAnswer a) {
        // The slot is emptied before the callback runs, so a second answer to the same index does
        // nothing. The callback runs from a temporary, so it may start another request even if
        // that makes waiting reallocate. Slots are never removed, which keeps earlier indices
        // valid.
        if (i < waiting.size() && waiting[i]) std::exchange(waiting[i], nullptr)(a);
    }
    bool refuse = false;
    std::vector<HttpRequest> calls;
    std::vector<Done> waiting;
};

// The sockets of one machine over the shared hub and air.
class HubLinks final : public NetLinks {
public:
    HubLinks(LoopbackHub& hub, Air& air, std::string address) : address(std::move(address)), _hub(hub), _air(air) {}

    OpenedLink listen_lan(int /*port*/, int max_clients) override { return _listen(max_clients); }
    // Takes no client limit from the caller, so it passes a fixed 64, while listen_lan passes on
    // the limit it is given.
    OpenedLink listen_ws(int /*port*/) override { return _listen(64); }
    // The address does not choose a host: every connection goes to the one shared hub, and the
    // text is only recorded in dialled.
    OpenedLink connect_lan(const std::string& ip, int /*port*/) override { return _connect(ip); }
    OpenedLink connect_ws(const std::string& url) override { return _connect(url); }
    std::unique_ptr<DatagramSocket> discovery_sender(int) override {
        return std::make_unique<Air::Socket>(_air, address, false);
    }
    std::unique_ptr<DatagramSocket> discovery_listener(int) override {
        // Turns off discovery listening alone; hosting through _listen does not look at this flag.
        if (!can_listen) return nullptr;
        return std::make_unique<Air::Socket>(_air, address, true);
    }
    std::vector<std::string> local_addresses() const override { return addresses; }
    HttpRequests* http() override { return &http_fake; }

    std::string address;
    std::vector<std::string> addresses{"127.0.0.1", "192.168.1.20"};
    bool can_listen = true;
    std::vector<std::string> dialled;
    // Where each client of this host comes from; unknown peers give "".
    std::map<int, std::string> peer_addresses;
    FakeHttp http_fake;

private:
    OpenedLink _listen(int max_clients) {
        OpenedLink l;
        // A hub that gives no transport is reported as CANNOT_LISTEN, which is how a test sees a
        // failed host.
        l.transport = _hub.listen(max_clients);
        l.result = l.transport ? NetOpen::OK : NetOpen::CANNOT_LISTEN;
        // Looks the peer up when called, not when listening starts, so a test may fill
        // peer_addresses after the host is open. It captures this, so the links must outlive the
        // opened link.
        l.address_of = [this](int peer) {
            auto it = peer_addresses.find(peer);
            return it == peer_addresses.end() ? std::string() : it->second;
        };
        return l;
    }
    OpenedLink _connect(const std::string& where) {
        dialled.push_back(where);
        OpenedLink l;
        l.transport = _hub.connect();
        l.result = NetOpen::OK;
        return l;
    }
    LoopbackHub& _hub;
    Air& _air;
};

// A transport the test drives: it reports what the test queues and keeps what is sent.
class ScriptedTransport final : public Transport {
public:
    explicit ScriptedTransport(bool server) : _server(server) {}
    bool is_server() const override { return _server; }
    // The server is 1 whatever id holds; id counts only for a client and may be changed by the
    // test.
    int my_id() const override { return _server ? 1 : id; }
    std::vector<int> peers() const override { return {}; }
    // Keeps the receiver and the bytes but not the delivery mode, so tests cannot tell reliable
    // sends from others here.
    void send(int peer, Delivery, std::span<const uint8_t> bytes) override {
        sent.emplace_back(peer, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // Ignores the time: whatever was queued before this poll arrives in it, in order, and only
    // once.
    void poll(double, std::vector<NetEvent>& events) override {
        for (NetEvent& e : queued) events.push_back(std::move(e));
        queued.clear();
    }
    void disconnect(int peer) override { disconnected.push_back(peer); }
    void close() override {}
    // Encodes with NetWire, so the session decodes real message bytes. They arrive at the next
    // poll, not at once.
    void message(int from, std::string_view name, Value::Array args) {
        queued.push_back(NetEvent{NetEvent::Kind::MESSAGE, from, Delivery::RELIABLE, NetWire::encode(name, std::move(args))});
    }

    int id = 2;
    std::vector<NetEvent> queued;
    std::vector<std::pair<int, std::vector<uint8_t>>> sent;
    std::vector<int> disconnected;

private:
    bool _server;
};

// Links whose every role opens one scripted transport.
class ScriptedLinks final : public NetLinks {
public:
    OpenedLink listen_lan(int, int) override { return _take(true); }
    OpenedLink listen_ws(int) override { return _take(true); }
    OpenedLink connect_lan(const std::string&, int) override { return _take(false); }
    OpenedLink connect_ws(const std::string&) override { return _take(false); }
    std::unique_ptr<DatagramSocket> discovery_sender(int) override { return nullptr; }
    std::unique_ptr<DatagramSocket> discovery_listener(int) override { return nullptr; }
    std::vector<std::string> local_addresses() const override { return {}; }
    HttpRequests* http() override { return nullptr; }
    // Not owned: the caller of the opening method owns the transport, and this points at the
    // newest one. It dangles once that owner destroys it, and a new opening replaces it.
    ScriptedTransport* last = nullptr;

private:
    OpenedLink _take(bool server) {
        auto t = std::make_unique<ScriptedTransport>(server);
        last = t.get();
        return OpenedLink{NetOpen::OK, std::move(t), nullptr};
    }
};

// A show that records what the session asked of it.
class FakeShow final : public NetShow {
public:
    PeerProfile own_profile() const override { return profile; }
    std::string country() const override { return "RO"; }
    bool autotest() const override { return is_autotest; }
    // While seat_all is true the seated list is not consulted. To test an unseated peer, set
    // seat_all to false and list only those who have a seat: with seated holding 2, peer 3 gets
    // false.
    bool seats_peer(int peer) const override { return seat_all || std::count(seated.begin(), seated.end(), peer) > 0; }
    void drop_peer(int peer) override { dropped.push_back(peer); }
    bool apply_round(const Value& data) override {
        rounds.push_back(data);
        return true;
    }
    void set_no_bots(bool on) override { no_bots = on; }
    void new_show() override { starts.push_back("show"); }
    void new_cup() override { starts.push_back("cup"); }
    void new_party() override { starts.push_back("party"); }
    void to_menu() override { ++menus; }

    PeerProfile profile;
    bool is_autotest = false;
    bool seat_all = true;
    std::vector<int> seated;
    std::vector<int> dropped;
    std::vector<Value> rounds;
    bool no_bots = false;
    std::vector<std::string> starts;
    int menus = 0;
};

// Stands in for the screen flow; deferred work waits here until end_frame, as Lan::step calls it
// after each frame.
class FakeScreens final : public NetScreens {
public:
    void to_lobby() override { ++lobbies; }
    void quit(int status) override { quits.push_back(status); }
    void defer(std::function<void()> work) override { deferred.push_back(std::move(work)); }
    void end_frame() {
        // The list is taken out first, so work that defers more work neither disturbs this loop
        // nor runs in it: the new work waits for the next end_frame.
        auto work = std::move(deferred);
        deferred.clear();
        for (auto& w : work) w();
    }
    int lobbies = 0;
    std::vector<int> quits;
    std::vector<std::function<void()>> deferred;
};

// A round on screen that records the calls handed to it and counts how often its snapshots are
// asked for (once for each snapshot decoded).
class FakeReceiver final : public RoundReceiver {
public:
    const SnapBook* snap_book() const override {
        ++book_asks;
        return &book;
    }
    void net_peer_left(int peer) override { left.push_back(peer); }
    void net_results(const Value& data) override { results.push_back(data); }
    void net_vote(const Value& data) override { votes.push_back(data); }
    void net_event(const Value& args) override { events.push_back(args); }
    void vote_from(int peer, int option) override { votes_in.emplace_back(peer, option); }
    std::vector<int> left;
    std::vector<Value> results;
    std::vector<Value> votes;
    std::vector<Value> events;
    std::vector<std::pair<int, int>> votes_in;
    SnapBook book;
    // Mutable because snap_book is const yet has to count its calls.
    mutable int book_asks = 0;
};

// One machine: its show, screens, sockets and session.
struct Machine {
    // Members are built in declaration order, so os and links exist before net receives them, and
    // net is destroyed before everything it was given.
    Machine(LoopbackHub& hub, Air& air, std::string address, std::vector<std::string> args = {})
        : os(std::move(args), {}), links(hub, air, std::move(address)), net(os, &links) {
        net.attach(&show, &screens);
        net.set_round_receiver(&receiver);
    }
    Os os;
    FakeShow show;
    FakeScreens screens;
    FakeReceiver receiver;
    HubLinks links;
    Net net;
};

// A peer that speaks the wire by hand: any call, any bytes, as a foreign or broken client could.
struct RawPeer {
    explicit RawPeer(LoopbackHub& hub) : link(hub.connect()) {}
    void call(std::string_view name, Value::Array args, Delivery d = Delivery::RELIABLE) {
        link->send(Transport::SERVER, d, NetWire::encode(name, std::move(args)));
    }
    // Skips NetWire::encode, so the host can be sent bytes that are no valid call.
    void bytes(std::vector<uint8_t> raw) { link->send(Transport::SERVER, Delivery::RELIABLE, raw); }
    // By default announces the version this build uses; pass another text to play a client of a
    // different version.
    void hello(PeerProfile p = {}, std::string version = std::string(Net::VERSION)) {
        call(calls::HELLO, HelloCall{std::move(version), std::move(p)}.to_args());
    }
    // Polls; keeps the calls that came, by name.
    void poll(double now) {
        std::vector<NetEvent> events;
        link->poll(now, events);
        for (NetEvent& e : events) {
            if (e.kind == NetEvent::Kind::DISCONNECTED) dropped = true;
            if (e.kind == NetEvent::Kind::CONNECTED) connected = true;
            if (e.kind != NetEvent::Kind::MESSAGE) continue;
            // A message that does not decode is dropped silently, so count cannot show it. Calls
            // pile up over all polls, and the two flags above are never reset.
            if (auto c = NetWire::decode(e.data, CodecLimits{})) got.push_back(std::move(*c));
        }
    }
    [[nodiscard]] int count(std::string_view name) const {
        return static_cast<int>(std::count_if(got.begin(), got.end(), [&](const NetCall& c) { return c.name == name; }));
    }
    std::unique_ptr<Transport> link;
    std::vector<NetCall> got;
    bool connected = false;
    bool dropped = false;
};

// Several machines on one network and one clock: each step polls every session in turn.
struct Lan {
    explicit Lan(LinkFaults faults = {}, uint64_t seed = 1) : hub(faults, seed) {}

    Machine& add(std::string address = "") {
        // The last part is 10 plus the number of machines so far: the first gets 10, the second
        // 11. Machines added with their own address count too.
        if (address.empty()) address = "192.168.1." + std::to_string(10 + machines.size());
        // Held by pointer, so the returned reference stays valid when more machines are added.
        machines.push_back(std::make_unique<Machine>(hub, air, std::move(address)));
        return *machines.back();
    }
    // Moves the clock first, then goes through the machines in the order they were added. Deferred
    // work of one machine runs before the next one's frame. Raw peers are not polled here; run_all
    // does that.
    void step(double dt = 1.0 / 60.0) {
        now += dt;
        for (auto& m : machines) {
            m->net.frame(now);
            m->screens.end_frame();
        }
    }
    void run(double seconds) {
        // Rounds up to whole steps: 0.04 seconds gives 3 steps, at t = 0, 1/60 and 2/60, and 0
        // gives none.
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) step();
    }
    RawPeer& raw() {
        raws.push_back(std::make_unique<RawPeer>(hub));
        raws.back()->poll(now);  // the hub admits it at its first poll
        return *raws.back();
    }
    // Steps the machines and polls the raw peers too.
    void run_all(double seconds) {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            step();
            // Polled after all machines and at the same time value, so a raw peer sees the hub as
            // this step left it.
            for (auto& r : raws) r->poll(now);
        }
    }

    // The hub and the air come before the machines and raw peers so that they are destroyed after
    // them; discovery sockets still erase themselves from the air as they go.
    LoopbackHub hub;
    Air air;
    std::vector<std::unique_ptr<Machine>> machines;
    std::vector<std::unique_ptr<RawPeer>> raws;
    double now = 0.0;
};

inline PeerProfile profile_named(std::string name, int color = 0, int team = 0) {
    PeerProfile p;
    p.name = std::move(name);
    p.color = color;
    p.team = team;
    return p;
}

}  // namespace net_test
