#include "api/score_post.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

std::string ScorePost::body() const {
    nlohmann::json j;
    j["level"] = level;
    j["name"] = name;
    if (time) j["time"] = std::isfinite(*time) ? *time : 0.0;
    if (points) j["points"] = *points;
    j["ver"] = ver;
    j["cc"] = cc;
    // Names are cleaned to A-Z and digits, so nothing here is invalid UTF-8; replace anyway.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ScorePost::is_field(std::string_view key) { return std::find(FIELDS.begin(), FIELDS.end(), key) != FIELDS.end(); }
