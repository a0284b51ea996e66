/*
 * Connects to a room server over WebSocket and hands what happens to the caller as events. An
 * attempt goes through start, connect_to, secure (for wss only), handshake and then on_frame, each
 * step begun by the completion handler of the one before. Handlers run inside poll, on its
 * caller's thread, so the state needs no lock but nothing advances unless poll is called
 * regularly. They add to `reports`, which poll then passes on. Any failure meets in end, which
 * gives a single closing event.
 */
#include "engine/net/ws_client_transport.h"

#include <string>

#include <boost/asio/ssl.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/core/log.h"
#include "engine/net/url.h"
#include "engine/net/ws_link.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace

struct WsClientTransport::Impl final : WsLinkOwner {
    enum class State { CONNECTING, OPEN, CLOSED };

    Impl(Url u, const PeerLimits& l) : url(std::move(u)), limits(l) {}
    ~Impl() override { close(); }

    // The io_context goes last: links still held by its handlers go with it.
    asio::io_context io;
    // Without pending work io_context::poll would stop the context, and later polls would then run
    // nothing.
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    tcp::resolver resolver{io};
    std::unique_ptr<asio::ssl::context> tls;
    Url url;
    PeerLimits limits;
    std::shared_ptr<WsLinkBase> link;
    State state = State::CONNECTING;
    // 0 until the server's WELCOME arrives and again after the link is dropped; above 0 means
    // open.
    int id = 0;
    double now = 0.0;
    // Negative until the first poll sets it, so the time allowed runs from that poll and not from
    // connect.
    double deadline = -1.0;
    // Numbers outgoing messages of both kinds; `newest` is the highest number taken from incoming
    // sequenced ones.
    uint32_t seq = 0;
    uint32_t newest = 0;
    bool have_newest = false;
    std::vector<NetEvent> reports;

    template <class Ws>
    void start(std::shared_ptr<WsLink<Ws>> l) {
        // Must be set before any operation starts: each handler compares its own link with this
        // one and does nothing if they differ.
        link = l;
        beast::error_code ec;
        const auto address = asio::ip::make_address(url.host, ec);
        if (!ec) return connect_to(l, std::vector<tcp::endpoint>{tcp::endpoint(address, url.port)});
        // A name: Asio looks it up on a thread of its own, so the loop does not wait.
        resolver.async_resolve(url.host, std::to_string(url.port),
                               [this, l](beast::error_code e, const tcp::resolver::results_type& found) {
                                   if (l != link) return;
                                   if (e) return end("lookup of " + url.host + ": " + e.message());
                                   connect_to(l, found);
                               });
    }

    template <class Ws, class Endpoints>
    void connect_to(const std::shared_ptr<WsLink<Ws>>& l, const Endpoints& endpoints) {
        beast::get_lowest_layer(l->ws).async_connect(endpoints, [this, l](beast::error_code e, const tcp::endpoint&) {
            if (l != link) return;
            if (e) return end("connect: " + e.message());
            if constexpr (std::is_same_v<Ws, TlsWs>) {
                secure(l);
            } else {
                handshake(l);
            }
        });
    }

    // The context's verify_peer checks the certificate chain; the callback set here also ties the
    // certificate to the URL's host. Both the name and the callback must be in place before the
    // handshake starts.
    void secure(const std::shared_ptr<WsLink<TlsWs>>& l) {
        auto& stream = l->ws.next_layer();
        beast::error_code ec;
        // Used as a test: `ec` is set when the host is a name and clear when it is an address.
        asio::ip::make_address(url.host, ec);
        // The name for servers that hold several certificates; addresses are not sent.
        if (ec && !SSL_set_tlsext_host_name(stream.native_handle(), url.host.c_str())) return end("TLS name");
        stream.set_verify_callback(asio::ssl::host_name_verification(url.host), ec);
        if (ec) return end("TLS setup: " + ec.message());
        stream.async_handshake(asio::ssl::stream_base::client, [this, l](beast::error_code e) {
            if (l != link) return;
            if (e) return end("TLS: " + e.message());
            handshake(l);
        });
    }

    template <class Ws>
    void handshake(const std::shared_ptr<WsLink<Ws>>& l) {
        l->configure(limits.max_message, beast::role_type::client);
        l->ws.set_option(websocket::stream_base::decorator(
            [](websocket::request_type& request) { request.set(http::field::user_agent, "zibo"); }));
        l->ws.async_handshake(url.host_header(), url.target, [this, l](beast::error_code e) {
            if (l != link) return;
            if (e) return end("WebSocket handshake: " + e.message());
            // The owner is attached only after the handshake succeeds and before reading starts,
            // so the first frame has somewhere to go.
            l->attach(this, Transport::SERVER);
            l->start_reading();
        });
    }

    void on_frame(int, std::span<const uint8_t> bytes) override {
        const auto frame = WsFrame::parse(bytes);
        if (!frame) return end("a frame that is not ours");
        if (id == 0) {
            // The first frame names this client; nothing else may come before it.
            if (frame->kind != WsFrame::Kind::WELCOME || frame->value < 2 || frame->value > INT32_MAX) {
                return end("the room server sent no proper id");
            }
            id = static_cast<int>(frame->value);
            state = State::OPEN;
            reports.push_back(NetEvent{NetEvent::Kind::CONNECTED, Transport::SERVER, {}, {}});
            return;
        }
        if (frame->kind == WsFrame::Kind::WELCOME) return end("a second id");
        if (frame->data.size() > limits.max_message) return end("an oversize message");
        Delivery delivery = Delivery::RELIABLE;
        if (frame->kind == WsFrame::Kind::SEQUENCED) {
            delivery = Delivery::SEQUENCED;
            // A late or repeated sequenced message is dropped without ending the connection.
            // `have_newest` lets the first one in whatever its number, since there is nothing yet
            // to compare it with.
            if (have_newest && !WsFrame::newer(frame->value, newest)) return;
            have_newest = true;
            newest = frame->value;
        }
        // The bytes are copied because the report outlives the frame they are read from.
        reports.push_back(NetEvent{NetEvent::Kind::MESSAGE, Transport::SERVER, delivery,
                                   std::vector<uint8_t>(frame->data.begin(), frame->data.end())});
    }

    void on_lost(int, std::string_view why) override { end(why); }

    // The attempt failed or the room is gone: one report, then nothing more.
    void end(std::string_view why) {
        if (state == State::CLOSED) return;
        zlog::info("net", strf("room connection ended: %.*s", static_cast<int>(why.size()), why.data()));
        // Read before drop_link, which sets the id to 0; afterwards each ending would look like a
        // failed connect.
        const bool was_open = id > 0;
        drop_link();
        reports.push_back(NetEvent{was_open ? NetEvent::Kind::DISCONNECTED : NetEvent::Kind::CONNECT_FAILED,
                                   Transport::SERVER, {}, {}});
    }

    void drop_link() {
        if (link) link->abort();
        // With `link` empty, handlers still waiting no longer match it and return at once.
        link.reset();
        resolver.cancel();
        state = State::CLOSED;
        id = 0;
    }

    void close() {
        drop_link();
        // Closing on request is silent: events not yet handed out are lost, and no DISCONNECTED
        // follows.
        reports.clear();
    }
};

WsClientTransport::WsClientTransport(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
WsClientTransport::~WsClientTransport() = default;

// Returns before anything is connected: OK means the attempt has begun, and its outcome arrives
// from poll as CONNECTED or CONNECT_FAILED. Only a bad URL or a failed TLS setup gives null here.
std::unique_ptr<WsClientTransport> WsClientTransport::connect(std::string_view url, const PeerLimits& limits,
                                                              NetError* error) {
    auto fail = [error](NetError e) {
        if (error) *error = e;
        return nullptr;
    };
    auto parsed = Url::parse(url);
    if (!parsed || (parsed->scheme != "ws" && parsed->scheme != "wss")) return fail(NetError::BAD_URL);
    auto impl = std::make_unique<Impl>(std::move(*parsed), limits);
    Impl& m = *impl;
    if (m.url.secure()) {
        try {
            m.tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
            m.tls->set_default_verify_paths();
            m.tls->set_verify_mode(asio::ssl::verify_peer);
        } catch (const std::exception& e) {
            zlog::warn("net", std::string("no TLS: ") + e.what());
            return fail(NetError::NO_TLS);
        }
        m.start(std::make_shared<WsLink<TlsWs>>(m.io, *m.tls));
    } else {
        m.start(std::make_shared<WsLink<PlainWs>>(m.io));
    }
    if (error) *error = NetError::OK;
    return std::unique_ptr<WsClientTransport>(new WsClientTransport(std::move(impl)));
}

int WsClientTransport::my_id() const { return _impl->id; }

std::vector<int> WsClientTransport::peers() const {
    return _impl->id > 0 ? std::vector<int>{Transport::SERVER} : std::vector<int>{};
}

void WsClientTransport::send(int peer, Delivery delivery, std::span<const uint8_t> bytes) {
    (void)peer;  // a client reaches only the server
    Impl& m = *_impl;
    // Messages sent before the WELCOME or after the end are dropped without a log line.
    if (m.id == 0 || !m.link) return;
    if (bytes.size() > m.limits.max_message) {
        zlog::warn("net", strf("not sending a message of %zu bytes, over the cap", bytes.size()));
        return;
    }
    m.link->write(std::make_shared<const std::vector<uint8_t>>(WsFrame::message(delivery, ++m.seq, bytes)),
                  delivery == Delivery::SEQUENCED);
    // Checked after the write, so the message that crosses the limit also ends the connection; the
    // DISCONNECTED event comes with the next poll.
    if (m.link->queued_bytes() > m.limits.max_queued) m.end("stalled: too much waiting to be sent");
}

void WsClientTransport::poll(double now, std::vector<NetEvent>& events) {
    Impl& m = *_impl;
    // Time never runs backwards here, even if the caller's clock does.
    m.now = std::max(m.now, now);
    if (m.deadline < 0.0) m.deadline = m.now + m.limits.handshake_timeout;
    try {
        m.io.poll();
    } catch (const std::exception& e) {
        zlog::error("net", std::string("room client: ") + e.what());
    }
    // Tested after the handlers have run, so a WELCOME handled in this same poll still beats the
    // deadline. With a timeout of 10 and a first poll at 100, the attempt ends at the first poll
    // past 110.
    if (m.state == Impl::State::CONNECTING && m.id == 0 && m.now > m.deadline) m.end("timed out");
    for (NetEvent& e : m.reports) events.push_back(std::move(e));
    m.reports.clear();
}

void WsClientTransport::close() { _impl->close(); }
