/*
 * Checks names in two steps: accepts() tests length, edges and characters, then is_offensive()
 * looks for each stem in a simplified copy of the name.
 */
#include "server/name_rule.h"

#include <string>

#include "api/api_fields.h"

namespace {

// What a reader sees: digits for letters, V for U (as the game's filter reads names).
char look_alike(char c) {
    switch (c) {
        case '0': return 'O';
        case '1': return 'I';
        case '3': return 'E';
        case '4': return 'A';
        case '5': return 'S';
        case '7': return 'T';
        case '8': return 'B';
        case 'V': return 'U';
        default: return c;
    }
}

std::string skeleton(std::string_view text) {
    std::string out;
    // Spaces are dropped, so a stem spread out with spaces is still found.
    for (char c : text) {
        if (c != ' ') out += look_alike(c);
    }
    return out;
}

}  // namespace

bool NameRule::is_offensive(std::string_view name) {
    const std::string seen = skeleton(name);
    for (std::string_view stem : STEMS) {
        // The stem goes through the same mapping: one with a V would not match otherwise, since
        // the name's V has become U.
        if (seen.find(skeleton(stem)) != std::string::npos) return true;
    }
    return false;
}

bool NameRule::accepts(std::string_view name) {
    if (name.empty() || name.size() > MAX_CHARS || name.front() == ' ' || name.back() == ' ') return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')) return false;
    }
    return !is_offensive(name);
}

bool NameRule::country_ok(std::string_view cc) { return api_fields::is_country(cc); }
