/*
 * Checks and converts texts byte by byte, with the ASCII ranges spelled out so that the locale
 * plays no part.
 */
#include "api/api_fields.h"

#include <algorithm>

namespace api_fields {

std::string shown_text(std::string_view text, size_t max) {
    std::string out;
    for (const char c : text) {
        // The limit counts bytes kept, so dropped control characters do not use it up.
        if (out.size() >= max) break;
        // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative and drop
        // them as controls.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
        out += c;
    }
    return out;
}

std::string url_encoded(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            // High half first: a space, 0x20, becomes "%20".
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

bool is_country(std::string_view cc) {
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    return cc.empty() || (cc.size() == 2 && upper(cc[0]) && upper(cc[1]));
}

bool is_room_code(std::string_view code) {
    return code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace api_fields
