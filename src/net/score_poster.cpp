#include "net/score_poster.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/value.h"
#include "net/net_links.h"

namespace {

// The reply's fields are scalars: anything nested is left out.
Value scalar(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return static_cast<int64_t>(j.get<int64_t>());
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? Value() : Value(static_cast<int64_t>(u));
    }
    if (j.is_number_float()) return j.get<double>();
    return {};
}

}  // namespace

ScorePoster::~ScorePoster() { *_alive = nullptr; }

std::string ScorePoster::body(const Post& post) {
    nlohmann::json j;
    j["level"] = post.level;
    j["name"] = post.name;
    j["time"] = std::isfinite(post.time) ? post.time : 0.0;
    j["ver"] = post.version;
    j["cc"] = post.country;
    // Names are cleaned to A-Z and digits, so nothing here is invalid UTF-8; replace anyway.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ScoreReply ScorePoster::reply(std::string_view body) {
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return {};
    Value::Dict d;
    for (auto it = j.begin(); it != j.end(); ++it) d[it.key()] = scalar(it.value());
    return ScoreReply::from_value(Value(std::move(d)));
}

void ScorePoster::post(const Post& post) {
    HttpRequest call = HttpRequest::post_json(post.server_url + "/api/score", body(post));
    call.timeout = TIMEOUT;
    std::weak_ptr<ScorePoster*> alive = _alive;
    const bool started = _http && _http->start(call, [alive](const HttpAnswer& a) {
        auto self = alive.lock();
        if (!self || !*self) return;
        (*self)->_listeners.emit(a.ok() ? reply(a.body) : ScoreReply{});
    });
    if (!started) _listeners.emit(ScoreReply{});
}
