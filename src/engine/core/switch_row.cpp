/*
 * Checks the text given for a command-line switch against its spec and builds the wording that
 * help and error messages share. `problem` picks the check by type and hands numbers to `whole`
 * and `size`, which refuse by returning nothing; `SwitchTable::read` calls it first and then
 * parses the same text again to store it. Messages and help lines both take the range from
 * `range_text`, so the two agree.
 */
#include "engine/core/switch_row.h"

#include <charconv>

namespace {

constexpr size_t HELP_COLUMN = 22;

std::string span_text(int64_t min, int64_t max) { return std::to_string(min) + " to " + std::to_string(max); }

}  // namespace

std::optional<int> SwitchSpec::whole(std::string_view text, int64_t min, int64_t max) {
    if (text.empty()) return std::nullopt;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end test refuses trailing characters, so "12px" fails although its digits parse. `min`
    // and `max` must fit an int, because the result is narrowed after this test.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<glm::ivec2> SwitchSpec::size(std::string_view text, int64_t min, int64_t max) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = whole(text.substr(0, x), min, max);
    // Splitting at the first 'x' leaves "2x3" as the height of "1x2x3", which `whole` refuses;
    // "x720" fails on its empty width.
    const auto h = whole(text.substr(x + 1), min, max);
    if (!w || !h) return std::nullopt;
    return glm::ivec2(*w, *h);
}

std::string SwitchSpec::range_text() const {
    switch (type) {
        case SwitchType::FLAG: return "no value";
        case SwitchType::TEXT:
            if (!shape.empty()) return std::string(shape);
            return "a text of at most " + std::to_string(max_bytes) + " bytes";
        case SwitchType::WHOLE:
        case SwitchType::WHOLES: return span_text(min, max);
        case SwitchType::SIZE: return "WxH, " + span_text(min, max) + " each side";
    }
    return {};
}

std::string SwitchSpec::problem(std::string_view value) const {
    bool ok = false;
    switch (type) {
        case SwitchType::FLAG: ok = value.empty(); break;
        case SwitchType::TEXT: ok = value.size() <= max_bytes && (!accept || accept(value)); break;
        case SwitchType::WHOLE:
        case SwitchType::WHOLES: ok = whole(value, min, max).has_value(); break;
        case SwitchType::SIZE: ok = size(value, min, max).has_value(); break;
    }
    if (ok) return {};
    constexpr size_t SHOWN = 24;
    const std::string given = value.size() > SHOWN ? std::string(value.substr(0, SHOWN)) + "..." : std::string(value);
    return "\"" + given + "\" is outside its range (" + range_text() + ")";
}

bool switch_takes_value(std::string_view name) { return name.ends_with('='); }

std::string switch_help_line(std::string_view name, std::string_view value, const SwitchSpec& spec,
                             std::string_view help) {
    std::string line = "  " + std::string(name) + std::string(value);
    // "  --variant=N" is 13 characters, so 9 spaces follow; a switch that reaches column 22 gets
    // two instead.
    line += line.size() < HELP_COLUMN ? std::string(HELP_COLUMN - line.size(), ' ') : std::string("  ");
    line += help;
    if (spec.type != SwitchType::FLAG) line += " (" + spec.range_text() + ")";
    return line + "\n";
}
