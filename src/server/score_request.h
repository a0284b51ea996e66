#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "api/api_version.h"
#include "server/board_names.h"
#include "server/utc_periods.h"

struct HttpTarget;

// A score post as the server stores it, checked: a known board, a name by the game's rule, a
// country code or none, and a finite positive time (race boards) or whole points (bubble).
struct ScoreEntry {
    static constexpr std::string_view VERSION = PROTOCOL_VERSION;
    static constexpr double MAX_TIME = 3600.0;        // seconds
    static constexpr double MAX_POINTS = 1.0e9;

    std::string board;
    BoardNames::Kind kind = BoardNames::Kind::RACE;
    std::string name;
    std::string cc;
    double value = 0.0;  // seconds or points

    // From the body of a POST /api/score; `now` (Unix seconds) bounds the daily boards. Nothing,
    // with the reason in `error`, for a body that breaks a rule.
    [[nodiscard]] static std::optional<ScoreEntry> from_body(std::string_view body, int64_t now, std::string* error);
};

// The query of GET /api/top, checked: a known board, a period ("all" when missing) and a country
// code or none.
struct TopQuery {
    std::string board;
    BoardNames::Kind kind = BoardNames::Kind::RACE;
    UtcPeriods::Period period = UtcPeriods::Period::ALL;
    std::string cc;

    [[nodiscard]] static std::optional<TopQuery> from_target(const HttpTarget& target, std::string* error);
};
