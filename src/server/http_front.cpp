/*
 * Accepts TCP connections, reads HTTP requests from them and either answers through the API hook
 * or joins the client to a room's own local port. An accepted socket is first admitted against the
 * connection limits, then owned by a Connection that reads and answers in turn. A request under
 * /ws/ is passed on to the room, after which a Splice copies bytes both ways. Objects live as long
 * as a pending handler holds them, so each callback keeps a shared pointer to its owner. The
 * counts have no lock and rely on handlers running on one loop.
 */
#include "server/http_front.h"

#include <array>
#include <chrono>
#include <map>
#include <optional>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "api/api_errors.h"
#include "engine/core/log.h"
#include "engine/net/forwarded_for.h"
#include "server/room_table.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr uint32_t HEADER_LIMIT = 8 * 1024;
constexpr int MAX_REQUESTS_PER_CONNECTION = 100;
constexpr size_t SPLICE_CHUNK = 16 * 1024;

// Open connections in all and per address, shared by the front and every connection it made
// (a connection may outlive the front by a moment while the io_context unwinds).
struct Counts {
    size_t total = 0;
    std::map<std::string, size_t, std::less<>> per_address;
    // Counts a new connection if there is room for it. Loopback connections skip the per-address
    // limit, since a proxy on this machine brings many clients from one address, but they still
    // count towards the total. Each success must be matched by one release.
    bool admit(const std::string& address, const ServerSettings& s, bool local) {
        if (total >= static_cast<size_t>(s.connections)) return false;
        if (!local && per_address[address] >= static_cast<size_t>(s.per_address)) return false;
        ++total;
        ++per_address[address];
        return true;
    }
    void release(const std::string& address) {
        --total;
        auto it = per_address.find(address);
        // An address with nothing open is removed, so the map does not grow with every address
        // ever seen.
        if (it != per_address.end() && --it->second == 0) per_address.erase(it);
    }
};

// Two sockets joined: what one reads the other writes, until either side ends.
class Splice : public std::enable_shared_from_this<Splice> {
public:
    Splice(tcp::socket client, tcp::socket room, std::shared_ptr<Counts> counts, std::string address)
        : _a(std::move(client)), _b(std::move(room)), _counts(std::move(counts)), _address(std::move(address)) {}
    // Both directions hold this object through their handlers, so the count is given back once,
    // when the last of them is done.
    ~Splice() { _counts->release(_address); }

    // Kept out of the constructor because shared_from_this needs an owning shared pointer to exist
    // already.
    void start() {
        _pump(_a, _b, _ab);
        _pump(_b, _a, _ba);
    }

private:
    // Copies one way: read a chunk, write all of it, then read again. The buffer is thus never
    // refilled while it is being written, and a slow receiver holds back the sender. The
    // references point into this object, which self keeps alive.
    void _pump(tcp::socket& from, tcp::socket& to, std::array<char, SPLICE_CHUNK>& buffer) {
        from.async_read_some(asio::buffer(buffer), [self = shared_from_this(), &from, &to, &buffer](beast::error_code ec,
                                                                                                  size_t n) {
            if (ec) return self->_end();
            asio::async_write(to, asio::buffer(buffer.data(), n), [self, &from, &to, &buffer](beast::error_code e, size_t) {
                if (e) return self->_end();
                self->_pump(from, to, buffer);
            });
        });
    }
    // Closing both sockets makes the other direction's pending operation fail, so it comes here
    // too; the second pass finds them closed and its errors are ignored.
    void _end() {
        beast::error_code ec;
        _a.shutdown(tcp::socket::shutdown_both, ec);
        _b.shutdown(tcp::socket::shutdown_both, ec);
        _a.close(ec);
        _b.close(ec);
    }

    tcp::socket _a;
    tcp::socket _b;
    std::array<char, SPLICE_CHUNK> _ab{};
    std::array<char, SPLICE_CHUNK> _ba{};
    std::shared_ptr<Counts> _counts;
    std::string _address;
};

}  // namespace

struct HttpFront::Impl : std::enable_shared_from_this<HttpFront::Impl> {
    Impl(asio::io_context& context, const ServerSettings& s, Hooks h)
        : io(context), settings(s), hooks(std::move(h)), acceptor(context) {}

    asio::io_context& io;
    const ServerSettings& settings;
    Hooks hooks;
    tcp::acceptor acceptor;
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
    bool open = false;

    void accept();
};

namespace {

// One client connection: requests read one after the other, each answered before the next.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, std::shared_ptr<HttpFront::Impl> front, std::string socket_address, bool local)
        : _stream(std::move(socket)),
          _front(std::move(front)),
          _counts(_front->counts),
          _socket_address(std::move(socket_address)),
          _local(local) {}
    ~Connection() {
        if (_counted) _counts->release(_socket_address);
    }

    void start() {
        // From here the destructor gives back the count that accept took through admit.
        _counted = true;
        _read();
    }

private:
    using Seconds = std::chrono::duration<double>;

    void _read() {
        // A parser serves one message only, so each request gets a new one. The buffer stays, as
        // it may already hold the start of the next request.
        _parser.emplace();
        _parser->header_limit(HEADER_LIMIT);
        _parser->body_limit(static_cast<uint64_t>(_front->settings.body_max));
        // The deadline is set afresh for each request and stays in force on the stream while the
        // answer is written. Idle time between two requests counts against it as well.
        _stream.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            Seconds(_front->settings.request_timeout)));
        http::async_read(_stream, _buffer, *_parser, [self = shared_from_this()](beast::error_code ec, size_t) {
            self->_on_read(ec);
        });
    }

    void _on_read(beast::error_code ec) {
        // The client left, was too slow or the operation was cancelled: there is nobody to answer.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted) {
            return _close();
        }
        // These two come before the general case to give their own status. After a failed read the
        // place where the next request starts is unknown, so the connection is not kept.
        if (ec == http::error::body_limit) return _answer(ApiRouter::error(413, "the body is too big"), false, "?");
        if (ec == http::error::header_limit) return _answer(ApiRouter::error(431, "the header is too big"), false, "?");
        if (ec) return _answer(ApiRouter::error(400, "not an HTTP request"), false, "?");
        auto& request = _parser->get();
        const std::string address = _client_address(request);
        const std::string target(request.target());
        // The query is cut off for routing and for the log; the API still gets the full target.
        const std::string path = target.substr(0, target.find('?'));
        if (path.starts_with("/ws/")) return _upgrade(address, path);
        // Only the body is moved out, so the header that keep_alive reads below is still intact.
        ApiRequest r{std::string(request.method_string()), target, std::move(request.body()), address,
                     _front->hooks.now(), _front->hooks.unix_now()};
        // The count goes up only if the client wants to stay; the hundredth such request is
        // answered and then closed.
        const bool again = request.keep_alive() && ++_served < MAX_REQUESTS_PER_CONNECTION;
        _answer(_front->hooks.api(r), again, address, r.method + " " + path);
    }

    // The address used for rate limits and the log. The header is believed only from a loopback
    // peer with trust_proxy set, as any other client could write what it likes there; without a
    // usable name the socket's address stands. Connection counts use the socket's address in
    // either case.
    std::string _client_address(const http::request<http::string_body>& request) const {
        if (_local && _front->settings.trust_proxy) {
            const auto header = request.find("X-Forwarded-For");
            if (header != request.end()) {
                std::string named = forwarded_client(header->value());
                if (!named.empty()) return named;
            }
        }
        return _socket_address;
    }

    void _answer(const ApiResponse& a, bool again, const std::string& address, const std::string& what = "bad request") {
        zlog::info("http", address + " " + what + " " + std::to_string(a.status));
        // Held by a shared pointer because async_write only refers to the message, which must last
        // until the handler runs. The 11 means HTTP/1.1.
        auto response = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(a.status), 11);
        response->set(http::field::server, "zibo-server");
        response->set(http::field::content_type, "application/json");
        response->set(http::field::cache_control, "no-store");
        response->keep_alive(again);
        response->body() = a.body;
        // Sets Content-Length from the body, so it has to follow the assignment above.
        response->prepare_payload();
        http::async_write(_stream, *response, [self = shared_from_this(), response, again](beast::error_code ec, size_t) {
            if (ec || !again) return self->_close();
            self->_read();
        });
    }

    // Checks a request to join a room and connects to that room. The form checks come first and
    // cost nothing; the limit is charged before the lookup, so trying codes that name no room uses
    // up the allowance. Every refusal ends the connection.
    void _upgrade(const std::string& address, const std::string& path) {
        auto& request = _parser->get();
        const std::string code = path.substr(4);
        const std::string what = "GET " + path;
        if (!beast::websocket::is_upgrade(request)) return _answer(ApiRouter::error(400, "not a WebSocket"), false, address, what);
        if (!RoomTable::is_code(code)) return _answer(ApiRouter::error(400, api_errors::BAD_CODE.sent), false, address, what);
        const double now = _front->hooks.now();
        if (_front->hooks.may_join && !_front->hooks.may_join(address, now)) {
            return _answer(ApiRouter::error(429, api_errors::TOO_MANY.sent), false, address, what);
        }
        const auto port = _front->hooks.room_port(code);
        if (!port) return _answer(ApiRouter::error(404, api_errors::NO_ROOM.sent), false, address, what);
        // Replaces whatever the client sent under this name, so the room sees the address worked
        // out here.
        request.set("X-Forwarded-For", address);
        _room.emplace(_front->io);
        // Rooms are reached on this machine by port alone. Until this succeeds the client can
        // still be given an HTTP error.
        _room->async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), *port),
                             [self = shared_from_this(), address, what](beast::error_code ec) {
                                 if (ec) return self->_answer(ApiRouter::error(502, "the room does not answer"), false, address, what);
                                 self->_forward(address, what);
                             });
    }

    // Sends the client's own upgrade request to the room. No reply is written here: the room's
    // handshake answer reaches the client through the splice like any other bytes, so from this
    // point a failure can only close.
    void _forward(const std::string& address, const std::string& what) {
        zlog::info("http", address + " " + what + " proxied");
        auto head = std::make_shared<http::request<http::string_body>>(_parser->release());
        http::async_write(*_room, *head, [self = shared_from_this(), head](beast::error_code ec, size_t) {
            if (ec) return self->_close();
            // Bytes the client sent after its request go on too.
            auto rest = std::make_shared<std::string>(beast::buffers_to_string(self->_buffer.data()));
            self->_buffer.consume(self->_buffer.size());
            asio::async_write(*self->_room, asio::buffer(*rest), [self, rest](beast::error_code e, size_t) {
                if (e) return self->_close();
                // A joined room may stay quiet for longer than a request is allowed to take, so
                // the deadline is lifted before the socket changes hands.
                self->_stream.expires_never();
                self->_counted = false;  // the splice holds the connection's count from here
                auto splice = std::make_shared<Splice>(self->_stream.release_socket(), std::move(*self->_room),
                                                       self->_counts, self->_socket_address);
                splice->start();
            });
        });
    }

    void _close() {
        beast::error_code ec;
        _stream.socket().shutdown(tcp::socket::shutdown_both, ec);
        _stream.close();
    }

    beast::tcp_stream _stream;
    std::shared_ptr<HttpFront::Impl> _front;
    std::shared_ptr<Counts> _counts;
    std::string _socket_address;
    bool _local;
    bool _counted = false;
    int _served = 0;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    std::optional<tcp::socket> _room;
};

}  // namespace

void HttpFront::Impl::accept() {
    acceptor.async_accept([self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
        // Closing the acceptor completes the pending accept with an error; without this test that
        // would start the retry timer.
        if (!self->open) return;
        if (ec) {
            // Out of sockets, say: try again shortly rather than spin.
            auto timer = std::make_shared<asio::steady_timer>(self->io, std::chrono::milliseconds(100));
            timer->async_wait([self, timer](beast::error_code) {
                if (self->open) self->accept();
            });
            return;
        }
        // The next accept is started first, so the early returns below drop one client without
        // ending the loop.
        self->accept();
        beast::error_code e;
        // Fails if the client has already gone, and then there is nothing to count.
        const auto remote = socket.remote_endpoint(e);
        if (e) return;
        const std::string address = remote.address().to_string();
        const bool local = remote.address().is_loopback();
        if (!self->counts->admit(address, self->settings, local)) return;  // the socket closes as it goes
        std::make_shared<Connection>(std::move(socket), self, address, local)->start();
    });
}

HttpFront::HttpFront(asio::io_context& io, const ServerSettings& settings, Hooks hooks)
    : _impl(std::make_shared<Impl>(io, settings, std::move(hooks))) {}

HttpFront::~HttpFront() { close(); }

bool HttpFront::listen(std::string* error) {
    // The caller may pass no string for the reason.
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    beast::error_code ec;
    const auto address = asio::ip::make_address(_impl->settings.listen, ec);
    if (ec) return fail("not an address: " + _impl->settings.listen);
    const tcp::endpoint at(address, static_cast<uint16_t>(_impl->settings.port));
    tcp::acceptor& a = _impl->acceptor;
    a.open(at.protocol(), ec);
    // Each step runs only if those before it worked, so ec keeps the first error for the message.
    // The address option lets a restarted server bind while old connections linger.
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(at, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail("cannot listen on " + _impl->settings.listen + ":" + std::to_string(_impl->settings.port) + ": " +
                        ec.message());
    // Set before the first accept, whose handler does nothing while it is false.
    _impl->open = true;
    _impl->accept();
    return true;
}

// Asks the socket rather than the settings, so a configured port of 0 gives the one the system
// chose; 0 means not listening.
uint16_t HttpFront::port() const {
    beast::error_code ec;
    const auto at = _impl->acceptor.local_endpoint(ec);
    return ec ? 0 : at.port();
}

size_t HttpFront::open_connections() const { return _impl->counts->total; }

// Ends accepting only: connections already made run on, holding the shared state. A second call,
// as from the destructor, does no harm because the error is ignored.
void HttpFront::close() {
    _impl->open = false;
    beast::error_code ec;
    _impl->acceptor.close(ec);
}
