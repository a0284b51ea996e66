/*
 * Accepts WebSocket clients on a loopback port and turns their frames into `NetEvent`s. Socket
 * handlers run only inside `io.poll`, which `poll` and `wait` call, so the state in `Impl` needs
 * no lock. A client moves from `pending` (handshake) to `open`, and on to `closing` when the
 * caller disconnects it. Handshake handlers carry an id and look it up again, since the client may
 * have been dropped meanwhile. What happens gathers in `reports` until `poll` hands it over.
 */
#include "engine/net/ws_server_transport.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include <boost/beast/http.hpp>

#include "engine/core/log.h"
#include "engine/net/forwarded_for.h"
#include "engine/net/peer_gate.h"
#include "engine/net/ws_link.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Sockets bound to the room's own loop: no type-erased executor to copy on every read and write,
// and no timed stream (the loop clock times the handshake and the keep-alive).
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, Executor>;
using PlainWs = websocket::stream<Socket>;
using Link = WsLink<PlainWs>;
using Request = http::request_parser<http::empty_body>;

constexpr uint32_t REQUEST_HEADER_LIMIT = 8 * 1024;
constexpr int BACKLOG = 64;
// The link's idle time as plain seconds (20.0), to compare with the loop clock.
constexpr double IDLE = std::chrono::duration<double>(Link::IDLE_TIMEOUT).count();

}  // namespace

// The owner that open links report to. An id is in `pending` or in `open`, not both, and holds its
// place in `gate` for as long as it is in either.
struct WsServerTransport::Impl final : WsLinkOwner {
    // A client from TCP accept until its WebSocket handshake ends; `since` is the loop time the
    // handshake limit counts from.
    struct Pending {
        std::shared_ptr<Link> link;
        std::shared_ptr<Request> request;
        std::shared_ptr<beast::flat_buffer> buffer;
        double since = 0.0;
        std::string socket_address;
        bool local = false;
    };
    // A link the caller disconnected, kept so that its last frames can go out; its id is already
    // forgotten.
    struct Closing {
        std::shared_ptr<WsLinkBase> link;
        double until = 0.0;
    };

    Impl(int max_clients, const PeerLimits& l) : limits(l), gate(l, max_clients) {}

    // The io_context goes last: links still held by its handlers go with it.
    asio::io_context io;
    // Without outstanding work an io_context stops, and later polls would run nothing; this keeps
    // it going even while no accept is armed.
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    asio::basic_socket_acceptor<tcp, Executor> acceptor{io};
    PeerLimits limits;
    PeerGate gate;
    // Loop time of the latest `poll`, which handlers use as their timestamp; it does not run
    // backwards.
    double now = 0.0;
    bool listening = false;
    // Set when an accept failed; `poll` then arms a new one.
    bool rearm = false;
    // Counts up without reusing ids, so a late handler cannot mistake a newer client for its own.
    int next_id = 2;
    // One counter for all peers and both deliveries. A peer therefore sees gaps, which do no harm
    // as only the order is compared.
    uint32_t seq = 0;
    uint32_t logged = 0;
    std::map<int, Pending> pending;
    std::map<int, std::shared_ptr<Link>> open;
    // The newest sequence number taken from each peer; an entry appears with its first sequenced
    // frame.
    std::map<int, uint32_t> newest;
    struct Quiet {
        double since = 0.0;  // loop time the peer was last heard
        bool pinged = false;
    };
    std::map<int, Quiet> quiet;
    std::vector<Closing> closing;
    std::vector<NetEvent> reports;

    ~Impl() override { close(); }

    void accept() {
        acceptor.async_accept([this](beast::error_code ec, Socket socket) { on_accept(ec, std::move(socket)); });
    }

    void on_accept(beast::error_code ec, Socket socket) {
        // Closing the acceptor completes the waiting accept with an error; that must neither be
        // logged nor re-armed.
        if (!listening) return;
        if (ec) {
            // Out of sockets, say: try again at the next poll rather than spin here.
            log_once(10, "accept failed: " + ec.message());
            rearm = true;
            return;
        }
        // Armed before this socket is looked at, so the early returns below still leave an accept
        // waiting.
        accept();
        beast::error_code ep_ec;
        const auto remote = socket.remote_endpoint(ep_ec);
        if (ep_ec) return;
        const bool local = remote.address().is_loopback();
        const std::string address = remote.address().to_string();
        // A local proxy names the real address in the request; count it then.
        const Admission admission = gate.admit(local ? "" : address);
        // Returning destroys `socket`, which closes the connection.
        if (admission != Admission::OK) return log_refusal(admission, address);
        const int id = next_id++;
        gate.add(id, local ? "" : address, now);
        Pending p{std::make_shared<Link>(std::move(socket)), std::make_shared<Request>(),
                  std::make_shared<beast::flat_buffer>(), now, address, local};
        p.request->header_limit(REQUEST_HEADER_LIMIT);
        // A request that announces a body fails the read.
        p.request->body_limit(0);
        // The handler holds the link, buffer and parser: the read needs them even after a time-out.
        http::async_read(p.link->ws.next_layer(), *p.buffer, *p.request,
                         [this, id, hold = p](beast::error_code e, size_t) { on_request(id, e); });
        // `hold` has copied the pointers, so `p` can be moved now. The handler cannot run inside
        // the call that started the read, so it will find this entry.
        pending.emplace(id, std::move(p));
    }

    void on_request(int id, beast::error_code ec) {
        auto it = pending.find(id);
        // Timed out or closed already: the abort made the read complete, and there is nothing left
        // to clean up.
        if (it == pending.end()) return;
        Pending& p = it->second;
        const auto& request = p.request->get();
        if (ec || !websocket::is_upgrade(request)) return drop_pending(it);
        std::string address = p.socket_address;
        // The header counts only on a loopback connection; without a usable name in it the
        // socket's own address stands.
        if (p.local) {
            const auto header = request.find("X-Forwarded-For");
            if (header != request.end()) {
                const std::string named = forwarded_client(header->value());
                if (!named.empty()) address = named;
            }
        }
        if (!gate.set_address(id, address)) {
            log_refusal(Admission::ADDRESS_FULL, address);
            return drop_pending(it);
        }
        // Must come before the handshake. The `true` turns off the stream's own timers, leaving
        // time-outs to `expire` and `keep_alive`.
        p.link->configure(limits.max_message, beast::role_type::server, true);
        // The captures keep the stream and the request alive if a time-out erases the entry during
        // the handshake.
        p.link->ws.async_accept(request, [this, id, link = p.link, request = p.request](beast::error_code e) {
            on_accepted(id, e);
        });
    }

    void on_accepted(int id, beast::error_code ec) {
        auto it = pending.find(id);
        if (it == pending.end()) return;
        if (ec) return drop_pending(it);
        std::shared_ptr<Link> link = it->second.link;
        pending.erase(it);
        open[id] = link;
        quiet[id] = Quiet{now, false};
        // The owner is set before reading starts, or the first frames would reach nobody.
        link->attach(this, id);
        link->start_reading();
        // `send` finds only peers in `open`, so nothing can be queued ahead of the welcome. It is
        // marked as not sequenced, so no later frame replaces it.
        link->write(std::make_shared<const std::vector<uint8_t>>(WsFrame::welcome(id)), false);
        reports.push_back(NetEvent{NetEvent::Kind::CONNECTED, id, {}, {}});
    }

    // Reports nothing, as CONNECTED was never reported for this client. `it` is invalid
    // afterwards.
    void drop_pending(std::map<int, Pending>::iterator it) {
        it->second.link->abort();
        gate.remove(it->first);
        pending.erase(it);
    }

    // Called by the link from its read handler. After a `drop` the link has no owner and stops
    // reading; the handler's own pointer keeps it alive until it returns.
    void on_frame(int id, std::span<const uint8_t> bytes) override {
        const auto frame = WsFrame::parse(bytes);
        if (!frame || frame->kind == WsFrame::Kind::WELCOME) return drop(id, "a frame that is not ours");
        const Verdict verdict = gate.check(id, frame->data.size(), now);
        if (verdict != Verdict::OK) return drop(id, PeerGate::verdict_name(verdict));
        Delivery delivery = Delivery::RELIABLE;
        if (frame->kind == WsFrame::Kind::SEQUENCED) {
            delivery = Delivery::SEQUENCED;
            // The first sequenced frame is taken whatever its number. After 7, a 9 passes and
            // becomes the newest, while another 7 or a 6 is ignored without dropping the peer.
            auto [at, first] = newest.try_emplace(id, frame->value);
            if (!first && !WsFrame::newer(frame->value, at->second)) return;
            at->second = frame->value;
        }
        // Copied because `data` points into the link's read buffer, which is emptied once this
        // returns.
        reports.push_back(NetEvent{NetEvent::Kind::MESSAGE, id, delivery,
                                   std::vector<uint8_t>(frame->data.begin(), frame->data.end())});
    }

    // The link has already closed its socket, so only the bookkeeping is left.
    void on_lost(int id, std::string_view why) override {
        if (!open.erase(id)) return;
        zlog::info("net", strf("peer %d left: %.*s", id, static_cast<int>(why.size()), why.data()));
        forget(id);
    }

    // Cuts an open peer at once. `abort` clears the link's owner, so `on_lost` does not follow and
    // DISCONNECTED is reported once.
    void drop(int id, std::string_view why) {
        auto it = open.find(id);
        if (it == open.end()) return;
        zlog::warn("net", strf("dropped peer %d: %.*s", id, static_cast<int>(why.size()), why.data()));
        it->second->abort();
        open.erase(it);
        forget(id);
    }

    // The common end of every open peer; callers take the link out of `open` first.
    void forget(int id) {
        gate.remove(id);
        quiet.erase(id);
        newest.erase(id);
        reports.push_back(NetEvent{NetEvent::Kind::DISCONNECTED, id, {}, {}});
    }

    void send_to(int id, const std::shared_ptr<Link>& link, const WsBytes& frame, bool sequenced) {
        link->write(frame, sequenced);
        // Measured after the write, which may have thrown out older sequenced frames. `link` may
        // refer to the entry in `open` that `drop` erases, so it must not be used after this.
        if (link->queued_bytes() > limits.max_queued) drop(id, "stalled: too much waiting to be sent");
    }

    void expire(double t) {
        for (auto it = pending.begin(); it != pending.end();) {
            // Taken first, because `drop_pending` erases `it`.
            auto next = std::next(it);
            if (t - it->second.since > limits.handshake_timeout) drop_pending(it);
            it = next;
        }
        keep_alive(t);
        // Lets go of links that finished closing and cuts those out of time: one disconnected at
        // 10.0 is aborted by the first poll at 12.0 or later.
        std::erase_if(closing, [t](Closing& c) {
            if (c.link->done()) return true;
            if (t < c.until) return false;
            c.link->abort();
            return true;
        });
    }

    // A peer quiet for half the idle time is pinged; one quiet for all of it is gone (a cable
    // pulled sends no close).
    void keep_alive(double t) {
        // Collected first, since `drop` erases from `quiet`, which the loop is walking.
        std::vector<int> gone;
        for (auto& [id, q] : quiet) {
            auto it = open.find(id);
            if (it == open.end()) continue;
            if (it->second->take_heard()) {
                // Any frame, pongs included, restarts the count. Last heard at 100, a peer is
                // pinged from 110 and dropped from 120.
                q = Quiet{t, false};
            } else if (t - q.since >= IDLE) {
                gone.push_back(id);
            } else if (t - q.since >= IDLE / 2 && !q.pinged) {
                it->second->ping();
                q.pinged = true;
            }
        }
        for (int id : gone) drop(id, "timed out");
    }

    // Ends everything without a goodbye and throws away unread reports, so no DISCONNECTED comes
    // out. The destructor calls it too, possibly a second time, when the containers are already
    // empty.
    void close() {
        listening = false;
        beast::error_code ec;
        acceptor.close(ec);
        for (auto& [id, p] : pending) p.link->abort();
        for (auto& [id, link] : open) link->abort();
        for (Closing& c : closing) c.link->abort();
        pending.clear();
        open.clear();
        closing.clear();
        newest.clear();
        quiet.clear();
        reports.clear();
        gate.clear();
    }

    void log_refusal(Admission why, const std::string& address) {
        log_once(static_cast<int>(why), "turned away " + address + ": " + std::string(PeerGate::admission_name(why)));
    }

    // Logs a cause once in the transport's life, so a repeated failure does not flood the log.
    // Each cause is a bit of `logged`: cause 10 sets bit 10, and causes 32 apart would share one.
    void log_once(int cause, const std::string& message) {
        const uint32_t bit = 1u << (cause & 31);
        if (logged & bit) return;
        logged |= bit;
        zlog::info("net", message);
    }
};

WsServerTransport::WsServerTransport(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
WsServerTransport::~WsServerTransport() = default;

// On failure `error`, if given, gets the reason and the half-built `Impl` closes its acceptor on
// the way out. On success nothing is accepted until the first `poll`.
std::unique_ptr<WsServerTransport> WsServerTransport::listen(uint16_t port, int max_clients, const PeerLimits& limits,
                                                             NetError* error) {
    auto fail = [error](NetError e) {
        if (error) *error = e;
        return nullptr;
    };
    if (max_clients < 1) return fail(NetError::BAD_ADDRESS);
    auto impl = std::make_unique<Impl>(max_clients, limits);
    beast::error_code ec;
    const tcp::endpoint at(asio::ip::address_v4::loopback(), port);
    impl->acceptor.open(at.protocol(), ec);
    if (ec) return fail(NetError::SYSTEM);
    impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    impl->acceptor.bind(at, ec);
    if (ec) {
        zlog::warn("net", strf("room port %u: %s", port, ec.message().c_str()));
        return fail(NetError::BIND_FAILED);
    }
    impl->acceptor.listen(BACKLOG, ec);
    if (ec) return fail(NetError::BIND_FAILED);
    impl->listening = true;
    impl->accept();
    if (error) *error = NetError::OK;
    // The constructor is private, out of reach of `make_unique`.
    return std::unique_ptr<WsServerTransport>(new WsServerTransport(std::move(impl)));
}

std::vector<int> WsServerTransport::peers() const {
    std::vector<int> ids;
    for (const auto& [id, link] : _impl->open) ids.push_back(id);
    return ids;
}

void WsServerTransport::send(int peer, Delivery delivery, std::span<const uint8_t> bytes) {
    Impl& m = *_impl;
    if (bytes.size() > m.limits.max_message) {
        m.log_once(30, strf("not sending a message of %zu bytes, over the cap", bytes.size()));
        return;
    }
    const bool sequenced = delivery == Delivery::SEQUENCED;
    // Encoded once and shared: every link queues a pointer to the same constant bytes.
    const auto frame = std::make_shared<const std::vector<uint8_t>>(WsFrame::message(delivery, ++m.seq, bytes));
    if (peer != Transport::EVERYONE) {
        auto it = m.open.find(peer);
        if (it != m.open.end()) m.send_to(peer, it->second, frame, sequenced);
        return;
    }
    // A copy of the list: a stalled peer leaves it on the way.
    const auto targets = m.open;
    for (const auto& [id, link] : targets) m.send_to(id, link, frame, sequenced);
}

void WsServerTransport::poll(double now, std::vector<NetEvent>& events) {
    Impl& m = *_impl;
    // Set before the handlers run, so that they stamp new clients with the current time.
    m.now = std::max(m.now, now);
    try {
        m.io.poll();
    } catch (const std::exception& e) {
        zlog::error("net", std::string("room server: ") + e.what());
    }
    // After the handlers, so a peer whose frame was just read counts as heard before time-outs are
    // judged.
    m.expire(m.now);
    if (m.rearm && m.listening) {
        m.rearm = false;
        m.accept();
    }
    // Appended; whatever the caller already had in `events` stays.
    for (NetEvent& e : m.reports) events.push_back(std::move(e));
    m.reports.clear();
}

// Closes an open peer politely: `finish` lets queued frames go out, while the peer leaves `open`
// at once and its DISCONNECTED comes with the next `poll`. Ids not in `open` are ignored, those
// still in handshake included.
void WsServerTransport::disconnect(int peer) {
    Impl& m = *_impl;
    auto it = m.open.find(peer);
    if (it == m.open.end()) return;
    std::shared_ptr<Link> link = it->second;
    m.open.erase(it);
    link->finish();
    m.closing.push_back(Impl::Closing{link, m.now + CLOSE_GRACE});
    m.forget(peer);
}

bool WsServerTransport::wait(double seconds) {
    (void)seconds;
    // Writes queued behind one another go out now rather than a frame late; what arrives
    // while the room sleeps stays in the kernel for the next poll, so packets do not wake it.
    Impl& m = *_impl;
    const bool queued = std::any_of(m.open.begin(), m.open.end(), [](const auto& o) { return o.second->has_waiting(); });
    if (!queued) return false;
    try {
        // This runs every ready handler, not just writes; events it produces stay in `reports`
        // until the next `poll`.
        m.io.poll();
    } catch (const std::exception& e) {
        zlog::error("net", std::string("room server: ") + e.what());
    }
    return false;
}

void WsServerTransport::close() { _impl->close(); }
void WsServerTransport::seat(int peer) { _impl->gate.seat(peer); }

// Asks the socket, so a `listen` on port 0 yields the port the system chose; 0 once the acceptor
// is closed.
uint16_t WsServerTransport::port() const {
    beast::error_code ec;
    const auto at = _impl->acceptor.local_endpoint(ec);
    return ec ? 0 : at.port();
}
