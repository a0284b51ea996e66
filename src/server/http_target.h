#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// A request target split into its path and its query parameters, percent-decoded. Targets that
// are not plain (no leading "/", bad escapes, control bytes, a parameter given twice, too many
// parameters) are refused whole.
struct HttpTarget {
    static constexpr size_t MAX_PARAMS = 8;

    std::string path;
    std::map<std::string, std::string, std::less<>> query;

    [[nodiscard]] static std::optional<HttpTarget> parse(std::string_view target);
    [[nodiscard]] std::optional<std::string_view> param(std::string_view name) const;
};
