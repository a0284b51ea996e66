/*
 * Turns a parsed HTTP request into a status and a JSON body by looking it up in a fixed route
 * table. The handle method matches path and method, charges the caller's rate limit and only then
 * calls the handler. The handlers check their input, ask the score store or the room table, and
 * turn an absent result into an error answer.
 */
#include "server/api_router.h"

#include <nlohmann/json.hpp>

#include "api/api_errors.h"
#include "engine/core/log.h"
#include "server/address_limits.h"
#include "server/http_target.h"
#include "server/room_table.h"
#include "server/score_store.h"

namespace {

using json = nlohmann::json;

// Text from clients can end up in an answer, and the default dump throws on invalid UTF-8; the
// replace handler writes a substitute character instead.
std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

ApiResponse ok(const json& j) { return {200, dump(j)}; }

}  // namespace

const ApiRouter::Route ApiRouter::ROUTES[] = {
    {"POST", "/api/score", &ApiRouter::_post_score},
    {"GET", "/api/top", &ApiRouter::_top},
    {"POST", "/api/rooms", &ApiRouter::_create_room},
    {"GET", "/api/rooms/", &ApiRouter::_room_status},
};

ApiResponse ApiRouter::error(int status, std::string_view text) { return {status, dump(json{{"error", text}})}; }

ApiResponse ApiRouter::handle(const ApiRequest& r) {
    const auto target = HttpTarget::parse(r.target);
    if (!target) return error(400, "bad request target");
    // Remembers that some route had this path, which decides between 405 and 404 at the end: GET
    // /api/rooms matches the POST route's path but not its method, so it gets 405.
    bool path_known = false;
    for (const Route& route : ROUTES) {
        const bool prefix = route.path.ends_with('/');
        const bool match = prefix ? target->path.starts_with(route.path) : target->path == route.path;
        if (!match) continue;
        path_known = true;
        if (r.method != route.method) continue;
        const AddressLimits::Kind kind = route.handler == &ApiRouter::_post_score    ? AddressLimits::Kind::SCORE
                                         : route.handler == &ApiRouter::_create_room ? AddressLimits::Kind::ROOM
                                                                                     : AddressLimits::Kind::READ;
        // The charge comes after the match and before the handler, so 404 and 405 answers cost
        // nothing, while a request the handler refuses has already been paid for.
        if (!_limits.take(r.address, kind, r.now)) return error(429, api_errors::TOO_MANY.sent);
        // For a prefix route this is what follows the slash, such as the room code; for an exact
        // route it is the whole path, which those handlers ignore. It views target, which outlives
        // the call.
        const std::string_view rest = std::string_view(target->path).substr(prefix ? route.path.size() : 0);
        return (this->*route.handler)(r, rest);
    }
    return path_known ? error(405, "method not allowed") : error(404, "no such path");
}

ApiResponse ApiRouter::_post_score(const ApiRequest& r, std::string_view) {
    std::string why;
    const auto entry = ScoreEntry::from_body(r.body, r.unix_now, &why);
    if (!entry) return error(400, why);
    const auto reply = _scores.post(*entry, r.unix_now);
    if (!reply) return error(500, "the scores are out of reach");
    return ok(json{{"improved", reply->improved},
                   {"place", reply->place},
                   {"best", reply->best},
                   {"place_day", reply->place_day},
                   {"place_cc", reply->place_cc}});
}

ApiResponse ApiRouter::_top(const ApiRequest& r, std::string_view) {
    // Parsed again for the query part; handle has already parsed the same string with success, so
    // the result is dereferenced unchecked.
    const auto target = HttpTarget::parse(r.target);
    std::string why;
    const auto query = TopQuery::from_target(*target, &why);
    if (!query) return error(400, why);
    const TopQuery& q = *query;
    const auto rows = _scores.top(q, r.unix_now);
    if (!rows) return error(500, "the scores are out of reach");
    json top = json::array();
    const char* field = q.kind == BoardNames::Kind::RACE ? "time" : "points";
    for (const ScoreStore::Row& row : *rows) {
        json entry{{"name", row.name}, {"cc", row.cc}};
        if (q.kind == BoardNames::Kind::RACE) entry[field] = row.value;
        else entry[field] = static_cast<int64_t>(row.value);
        top.push_back(std::move(entry));
    }
    return ok(json{{"level", q.board}, {"period", UtcPeriods::name(q.period)}, {"cc", q.cc}, {"top", std::move(top)}});
}

ApiResponse ApiRouter::_create_room(const ApiRequest& r, std::string_view) {
    if (!r.body.empty()) {
        // With exceptions turned off, a syntax error gives a discarded value, which the next line
        // refuses along with arrays, scalars and objects that have members.
        const json j = json::parse(r.body, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.empty()) return error(400, "the body is {}");
    }
    const RoomTable::Creation made = _rooms.create(r.now);
    switch (made.result) {
        case RoomTable::Made::OK: return ok(json{{"code", made.code}});
        case RoomTable::Made::FULL: return error(503, api_errors::ROOMS_FULL.sent);
        case RoomTable::Made::FAILED: break;
    }
    return error(500, api_errors::ROOM_FAILED.sent);
}

ApiResponse ApiRouter::_room_status(const ApiRequest&, std::string_view code) {
    if (!RoomTable::is_code(code)) return error(400, api_errors::BAD_CODE.sent);
    const auto ready = _rooms.ready(code);
    if (!ready) return error(404, api_errors::NO_ROOM.sent);
    return ok(json{{"ready", *ready}});
}
