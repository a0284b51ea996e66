/*
 * Fills printf-like placeholders without handing the pattern itself to printf. fill() scans the
 * pattern, placeholder_at() recognises the accepted forms and render() writes the next value
 * according to its stored type, so a wrong letter in a pattern changes the look of a value but not
 * how it is read.
 */
#include "engine/ui/text_format.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>

namespace {

struct Placeholder {
    size_t length = 0;  // characters of the placeholder in the pattern
    char kind = 0;      // 'd', 's' or 'f'
    int decimals = 6;
};

// The placeholder that starts at `at` (a '%'), if it is one this formatter fills.
std::optional<Placeholder> placeholder_at(std::string_view p, size_t at) {
    if (at + 1 >= p.size()) return std::nullopt;
    const char c = p[at + 1];
    if (c == 'd' || c == 's' || c == 'f') return Placeholder{2, c, 6};
    // Exactly one digit is accepted: "%.2f" is a placeholder of 4 characters, "%.10f" is none.
    if (c == '.' && at + 3 < p.size() && p[at + 2] >= '0' && p[at + 2] <= '9' && p[at + 3] == 'f') {
        return Placeholder{4, 'f', p[at + 2] - '0'};
    }
    return std::nullopt;
}

std::string fixed(double v, int decimals) {
    if (!std::isfinite(v)) return "-";
    char buf[64];
    // Beyond this a fixed text would need hundreds of digits.
    if (std::fabs(v) >= 1e15) return std::snprintf(buf, sizeof buf, "%.0e", v) > 0 ? buf : "-";
    // Below 1e15 the longest text is a sign, 16 digits, a point and 9 decimals, 27 characters, so
    // it fits the buffer.
    return std::snprintf(buf, sizeof buf, "%.*f", decimals, v) > 0 ? buf : "-";
}

std::string integer(double v) {
    // The limit lies just under 2^63, about 9.22e18, past which llround has no usable result.
    // Halves round away from zero: 2.5 gives 3.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return "-";
    return std::to_string(std::llround(v));
}

std::string shortest(double v) {
    if (!std::isfinite(v)) return "-";
    char buf[64];
    return std::snprintf(buf, sizeof buf, "%g", v) > 0 ? buf : "-";
}

std::string render(const Placeholder& ph, const FormatArg& arg) {
    return std::visit(
        [&ph](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Text goes in as it is, even for "%d" or "%f".
            if constexpr (std::is_same_v<T, std::string_view>) {
                return std::string(v);
            } else if constexpr (std::is_same_v<T, long long>) {
                return ph.kind == 'f' ? fixed(static_cast<double>(v), ph.decimals) : std::to_string(v);
            } else {
                if (ph.kind == 'd') return integer(v);
                if (ph.kind == 'f') return fixed(v, ph.decimals);
                return shortest(v);
            }
        },
        arg.value());
}

}  // namespace

std::string TextFormat::fill(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t next_arg = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const auto ph = placeholder_at(pattern, i);
        if (!ph || next_arg >= args.size()) {
            // The loop adds one itself, so i moves by one less than the length copied.
            const size_t len = ph ? ph->length : 1;
            out.append(pattern.substr(i, len));
            i += len - 1;
            continue;
        }
        // The inserted text is not scanned again, so a '%' inside a value stays plain text.
        out += render(*ph, args[next_arg++]);
        i += ph->length - 1;
    }
    return out;
}
