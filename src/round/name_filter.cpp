/*
 * Turns a typed name into one that can be shown: the bytes are decoded to code points, each is
 * mapped to a kept character or dropped, the ends are trimmed and the length is cut before
 * encoding again. The finished text is then reduced to a skeleton of look-alike letters and
 * searched for the stems, so the check sees the same text that would be shown. is_offensive
 * expects capitals, since the skeleton leaves lower-case letters as they are and the stems have
 * none.
 */
#include "round/name_filter.h"

#include <array>
#include <vector>

namespace {

// A short, generic list of English and Romanian stems, matched anywhere in the name.
constexpr std::array<std::string_view, 32> STEMS = {
    "FUCK", "SHIT",  "CUNT",  "DICK",   "COCK",  "PUSSY", "BITCH", "WHORE",
    "SLUT", "NAZI",  "HITLER", "NIGG",  "FAGG",  "PENIS", "TWAT",  "WANK",
    "PORN", "DILDO", "ASSHOL", "PULA",  "PIZD",  "MUIE",  "CACAT", "FUTU",
    "FUTE", "CURVA", "COAIE", "MUIST",  "BULAN", "POPONAR", "TIGAN", "LABAGI",
};

// Code points of the Romanian capitals a name may keep.
constexpr char32_t A_BREVE = 0x0102;
constexpr char32_t A_CIRC = 0x00C2;
constexpr char32_t I_CIRC = 0x00CE;
constexpr char32_t S_COMMA = 0x0218;
constexpr char32_t T_COMMA = 0x021A;

struct CaseRow {
    char32_t from;
    char32_t to;
};

// Lower and cedilla forms to the comma-below capitals.
constexpr std::array<CaseRow, 12> ROMANIAN_CASE = {{
    {0x0103, A_BREVE}, {A_BREVE, A_BREVE}, {0x00E2, A_CIRC},  {A_CIRC, A_CIRC},
    {0x00EE, I_CIRC},  {I_CIRC, I_CIRC},   {0x0219, S_COMMA}, {S_COMMA, S_COMMA},
    {0x015F, S_COMMA}, {0x015E, S_COMMA},  {0x021B, T_COMMA}, {0x0163, T_COMMA},
}};

std::vector<char32_t> decode_utf8(std::string_view s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (b < 0x80) { len = 1; cp = b; }
        else if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; }
        else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; }
        else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; }
        // A length of 0 marks a byte that cannot start a sequence. The length is held against what
        // is left before any following byte is read, so a sequence cut off at the end never reads
        // past s.
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            // Each following byte adds six bits: 0xC8 0x98 starts as 0x08 and becomes (0x08 << 6)
            // | 0x18 = 0x0218, which is S_COMMA.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            ++i;  // a stray byte is dropped, the scan goes on
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// Writes up to three bytes, enough for code points to 0xFFFF; clean_name passes nothing above
// 0x021A.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The kept form of one character, or 0 to drop it.
char32_t name_char(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 'a' + 'A';
    if ((cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') || cp == ' ') return cp;
    for (const auto& row : ROMANIAN_CASE) {
        if (row.from == cp) return row.to;
    }
    if (cp == 0x0162) return T_COMMA;
    return 0;
}

// What a reader sees: digits for letters, V for U, diacritics as their plain letter.
char look_alike(char32_t cp) {
    switch (cp) {
        case '0': return 'O';
        case '1': return 'I';
        case '3': return 'E';
        case '4': return 'A';
        case '5': return 'S';
        case '7': return 'T';
        case '8': return 'B';
        case 'V': return 'U';
        case A_BREVE:
        case A_CIRC: return 'A';
        case I_CIRC: return 'I';
        case S_COMMA: return 'S';
        case T_COMMA: return 'T';
        // The stems are plain ASCII letters, so a '?' can only break a match.
        default: return cp < 0x80 ? static_cast<char>(cp) : '?';
    }
}

std::string skeleton(std::string_view text) {
    std::string out;
    for (char32_t cp : decode_utf8(text)) {
        // Dropping spaces joins letters that were spread out, so "P 0 R N" is seen as "PORN".
        if (cp != ' ') out += look_alike(cp);
    }
    return out;
}

}  // namespace

bool NameFilter::is_offensive(std::string_view upper) {
    const std::string seen = skeleton(upper);
    for (std::string_view stem : STEMS) {
        // The stem needs the same reduction as the name: "CURVA" becomes "CURUA" on both sides,
        // and the raw stem would not be found.
        if (seen.find(skeleton(stem)) != std::string::npos) return true;
    }
    return false;
}

std::string NameFilter::clean_name(std::string_view n) {
    std::vector<char32_t> kept;
    for (char32_t cp : decode_utf8(n)) {
        if (char32_t c = name_char(cp)) kept.push_back(c);
    }
    size_t first = 0;
    size_t last = kept.size();
    while (first < last && kept[first] == ' ') ++first;
    while (last > first && kept[last - 1] == ' ') --last;
    // Counts code points, not bytes, so a two-byte letter is never split.
    if (last - first > static_cast<size_t>(NAME_CHARS)) last = first + NAME_CHARS;
    std::string out;
    for (size_t i = first; i < last; ++i) append_utf8(out, kept[i]);
    // Empty text holds no stem, so it passes this test and gets EMPTY_NAME below.
    if (is_offensive(out)) return std::string(BLOCKED_NAME);
    if (out.empty()) return std::string(EMPTY_NAME);
    return out;
}
