/*
 * Splits a request target at its first "?" and decodes each part by itself. parse() cuts before it
 * decodes, so an escaped "%26" or "%3D" ends up inside a name or value and does not split it. One
 * bad piece refuses the whole target.
 */
#include "server/http_target.h"

namespace {

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decode(std::string_view s, bool plus_is_space) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            // Both digits must be there: "%4" at the end is refused, "%41" passes and gives "A".
            if (i + 2 >= s.size()) return std::nullopt;
            const int hi = hex(s[i + 1]);
            const int lo = hex(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plus_is_space) {
            c = ' ';
        }
        // Tested after the unescaping, so "%0A" is refused like a raw line feed.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        out += c;
    }
    return out;
}

}  // namespace

std::optional<HttpTarget> HttpTarget::parse(std::string_view target) {
    if (target.empty() || target.front() != '/') return std::nullopt;
    HttpTarget t;
    const size_t q = target.find('?');
    auto path = decode(target.substr(0, q), false);
    if (!path) return std::nullopt;
    t.path = std::move(*path);
    if (q == std::string_view::npos) return t;
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        // Empty pairs, as in "a=1&&b=2", are skipped and do not count towards MAX_PARAMS.
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        auto name = decode(pair.substr(0, eq), true);
        auto value = decode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
        if (!name || !value || name->empty()) return std::nullopt;
        // Names are compared decoded, so "a=1&%61=2" is a repeat and is refused.
        if (t.query.size() >= MAX_PARAMS || t.query.count(*name)) return std::nullopt;
        t.query.emplace(std::move(*name), std::move(*value));
    }
    return t;
}

std::optional<std::string_view> HttpTarget::param(std::string_view name) const {
    const auto it = query.find(name);
    if (it == query.end()) return std::nullopt;
    // The view points into `query`: it holds while this HttpTarget is alive and unchanged.
    return std::string_view(it->second);
}
