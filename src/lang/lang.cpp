#include "lang/lang.h"

#include "engine/core/log.h"
#include "engine/files/data_dir.h"
#include "engine/files/ini_file.h"

namespace {

constexpr const char* SETTINGS_FILE = "zibo_setari.cfg";
constexpr const char* SECTION = "joc";
constexpr const char* KEY = "limba";
// A language code is short and plain; anything else in the file is ignored.
constexpr size_t CODE_MAX = 16;

bool plain_code(std::string_view code) {
    if (code.empty() || code.size() > CODE_MAX) return false;
    for (char c : code) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::string Lang::t(std::string_view text) const { return std::string(text); }

std::string Lang::saved_language() const {
    const std::string path = _data.path(SETTINGS_FILE);
    IniFile ini;
    if (path.empty() || ini.load(path) != IniFile::LoadResult::OK) return {};
    const std::string code = ini.get_text(SECTION, KEY, "");
    return plain_code(code) ? code : std::string();
}

bool Lang::save_language(std::string_view code) const {
    if (!plain_code(code)) {
        zlog::warn("lang", "refused a language code that is not plain letters");
        return false;
    }
    const std::string path = _data.path(SETTINGS_FILE);
    if (path.empty()) return false;
    IniFile ini;
    // Loaded first so the sound service's keys survive.
    if (ini.load(path) == IniFile::LoadResult::UNREADABLE) {
        zlog::warn("lang", "settings file unreadable; not overwriting it");
        return false;
    }
    ini.set_text(SECTION, KEY, std::string(code));
    if (!ini.save(path)) {
        zlog::warn("lang", "could not save the settings file");
        return false;
    }
    return true;
}
