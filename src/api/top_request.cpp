/*
 * Holds both ends of the top-list query: target() writes it, and from_params() checks a decoded
 * one and stops at the first broken rule.
 */
#include "api/top_request.h"

#include <algorithm>

#include "api/api_fields.h"

std::string TopRequest::target() const {
    std::string t = "/api/top?level=" + api_fields::url_encoded(level) + "&period=" + api_fields::url_encoded(period);
    if (!cc.empty()) t += "&cc=" + api_fields::url_encoded(cc);
    return t;
}

bool TopRequest::is_period(std::string_view period) {
    return std::find(PERIODS.begin(), PERIODS.end(), period) != PERIODS.end();
}

std::optional<TopRequest> TopRequest::from_params(const Params& query, BoardCheck known_board, std::string* error) {
    // Lets each check refuse in one statement; the caller may pass a null error.
    auto fail = [error](std::string why) -> std::optional<TopRequest> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Names are checked before values, so a query with both a stray parameter and a wrong board
    // reports the parameter.
    for (const auto& [key, value] : query) {
        if (key != "level" && key != "period" && key != "cc") return fail("unknown parameter");
    }
    const auto level = query.find("level");
    if (level == query.end()) return fail("level missing");
    // Without a board check no board counts as known, and the query is refused.
    if (!known_board || !known_board(level->second)) return fail("no such board");
    TopRequest r;
    r.level = level->second;
    // A missing period keeps "all", but one that is present and empty is refused, as PERIODS does
    // not hold "".
    if (const auto period = query.find("period"); period != query.end()) {
        if (!is_period(period->second)) return fail("period must be all, day, week or month");
        r.period = period->second;
    }
    if (const auto cc = query.find("cc"); cc != query.end()) {
        if (!api_fields::is_country(cc->second)) return fail("cc must be two capital letters or empty");
        r.cc = cc->second;
    }
    return r;
}
