/*
 * Sends score posts and leaderboard reads, and tracks them by id in a shared set. An answer is
 * delivered only if its id is still in that set, so cancelling means no more than erasing the id.
 */
#include "app/bubble_score_server.h"

#include "api/api_fields.h"
#include "api/top_request.h"
#include "engine/net/http_client.h"
#include "net/net_links.h"

BubbleScoreServer::BubbleScoreServer(HttpRequests* http, std::function<std::string()> base_url, std::string version)
    : _http(http), _base_url(std::move(base_url)), _version(std::move(version)) {}

std::string BubbleScoreServer::_base() const {
    std::string base = _base_url ? _base_url() : std::string();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string BubbleScoreServer::encode(const std::string& text) { return api_fields::url_encoded(text); }

uint64_t BubbleScoreServer::post_score(const std::string& json_body, Done done) {
    return _start(true, _base() + "/api/score", json_body, std::move(done));
}

uint64_t BubbleScoreServer::read_top(const std::string& board, const std::string& period, Done done) {
    TopRequest query;
    query.level = board;
    query.period = period;
    return _start(false, _base() + query.target(), {}, std::move(done));
}

// Ids start at 1, so cancelling 0 or a finished request erases nothing.
void BubbleScoreServer::cancel(uint64_t request) { _live->erase(request); }

uint64_t BubbleScoreServer::_start(bool post, std::string url, std::string body, Done done) {
    if (!_http || !done) return 0;
    const uint64_t id = ++_next;
    HttpRequest call = post ? HttpRequest::post_json(std::move(url), std::move(body)) : HttpRequest::get(std::move(url));
    call.timeout = TIMEOUT;
    // The callback may outlive this object, so it holds the set weakly and never touches `this`.
    std::weak_ptr<std::set<uint64_t>> live = _live;
    // Inserted before the start, since an answer delivered during that call would otherwise be
    // dropped.
    _live->insert(id);
    const bool started = _http->start(std::move(call), [live, id, done = std::move(done)](const HttpAnswer& a) {
        const auto set = live.lock();
        // Erasing first makes `done` run at most once per id.
        if (!set || set->erase(id) == 0) return;
        ServerReply reply;
        reply.transferred = a.error == HttpError::OK;
        reply.status = a.status;
        reply.body = a.body;
        done(reply);
    });
    if (!started) {
        _live->erase(id);
        return 0;
    }
    return id;
}
