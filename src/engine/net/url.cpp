/*
 * Turns URL text into a Url, or into nothing at the first part that does not fit. Url::parse cuts
 * the text from the left into scheme, authority and target, and the file-local checkers judge each
 * piece by itself. The scheme table serves both directions: parse takes the default port from it,
 * and host_header leaves that same port out again. No name is looked up here.
 */
#include "engine/net/url.h"

#include <arpa/inet.h>

#include <array>
#include <cctype>

namespace {

struct SchemeRow {
    std::string_view name;
    uint16_t port;
};

constexpr std::array<SchemeRow, 4> SCHEMES = {{{"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}}};
constexpr size_t MAX_URL = 2048;
constexpr size_t MAX_HOST = 253;
constexpr size_t MAX_LABEL = 63;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool is_ipv4(const std::string& host) {
    in_addr a{};
    return inet_pton(AF_INET, host.c_str(), &a) == 1;
}

// True for an empty host as well, which sends it to is_ipv4, where it is refused.
bool all_digits_and_dots(std::string_view host) {
    for (char c : host) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    }
    return true;
}

// A DNS name: dot-separated labels of letters, digits and inner hyphens.
bool is_host_name(std::string_view host) {
    if (host.empty() || host.size() > MAX_HOST) return false;
    size_t start = 0;
    // The `<=` lets the loop see the empty label after a trailing dot: for "a." start becomes 2,
    // the size of the host, and the empty label is refused.
    while (start <= host.size()) {
        const size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        if (label.empty() || label.size() > MAX_LABEL || label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

std::optional<std::string> parse_host(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        const std::string inner(host.substr(1, host.size() - 2));
        in6_addr a{};
        if (inet_pton(AF_INET6, inner.c_str(), &a) != 1) return std::nullopt;
        return inner;
    }
    const std::string h(host);
    // Digits and dots alone must be a proper dotted address, not a name like "1.2.3".
    if (all_digits_and_dots(host)) return is_ipv4(h) ? std::optional<std::string>(h) : std::nullopt;
    return is_host_name(host) ? std::optional<std::string>(h) : std::nullopt;
}

std::optional<uint16_t> parse_port(std::string_view digits) {
    // Five digits reach 99999 at most, so the sum cannot overflow before the range check. "00080"
    // gives 80; "0" and "65536" are refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    uint32_t port = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        port = port * 10 + static_cast<uint32_t>(c - '0');
    }
    if (port == 0 || port > 65535) return std::nullopt;
    return static_cast<uint16_t>(port);
}

// Printable ASCII without spaces; no fragment, since it is never sent.
bool is_target(std::string_view target) {
    for (char c : target) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '#') return false;
    }
    return true;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    if (text.size() > MAX_URL) return std::nullopt;
    const size_t sep = text.find("://");
    if (sep == std::string_view::npos) return std::nullopt;
    Url url;
    url.scheme = lower(text.substr(0, sep));
    const SchemeRow* row = nullptr;
    for (const SchemeRow& r : SCHEMES) {
        if (r.name == url.scheme) row = &r;
    }
    if (!row) return std::nullopt;

    const std::string_view rest = text.substr(sep + 3);
    // A query may follow the authority with no path between, so either character ends it. A '#'
    // does not, and then fails the host or port check.
    const size_t slash = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, slash);
    std::string_view target = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host = authority;
    std::optional<uint16_t> port = row->port;
    const size_t bracket = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    // A colon inside brackets belongs to the address: in "[::1]" the last colon stands before the
    // bracket, in "[::1]:81" after it, and only the second starts a port. A bare "::1" splits into
    // host ":" and port 1, and the host is refused.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = parse_port(authority.substr(colon + 1));
        if (!port) return std::nullopt;
    }
    const auto parsed_host = parse_host(host);
    if (!parsed_host) return std::nullopt;
    if (!is_target(target)) return std::nullopt;

    url.host = *parsed_host;
    url.port = *port;
    // "" becomes "/", "?x=1" becomes "/?x=1", and "/a?x=1" stays as it is.
    url.target = target.empty() ? "/" : (target.front() == '?' ? "/" + std::string(target) : std::string(target));
    return url;
}

std::string Url::host_header() const {
    // A colon can only come from an IPv6 address, since parse refuses it in names; the brackets it
    // took off go back on. A wss URL on 443 gives the bare host, on 8443 the host and ":8443".
    std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    for (const SchemeRow& r : SCHEMES) {
        if (r.name == scheme && r.port != port) h += ":" + std::to_string(port);
    }
    return h;
}
