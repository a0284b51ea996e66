/*
 * Judges bytes as UTF-8 and loads the files that pass. One decoder measures the sequence at the
 * front of the bytes; is_text stops at the first bad one, to_text replaces it and goes on, and
 * read_text_file hands out text only once is_text has accepted the whole content.
 */
#include "engine/files/text_file.h"

#include <cstdint>

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// Length of the well-formed sequence at the start of `s`, or 0 when it is malformed.
size_t sequence_length(std::string_view s) {
    const auto byte = [&s](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is malformed, and the loop below must not read
    // past it.
    if (s.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i) & 0x3Fu);
    }
    // Indexed by length: a code point below its entry is overlong. C0 AF decodes to 0x2F, under
    // the 0x80 that two bytes start at, so it is refused.
    constexpr uint32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < SMALLEST[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool is_text(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t n = sequence_length(bytes);
        if (n == 0 || bytes.front() == '\0') return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::string to_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t n = sequence_length(bytes);
        if (n == 0) {
            out += REPLACEMENT;
            // Skips a single byte, so a good character right after the damage is still found. A
            // cut-off E2 82 becomes two replacement characters.
            bytes.remove_prefix(1);
            continue;
        }
        if (bytes.front() != '\0') out.append(bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
    return out;
}

FileText read_text_file(const std::string& path, size_t max_bytes) {
    FileText out;
    FileBytes file = read_file(path, max_bytes);
    out.result = file.result;
    if (file.result != FileRead::OK) return out;
    std::string text(file.bytes.begin(), file.bytes.end());
    if (!is_text(text)) {
        out.result = FileRead::NOT_TEXT;
        return out;
    }
    out.text = std::move(text);
    return out;
}
