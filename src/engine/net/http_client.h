#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Why a request has no answer from the server.
enum class HttpError {
    OK,
    BAD_URL,        // refused by the URL parser, or not http:// or https://
    BAD_REQUEST,    // a header name or value that would break the request
    NO_TLS,         // https:// without a usable TLS setup
    LOOKUP_FAILED,  // the host name has no address
    CONNECT_FAILED,
    TLS_FAILED,     // the handshake failed or the certificate is not trusted
    SEND_FAILED,
    BAD_RESPONSE,   // not HTTP, or the connection ended mid-answer
    TOO_BIG,        // the answer is over the size cap
    TIMEOUT,
};

enum class HttpMethod { GET, POST };

struct HttpRequest {
    HttpMethod method = HttpMethod::GET;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeout = 8.0;  // seconds on the loop clock, from the first poll that sees the request

    [[nodiscard]] static HttpRequest get(std::string url);
    // A POST with "Content-Type: application/json".
    [[nodiscard]] static HttpRequest post_json(std::string url, std::string body);
};

// What a request ends with. A status other than 200 is still an answer: `error` is OK.
struct HttpAnswer {
    HttpError error = HttpError::OK;
    int status = 0;
    std::string body;

    [[nodiscard]] bool ok() const { return error == HttpError::OK && status == 200; }
};

// HTTP/1.1 requests to the game server, run on the main loop: each request answers exactly once,
// through its callback from inside `poll`, with the status and body or the reason it failed;
// also a request that cannot even start. One connection per request, closed after the answer.
// Destroying the client drops what is still pending without an answer.
class HttpClient {
public:
    // The largest answer read; a longer one fails with TOO_BIG.
    static constexpr size_t MAX_ANSWER_BYTES = 1024 * 1024;

    using Callback = std::function<void(const HttpAnswer&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; returns its id (from 1 up). The callback runs in a later `poll`, never
    // inside this call, and must not destroy the client.
    int request(HttpRequest request, Callback done);
    // Forgets a request: its callback will not run (a screen that goes away before the answer).
    void cancel(int id);
    void poll(double now);
    [[nodiscard]] size_t pending() const;

    [[nodiscard]] static std::string_view error_name(HttpError error);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};
