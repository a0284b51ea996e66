/*
 * Turns the --taps= text into a list of taps and drags. parse cuts it at commas, item tells the
 * two kinds apart by their colon-separated fields, and number checks each coordinate.
 * "3:4,d:1:2:5" gives a tap at (3, 4) and a drag at (1, 2) with dy 5. A malformed item is logged
 * and dropped, and the others still count.
 */
#include "round/services/tap_script.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace {

// The parts are views into text, which must outlive them. Empty parts are kept: "a,,b" gives
// three, and an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t from = 0;
    while (true) {
        const size_t cut = text.find(sep, from);
        out.push_back(text.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
        if (cut == std::string_view::npos) return out;
        from = cut + 1;
    }
}

std::optional<float> number(std::string_view s) {
    if (s.empty()) return std::nullopt;
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field must be used up, so "12px" is refused. from_chars also accepts "inf" and
    // "nan", hence the finite check.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    if (std::abs(v) > TapScript::MAX_COORD) return std::nullopt;
    return v;
}

std::optional<TapItem> item(std::string_view text) {
    const std::vector<std::string_view> f = split(text, ':');
    TapItem it;
    if (f.size() == 4 && f[0] == "d") {
        const auto x = number(f[1]), y = number(f[2]), dy = number(f[3]);
        if (!x || !y || !dy) return std::nullopt;
        it.drag = true;
        it.at = {*x, *y};
        it.dy = *dy;
        return it;
    }
    if (f.size() == 2) {
        const auto x = number(f[0]), y = number(f[1]);
        if (!x || !y) return std::nullopt;
        it.at = {*x, *y};
        return it;
    }
    return std::nullopt;
}

}  // namespace

std::vector<TapItem> TapScript::parse(std::string_view text) {
    std::vector<TapItem> out;
    if (text.empty()) return out;
    for (std::string_view part : split(text, ',')) {
        // Only accepted items count towards the limit, and the warning comes only when a further
        // part follows a full list.
        if (out.size() >= MAX_ITEMS) {
            zlog::warn("touch", "--taps= holds too many items; the rest are dropped");
            break;
        }
        if (auto it = item(part)) {
            out.push_back(*it);
        } else {
            zlog::warn("touch", "--taps= item \"" + std::string(part.substr(0, 40)) + "\" dropped");
        }
    }
    return out;
}
