/*
 * Keeps the player's profile fields in step with their file through the PROFILE_SETTINGS table,
 * and derives the level from the experience whenever it is asked for, so no stored level can go
 * stale. The look depends on that level and is held to it both when read and when saved. A load
 * also decides whether later saves may write at all.
 */
#include "round/profile/profile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "kit/look.h"
#include "round/profile/profile_settings.h"

namespace {

struct LangCountry {
    std::string_view lang;
    std::string_view cc;
};

// Language codes are in lower case because country() lowers the locale's language before
// comparing.
constexpr std::array<LangCountry, 18> LANG_CC = {{
    {"ro", "RO"}, {"en", "GB"}, {"de", "DE"}, {"fr", "FR"}, {"it", "IT"}, {"es", "ES"},
    {"hu", "HU"}, {"pl", "PL"}, {"bg", "BG"}, {"ru", "RU"}, {"uk", "UA"}, {"pt", "PT"},
    {"nl", "NL"}, {"tr", "TR"}, {"el", "GR"}, {"cs", "CZ"}, {"sk", "SK"}, {"sr", "RS"},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

Profile::Profile() { PROFILE_SETTINGS.reset(*this); }

bool Profile::load(const std::string& path) {
    const SettingsFile::State state = PROFILE_SETTINGS.load(path, *this);
    // Set anew by each load, so a later load that can read its file allows saving again.
    _file_kept = state == SettingsFile::State::UNREADABLE;
    if (state == SettingsFile::State::MISSING) zlog::info("profile", "no profile file; starting with defaults");
    return state == SettingsFile::State::OK;
}

bool Profile::save(const std::string& path) {
    PROFILE_SETTINGS.hold(*this);
    // Done before the early return below, so the look in memory is held to the level even when
    // nothing is written.
    my_look = Look::allowed(my_look, my_level());
    // The table already said why when it found the file unreadable.
    if (path.empty() || _file_kept) return false;
    return PROFILE_SETTINGS.save(path, *this);
}

void Profile::read_look(Profile& p, const IniFile::IntDict& d) { p.my_look = Look::allowed(Look::clean(d), p.my_level()); }

IniFile::IntDict Profile::write_look(const Profile& p) { return p.my_look.to_int_dict(); }

int Profile::my_level() const { return Look::level_of(my_xp); }

int Profile::add_xp(int64_t n) {
    const int before = my_level();
    // The inner clamp keeps the sum within 64 bits for any `n`. A negative `n` takes experience
    // away, down to 0, and a lost level returns 0 like an unchanged one.
    my_xp = std::clamp<int64_t>(my_xp + std::clamp<int64_t>(n, -XP_MAX, XP_MAX), 0, XP_MAX);
    const int after = my_level();
    return after > before ? after : 0;
}

std::string Profile::country(const Os& os) {
    const std::string loc = os.locale();
    const size_t cut = loc.find('_');
    if (cut != std::string::npos) {
        const std::string_view second = std::string_view(loc).substr(cut + 1);
        // Only a two-letter region counts: "de_at" gives "AT", while "sr_Latn_RS" falls through to
        // the language table and gives "RS".
        if (second.size() == 2 && is_letter(second[0]) && is_letter(second[1])) {
            std::string cc(second);
            for (char& c : cc) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            return cc;
        }
    }
    // Without an underscore `cut` is npos and the whole string is taken as the language.
    const std::string first = lower(std::string_view(loc).substr(0, cut));
    for (const auto& row : LANG_CC) {
        if (row.lang == first) return std::string(row.cc);
    }
    return {};
}
