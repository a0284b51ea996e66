/*
 * Runs HTTP and HTTPS requests on Asio without threads of its own. request() builds an Exchange,
 * stores it under its id and starts it; the network handlers run only inside poll(). A Live
 * exchange goes through lookup, connection, TLS handshake for https, writing and reading, each
 * handler starting the next step, and ends through finish(). poll() then takes the finished
 * exchanges out of the map and calls their callbacks, so a callback never runs from within
 * request().
 */
#include "engine/net/http_client.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "engine/core/log.h"
#include "engine/net/url.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr uint32_t ANSWER_HEADER_LIMIT = 16 * 1024;
constexpr double MAX_TIMEOUT = 3600.0;

using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// Headers the client sets itself; a caller's copy would contradict them.
constexpr std::string_view OWN_HEADERS[] = {"host", "content-length", "transfer-encoding", "connection"};

// An HTTP token: letters, digits and the marks listed below. An empty name, or one with a space or
// a colon, is refused.
bool is_token(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // The cast matters: isalnum is undefined for the negative values a plain char can hold.
        if (std::isalnum(static_cast<unsigned char>(c))) continue;
        if (std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) return false;
    }
    return true;
}

bool header_ok(std::string_view name, std::string_view value) {
    if (!is_token(name)) return false;
    // Header names ignore case, so "Host" and "HOST" must both match the list.
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view own : OWN_HEADERS) {
        if (lower == own) return false;
    }
    for (char c : value) {
        // A line break would end the header early and turn the rest of the value into further
        // headers.
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

// One request from start to answer.
class Exchange {
public:
    virtual ~Exchange() = default;
    virtual void start() = 0;
    virtual void abort() = 0;

    void finish(HttpError error, int status = 0, std::string body = {}) {
        if (finished) return;
        // Set before abort(), whose closing makes pending handlers run with an error; they see the
        // flag and return. The first result stays, and later calls change nothing.
        finished = true;
        answer = HttpAnswer{error, status, std::move(body)};
        abort();
    }

    HttpClient::Callback done;
    double timeout = 8.0;
    // Negative until the first poll() that sees the exchange fills it in.
    double deadline = -1.0;
    bool finished = false;
    HttpAnswer answer;
};

// A request that could not start; it answers at the next poll.
class Refused final : public Exchange {
public:
    explicit Refused(HttpError error) { finish(error); }
    void start() override {}
    void abort() override {}
};

// Stream is a plain or a TLS stream. Each pending handler holds a shared_ptr to the exchange, so
// the request, buffer and parser it uses stay alive even after cancel() has taken the exchange out
// of the map.
template <class Stream>
class Live final : public Exchange, public std::enable_shared_from_this<Live<Stream>> {
public:
    template <class... Args>
    Live(Url url, http::request<http::string_body> request, asio::io_context& io, Args&&... args)
        : _url(std::move(url)), _request(std::move(request)), _resolver(io), _stream(io, std::forward<Args>(args)...) {
        _parser.header_limit(ANSWER_HEADER_LIMIT);
        _parser.body_limit(HttpClient::MAX_ANSWER_BYTES);
    }

    void start() override {
        auto self = this->shared_from_this();
        beast::error_code ec;
        const auto address = asio::ip::make_address(_url.host, ec);
        // A host that is already a numeric address needs no lookup.
        if (!ec) return _connect(std::vector<tcp::endpoint>{tcp::endpoint(address, _url.port)});
        _resolver.async_resolve(_url.host, std::to_string(_url.port),
                                [self](beast::error_code e, const tcp::resolver::results_type& found) {
                                    if (self->finished) return;
                                    if (e) return self->finish(HttpError::LOOKUP_FAILED);
                                    self->_connect(found);
                                });
    }

    void abort() override {
        // Cancelling ends a lookup and closing the socket ends the later steps. Their handlers
        // still run, with an error, in a later io.poll().
        _resolver.cancel();
        beast::get_lowest_layer(_stream).close();
    }

private:
    template <class Endpoints>
    void _connect(const Endpoints& endpoints) {
        // The endpoints are tried in turn, so CONNECT_FAILED means that none of them accepted.
        beast::get_lowest_layer(_stream).async_connect(
            endpoints, [self = this->shared_from_this()](beast::error_code e, const tcp::endpoint&) {
                if (self->finished) return;
                if (e) return self->finish(HttpError::CONNECT_FAILED);
                // Decided at compile time, because _secure uses calls that a plain stream does not
                // have.
                if constexpr (std::is_same_v<Stream, TlsStream>) {
                    self->_secure();
                } else {
                    self->_send();
                }
            });
    }

    void _secure() {
        beast::error_code ec;
        asio::ip::make_address(_url.host, ec);
        // The server name extension carries names only, so it is set just when the host did not
        // parse as an address; ec holds that outcome.
        if (ec && !SSL_set_tlsext_host_name(_stream.native_handle(), _url.host.c_str())) {
            return finish(HttpError::TLS_FAILED);
        }
        // The certificate chain is checked because of verify_peer in tls_context(); this adds the
        // check that the certificate was issued for this host.
        _stream.set_verify_callback(asio::ssl::host_name_verification(_url.host), ec);
        if (ec) return finish(HttpError::TLS_FAILED);
        _stream.async_handshake(asio::ssl::stream_base::client, [self = this->shared_from_this()](beast::error_code e) {
            if (self->finished) return;
            if (e) return self->finish(HttpError::TLS_FAILED);
            self->_send();
        });
    }

    void _send() {
        http::async_write(_stream, _request, [self = this->shared_from_this()](beast::error_code e, size_t) {
            if (self->finished) return;
            if (e) return self->finish(HttpError::SEND_FAILED);
            self->_receive();
        });
    }

    void _receive() {
        http::async_read(_stream, _buffer, _parser, [self = this->shared_from_this()](beast::error_code e, size_t) {
            if (self->finished) return;
            // Told apart from other read errors: the header or the body went over the limits set
            // in the constructor.
            if (e == http::error::body_limit || e == http::error::header_limit) return self->finish(HttpError::TOO_BIG);
            if (e) return self->finish(HttpError::BAD_RESPONSE);
            auto& response = self->_parser.get();
            // OK means that a whole answer arrived, whatever its status: a 404 comes back as OK
            // with status 404.
            self->finish(HttpError::OK, static_cast<int>(response.result_int()), std::move(response.body()));
        });
    }

    Url _url;
    http::request<http::string_body> _request;
    tcp::resolver _resolver;
    Stream _stream;
    beast::flat_buffer _buffer;
    http::response_parser<http::string_body> _parser;
};

}  // namespace

struct HttpClient::Impl {
    // The io_context goes last: exchanges still held by its handlers go with it.
    asio::io_context io;
    // Without the guard, a poll that finds no work would stop the io_context, and later polls
    // would run nothing until a restart.
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    std::unique_ptr<asio::ssl::context> tls;
    bool tls_failed = false;
    int next_id = 1;
    std::map<int, std::shared_ptr<Exchange>> exchanges;

    ~Impl() {
        // Closes the sockets; the handlers that remain are destroyed with the io_context without
        // running.
        for (auto& [id, e] : exchanges) e->abort();
        exchanges.clear();
    }

    asio::ssl::context* tls_context() {
        // Built at the first https request. A failure is remembered, so it is logged once and
        // later https requests get NO_TLS straight away.
        if (tls || tls_failed) return tls.get();
        try {
            auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
            context->set_default_verify_paths();
            context->set_verify_mode(asio::ssl::verify_peer);
            tls = std::move(context);
        } catch (const std::exception& e) {
            zlog::warn("net", std::string("no TLS: ") + e.what());
            tls_failed = true;
        }
        return tls.get();
    }

    std::shared_ptr<Exchange> make(const HttpRequest& r) {
        auto url = Url::parse(r.url);
        if (!url || (url->scheme != "http" && url->scheme != "https")) {
            return std::make_shared<Refused>(HttpError::BAD_URL);
        }
        // NaN and infinity would make the deadline in poll() meaningless, so they are refused
        // along with negative times.
        if (!std::isfinite(r.timeout) || r.timeout < 0.0) return std::make_shared<Refused>(HttpError::BAD_REQUEST);
        for (const auto& [name, value] : r.headers) {
            if (!header_ok(name, value)) return std::make_shared<Refused>(HttpError::BAD_REQUEST);
        }
        // 11 is Beast's way of writing HTTP/1.1.
        http::request<http::string_body> request{r.method == HttpMethod::POST ? http::verb::post : http::verb::get,
                                                 url->target, 11};
        request.set(http::field::host, url->host_header());
        request.set(http::field::user_agent, "zibo");
        // Each request has its own connection, which is not kept for another.
        request.set(http::field::connection, "close");
        // Set after the defaults, so a caller may replace User-Agent; the headers in OWN_HEADERS
        // were refused above.
        for (const auto& [name, value] : r.headers) request.set(name, value);
        // A POST without a body still gets a Content-Length of 0, while a GET without one gets no
        // such header.
        if (r.method == HttpMethod::POST || !r.body.empty()) {
            request.body() = r.body;
            request.prepare_payload();
        }
        std::shared_ptr<Exchange> e;
        if (url->secure()) {
            asio::ssl::context* context = tls_context();
            if (!context) return std::make_shared<Refused>(HttpError::NO_TLS);
            e = std::make_shared<Live<TlsStream>>(std::move(*url), std::move(request), io, *context);
        } else {
            e = std::make_shared<Live<beast::tcp_stream>>(std::move(*url), std::move(request), io);
        }
        // 7200 s is cut to 3600 s. With a timeout of 0 the first poll ends the request, unless it
        // has finished by then.
        e->timeout = std::min(r.timeout, MAX_TIMEOUT);
        return e;
    }
};

HttpRequest HttpRequest::get(std::string url) { return HttpRequest{HttpMethod::GET, std::move(url), {}, {}, 8.0}; }

HttpRequest HttpRequest::post_json(std::string url, std::string body) {
    return HttpRequest{HttpMethod::POST, std::move(url), {{"Content-Type", "application/json"}}, std::move(body), 8.0};
}

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {}
HttpClient::~HttpClient() = default;

int HttpClient::request(HttpRequest request, Callback done) {
    const int id = _impl->next_id++;
    std::shared_ptr<Exchange> e = _impl->make(request);
    e->done = std::move(done);
    _impl->exchanges.emplace(id, e);
    // A refused request does nothing here; its error reaches the callback at the next poll, like
    // any other answer.
    e->start();
    return id;
}

void HttpClient::cancel(int id) {
    auto it = _impl->exchanges.find(id);
    if (it == _impl->exchanges.end()) return;
    // The callback goes unused. Handlers still to come keep the exchange alive and finish it where
    // nobody reads the answer.
    it->second->abort();
    _impl->exchanges.erase(it);
}

void HttpClient::poll(double now) {
    Impl& m = *_impl;
    try {
        // Runs only the handlers that are ready and does not wait.
        m.io.poll();
    } catch (const std::exception& e) {
        zlog::error("net", std::string("http: ") + e.what());
    }
    std::vector<int> answered;
    for (auto& [id, e] : m.exchanges) {
        // The time counts from the first poll after the request: at 100.0 with a timeout of 8 the
        // deadline is 108.0.
        if (e->deadline < 0.0) e->deadline = now + e->timeout;
        // Checked after the handlers have run, so an answer that arrived in this same poll wins
        // over the timeout.
        if (!e->finished && now >= e->deadline) e->finish(HttpError::TIMEOUT);
        if (e->finished) answered.push_back(id);
    }
    // Each callback may start or cancel requests; each answered one is gone before it runs.
    for (int id : answered) {
        auto it = m.exchanges.find(id);
        // A callback run earlier in this loop has cancelled this one.
        if (it == m.exchanges.end()) continue;
        std::shared_ptr<Exchange> e = std::move(it->second);
        // The local shared_ptr keeps the exchange alive while its callback runs.
        m.exchanges.erase(it);
        if (e->done) e->done(e->answer);
    }
}

// Counts requests whose callback has not been called yet, including refused ones.
size_t HttpClient::pending() const { return _impl->exchanges.size(); }

std::string_view HttpClient::error_name(HttpError error) {
    switch (error) {
        case HttpError::OK: return "ok";
        case HttpError::BAD_URL: return "bad URL";
        case HttpError::BAD_REQUEST: return "bad request";
        case HttpError::NO_TLS: return "no TLS";
        case HttpError::LOOKUP_FAILED: return "host not found";
        case HttpError::CONNECT_FAILED: return "connection failed";
        case HttpError::TLS_FAILED: return "TLS handshake failed";
        case HttpError::SEND_FAILED: return "sending failed";
        case HttpError::BAD_RESPONSE: return "bad response";
        case HttpError::TOO_BIG: return "answer too big";
        case HttpError::TIMEOUT: return "timed out";
    }
    return "?";
}
