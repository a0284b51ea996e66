/*
 * Converts between UTF-8 bytes and code points. Reading matches the lead byte against a table of
 * sequence lengths, gathers six bits from each continuation byte and then checks the result; each
 * successful step consumes at least one byte, so a loop over next ends.
 */
#include "engine/ui/utf8.h"

#include <cstdint>

namespace {

struct LeadRow {
    uint8_t mask;
    uint8_t value;
    int length;
    char32_t min;  // smallest code point of that length: shorter forms are overlong
};

constexpr LeadRow LEADS[] = {
    {0x80, 0x00, 1, 0x0},
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
};

}  // namespace

bool Utf8Reader::next(char32_t& out) {
    if (_pos >= _text.size()) return false;
    const auto lead = static_cast<uint8_t>(_text[_pos]);
    for (const LeadRow& row : LEADS) {
        if ((lead & row.mask) != row.value) continue;
        // The bits outside the mask are payload: E2 82 AC starts as 2, becomes 0x82 and ends as
        // 0x20AC.
        char32_t cp = lead & static_cast<uint8_t>(~row.mask);
        for (int i = 1; i < row.length; ++i) {
            const size_t at = _pos + static_cast<size_t>(i);
            // The offending byte is not consumed: E2 41 yields one replacement and then "A".
            if (at >= _text.size() || (static_cast<uint8_t>(_text[at]) & 0xC0) != 0x80) {
                // A broken sequence costs only the bytes read so far; the next one may start anew.
                _pos = at;
                out = REPLACEMENT;
                return true;
            }
            cp = (cp << 6) | (static_cast<uint8_t>(_text[at]) & 0x3F);
        }
        _pos += static_cast<size_t>(row.length);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        // The range check has to wait for the whole sequence. C0 80 decodes to 0, below the
        // two-byte minimum of 0x80, so both bytes together give one replacement.
        out = (cp < row.min || cp > 0x10FFFF || surrogate) ? REPLACEMENT : cp;
        return true;
    }
    ++_pos;  // a stray continuation byte or 0xF8..0xFF
    out = REPLACEMENT;
    return true;
}

std::u32string Utf8Reader::decode(std::string_view text) {
    std::u32string out;
    // There are never more code points than bytes, so this one reservation is enough.
    out.reserve(text.size());
    Utf8Reader reader(text);
    char32_t cp = 0;
    while (reader.next(cp)) out.push_back(cp);
    return out;
}

// Surrogates and values above 0x10FFFF are written as the replacement character, so what is
// appended is valid UTF-8.
void Utf8Reader::append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
