#include "round/profile/profile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/files/ini_file.h"
#include "kit/look.h"
#include "round/profile/name_filter.h"
#include "round/show/roster_tables.h"

namespace {

constexpr const char* SECTION = "profil";

struct LangCountry {
    std::string_view lang;
    std::string_view cc;
};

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

bool Profile::load(const std::string& path) {
    IniFile ini;
    if (path.empty() || ini.load(path) != IniFile::LoadResult::OK) return false;
    my_name = NameFilter::clean_name(ini.get_text(SECTION, "nume", my_name));
    my_color = wrap_index(ini.get_int(SECTION, "culoare", 0), COLOR_COUNT);
    googly_eyes = ini.get_bool(SECTION, "ochi_haiosi", true);
    my_skin = wrap_index(ini.get_int(SECTION, "skin", 0), SKIN_COUNT);
    my_team = wrap_index(ini.get_int(SECTION, "echipa", 0), TEAM_PREF_COUNT);
    my_xp = std::clamp<int64_t>(ini.get_int(SECTION, "xp", 0), 0, XP_MAX);
    my_look = Look::allowed(Look::clean(ini.get_dict(SECTION, "look")), my_level());
    return true;
}

bool Profile::save(const std::string& path) {
    if (path.empty()) return false;
    my_look = Look::allowed(my_look, my_level());
    // The profile has one writer, so the file is written whole: nothing of an older one survives.
    IniFile ini;
    ini.set_text(SECTION, "nume", my_name);
    ini.set_int(SECTION, "culoare", my_color);
    ini.set_bool(SECTION, "ochi_haiosi", googly_eyes);
    ini.set_int(SECTION, "skin", my_skin);
    ini.set_int(SECTION, "echipa", my_team);
    ini.set_int(SECTION, "xp", my_xp);
    ini.set_dict(SECTION, "look", my_look.to_int_dict());
    if (!ini.save(path)) {
        zlog::warn("profile", "could not write the profile file");
        return false;
    }
    return true;
}

int Profile::my_level() const { return Look::level_of(my_xp); }

int Profile::add_xp(int64_t n) {
    const int before = my_level();
    my_xp = std::clamp<int64_t>(my_xp + std::clamp<int64_t>(n, -XP_MAX, XP_MAX), 0, XP_MAX);
    const int after = my_level();
    return after > before ? after : 0;
}

std::string Profile::country(const Os& os) {
    const std::string loc = os.locale();
    const size_t cut = loc.find('_');
    if (cut != std::string::npos) {
        const std::string_view second = std::string_view(loc).substr(cut + 1);
        if (second.size() == 2 && is_letter(second[0]) && is_letter(second[1])) {
            std::string cc(second);
            for (char& c : cc) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            return cc;
        }
    }
    const std::string first = lower(std::string_view(loc).substr(0, cut));
    for (const auto& row : LANG_CC) {
        if (row.lang == first) return std::string(row.cc);
    }
    return {};
}
