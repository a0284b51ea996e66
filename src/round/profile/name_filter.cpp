#include "round/profile/name_filter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// English and Romanian stems, matched anywhere in the name; none is longer than a name.
constexpr std::array<std::string_view, 46> STEMS = {
    "FUCK",    "SHIT",    "CUNT",    "DICK",    "COCK",     "PUSSY",   "BITCH",   "WHORE",
    "SLUT",    "NAZI",    "HITLER",  "NIGG",    "FAGG",     "PENIS",   "TWAT",    "WANK",
    "PORN",    "DILDO",   "ASSHOL",  "PULA",    "PIZD",     "MUIE",    "CACAT",   "FUTU",
    "FUTE",    "CURVA",   "COAIE",   "MUIST",   "BULAN",    "POPONAR", "TIGAN",   "LABAGI",
    "BASTARD", "BOLLOCK", "JIZZ",    "RETARD",  "SPERM",    "SCROT",   "CUMSHOT", "BLOWJOB",
    "HANDJOB", "ORGASM",  "ARSEHOL", "PROSTITU", "ZDREANT", "FUTAI",
};
static_assert(std::all_of(STEMS.begin(), STEMS.end(),
                          [](std::string_view s) { return s.size() <= NameFilter::NAME_CHARS; }));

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
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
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

// The kept form of one character, or 0 to drop it. Letters with diacritics are dropped too, so
// a name stays plain A to Z for every font, file and server that shows it.
char name_char(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return static_cast<char>(cp - 'a' + 'A');
    if ((cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') || cp == ' ') return static_cast<char>(cp);
    return 0;
}

// What a reader sees: digits for letters, V for U.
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
        default: return cp < 0x80 ? static_cast<char>(cp) : '?';
    }
}

std::string skeleton(std::string_view text) {
    std::string out;
    for (char32_t cp : decode_utf8(text)) {
        if (cp != ' ') out += look_alike(cp);
    }
    return out;
}

}  // namespace

std::span<const std::string_view> NameFilter::stems() { return STEMS; }

bool NameFilter::is_offensive(std::string_view upper) {
    const std::string seen = skeleton(upper);
    for (std::string_view stem : STEMS) {
        if (seen.find(skeleton(stem)) != std::string::npos) return true;
    }
    return false;
}

std::string NameFilter::clean_name(std::string_view n) {
    std::string kept;
    for (char32_t cp : decode_utf8(n)) {
        if (const char c = name_char(cp)) kept += c;
    }
    const size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) return std::string(EMPTY_NAME);
    // Cut first, then trim: a cut can end on a space, and a name never does (the server refuses it).
    std::string out = kept.substr(first, static_cast<size_t>(NAME_CHARS));
    out.erase(out.find_last_not_of(' ') + 1);
    if (is_offensive(out)) return std::string(BLOCKED_NAME);
    return out;
}
