/*
 * Writes and reads the text datagram that announces a LAN host, and picks which of the machine's
 * addresses to show. Reading checks the size, the separators, the tag and version and then the
 * count, and gives nothing at the first mismatch. Picking parses each address strictly as dotted
 * IPv4, so one in another form is passed over.
 */
#include "net/discovery_datagram.h"

#include <array>

namespace {

// The four numbers of a dotted IPv4 address, or nothing.
std::optional<std::array<int, 4>> quad(std::string_view s) {
    std::array<int, 4> out{};
    size_t part = 0;
    size_t digits = 0;
    int n = 0;
    for (char c : s) {
        if (c == '.') {
            // A dot needs a digit before it, and a fourth dot is refused, so "1..2.3" and
            // "1.2.3.4.5" fail and the index stays below 3.
            if (digits == 0 || part == 3) return std::nullopt;
            out[part++] = n;
            n = 0;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 3) return std::nullopt;
            n = n * 10 + (c - '0');
            if (n > 255) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // The last number has no dot after it and is stored here; "10.0.0" fails with part at 2,
    // "10.0.0." with no digits.
    if (digits == 0 || part != 3) return std::nullopt;
    out[3] = n;
    return out;
}

}  // namespace

std::vector<uint8_t> DiscoveryDatagram::make(std::string_view version, int players) {
    const std::string text = std::string(TAG) + "|" + std::string(version) + "|" + std::to_string(players);
    return {text.begin(), text.end()};
}

std::optional<int> DiscoveryDatagram::read(std::span<const uint8_t> bytes, std::string_view version) {
    if (bytes.empty() || bytes.size() > MAX_BYTES) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t a = text.find('|');
    if (a == std::string_view::npos) return std::nullopt;
    const size_t b = text.find('|', a + 1);
    // A third bar is refused, so a version that itself holds a bar never reads back.
    if (b == std::string_view::npos || text.find('|', b + 1) != std::string_view::npos) return std::nullopt;
    if (text.substr(0, a) != TAG || text.substr(a + 1, b - a - 1) != version) return std::nullopt;
    const std::string_view count = text.substr(b + 1);
    if (count.empty() || count.size() > 2) return std::nullopt;
    int n = 0;
    for (char c : count) {
        if (c < '0' || c > '9') return std::nullopt;
        // At most two digits arrive, so n cannot pass 99; "07" reads as 7.
        n = n * 10 + (c - '0');
    }
    if (n > PLAYERS_MAX) return std::nullopt;
    return n;
}

std::string LocalAddress::pick(std::span<const std::string> addresses) {
    for (const std::string& a : addresses) {
        if (is_private(a)) return a;
    }
    return "?";
}

bool LocalAddress::is_private(std::string_view address) {
    const auto q = quad(address);
    if (!q) return false;
    const auto [a, b, c, d] = *q;
    (void)c;
    (void)d;
    return (a == 192 && b == 168) || a == 10 || (a == 172 && b >= 16 && b <= 31);
}
