#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The query of GET /api/top: a board ("level", required), a period ("all" when missing) and a
// country code to filter by (two capital letters, or "" for none); no other parameter.
struct TopRequest {
    static constexpr std::array<std::string_view, 4> PERIODS = {"all", "day", "week", "month"};
    using Params = std::map<std::string, std::string, std::less<>>;
    using BoardCheck = bool (*)(std::string_view board);

    std::string level;
    std::string period = "all";
    std::string cc;

    // The request target; each value percent-encoded, "cc" only with a filter.
    [[nodiscard]] std::string target() const;
    // From a target's decoded parameters; `known_board` says which boards there are. None, with
    // the reason in `error`, for a query that breaks a rule (the first broken, in field order).
    [[nodiscard]] static std::optional<TopRequest> from_params(const Params& query, BoardCheck known_board,
                                                               std::string* error);
    [[nodiscard]] static bool is_period(std::string_view period);
};
