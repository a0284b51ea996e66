/*
 * Turns score posts and board reads into HTTP requests and hands the answers back as ServerReply.
 * Request numbers are the client's own, and 0 stands for no request: read_top returns it on
 * refusal and cancel ignores it.
 */
#include "bubble/http_score_server.h"

#include <algorithm>

#include "engine/net/http_client.h"

namespace {

// Board names and periods go into the query; anything but letters, digits and "_" is refused.
bool plain(const std::string& s) {
    // The ranges are spelled out so that the locale has no say in what counts as a letter.
    return !s.empty() && s.size() <= 32 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The first field follows the client's error code alone; the HTTP status travels beside it for the
// caller to judge.
ServerReply reply_of(const HttpAnswer& a) { return {a.error == HttpError::OK, a.status, a.body}; }

}  // namespace

HttpScoreServer::HttpScoreServer(std::string server_url, std::string version)
    : _url(std::move(server_url)), _version(std::move(version)), _http(std::make_unique<HttpClient>()) {}

// Defined here because the header only declares HttpClient, and unique_ptr needs the full type to
// delete it.
HttpScoreServer::~HttpScoreServer() = default;

uint64_t HttpScoreServer::post_score(const std::string& json_body, Done done) {
    HttpRequest r = HttpRequest::post_json(_url + "/api/score", json_body);
    r.timeout = TIMEOUT;
    const int id = _http->request(std::move(r), [done = std::move(done)](const HttpAnswer& a) {
        if (done) done(reply_of(a));
    });
    return static_cast<uint64_t>(id);
}

uint64_t HttpScoreServer::read_top(const std::string& board, const std::string& period, Done done) {
    // A refused name sends nothing and done is never called, so the caller has to check for 0.
    if (!plain(board) || !plain(period)) return 0;
    HttpRequest r = HttpRequest::get(_url + "/api/top?level=" + board + "&period=" + period);
    r.timeout = TIMEOUT;
    const int id = _http->request(std::move(r), [done = std::move(done)](const HttpAnswer& a) {
        if (done) done(reply_of(a));
    });
    return static_cast<uint64_t>(id);
}

void HttpScoreServer::cancel(uint64_t request) {
    if (request > 0) _http->cancel(static_cast<int>(request));
}

void HttpScoreServer::poll(double now) { _http->poll(now); }
