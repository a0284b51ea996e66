/*
 * Turns a post into one HTTP request and its outcome into one ScoreReply, using body() and reply()
 * for the two conversions.
 */
#include "net/score_poster.h"

#include "api/api_json.h"
#include "api/score_post.h"
#include "net/net_links.h"

std::string ScorePoster::body(const Post& post) {
    ScorePost p;
    p.level = post.level;
    p.name = post.name;
    p.time = post.time;
    p.ver = post.version;
    p.cc = post.country;
    return p.body();
}

// Fields of another type, nested ones too, are dropped one by one.
ScoreReply ScorePoster::reply(std::string_view body) {
    const std::optional<Value> answer = api_object(body);
    return answer ? ScoreReply::from_value(*answer) : ScoreReply{};
}

void ScorePoster::post(const Post& post) {
    HttpRequest call = HttpRequest::post_json(post.server_url + "/api/score", body(post));
    call.timeout = TIMEOUT;
    // The null test comes first, so without `_http` no request is tried.
    const bool started = _http && _http->start(call, _answers.bind<const HttpAnswer&>([this](const HttpAnswer& a) {
        _answer(a.ok() ? reply(a.body) : ScoreReply{});
    }));
    // This answer runs before post() returns, so the callback must cope with being called from
    // inside the caller's own post().
    if (!started) _answer(ScoreReply{});
}
