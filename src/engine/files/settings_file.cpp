/*
 * Loads a settings file, telling a missing one from one that must not be replaced, and writes it
 * back. load sets the path, contents, reason and state that the other methods rely on.
 * _open_for_writing runs it first and refuses an unreadable file; _save writes the contents to the
 * path load kept.
 */
#include "engine/files/settings_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace {

// What keeps a settings file's bytes from being text we wrote, or "" when nothing does. Our
// files are UTF-8: a UTF-16 or UTF-32 one (an editor's "Unicode") or anything with a NUL byte
// would parse as a file without keys.
std::string_view text_trouble(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return "it could not be opened";
    char chunk[4096];
    size_t got = 0;
    bool first = true;
    std::string_view trouble;
    while (trouble.empty() && (got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        const std::string_view bytes(chunk, got);
        // A byte order mark stands only at the start, so later chunks skip this test.
        // Little-endian UTF-32 also begins with FF FE; big-endian begins with NUL bytes, which the
        // next test catches.
        if (first && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) trouble = "it is UTF-16 or UTF-32 text";
        if (trouble.empty() && bytes.find('\0') != std::string_view::npos) trouble = "it holds binary data";
        first = false;
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    if (trouble.empty() && std::ferror(in)) trouble = "it could not be read";
    std::fclose(in);
    return trouble;
}

}  // namespace

SettingsFile::State SettingsFile::load(const std::string& path, std::string_view log_tag) {
    _path = path;
    _ini = IniFile();
    _why = {};
    _state = State::MISSING;
    if (path.empty()) return _state;
    switch (_ini.load(path)) {
        case IniFile::LoadResult::MISSING: return _state;
        case IniFile::LoadResult::UNREADABLE: {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) {
                _why = "it is not a regular file";
            } else if (std::filesystem::file_size(path, ec) > IniFile::MAX_BYTES) {
                _why = "it is too big";
            } else {
                _why = text_trouble(path);
                if (_why.empty()) _why = "it could not be read";
            }
            break;
        }
        // A load that succeeds can still have parsed bytes that are not our text, so they are
        // checked as well.
        case IniFile::LoadResult::OK: _why = text_trouble(path); break;
    }
    if (_why.empty()) return _state = State::OK;
    // Drops any keys parsed before the trouble was found, so reads give the defaults.
    _ini = IniFile();
    _state = State::UNREADABLE;
    if (!log_tag.empty()) {
        zlog::warn(log_tag, strf("%s cannot be read (%.*s); it is left as it is and the defaults are used",
                                 _name().c_str(), static_cast<int>(_why.size()), _why.data()));
    }
    return _state;
}

bool SettingsFile::_open_for_writing(const std::string& path, SettingsShare share, std::string_view log_tag) {
    if (load(path) == State::UNREADABLE) {
        zlog::warn(log_tag, strf("%s cannot be read (%.*s); not writing over it", _name().c_str(),
                                 static_cast<int>(_why.size()), _why.data()));
        return false;
    }
    // The load above runs even for OWN, so an unreadable file is refused there too. OWN then
    // starts empty; otherwise the loaded keys stay and are saved back.
    if (share == SettingsShare::OWN) _ini = IniFile();
    return true;
}

bool SettingsFile::_save(std::string_view log_tag) const {
    if (!_path.empty() && _ini.save(_path)) return true;
    zlog::warn(log_tag, strf("could not write %s", _name().c_str()));
    return false;
}

std::string SettingsFile::_name() const {
    // The filename is empty for an empty path or one ending in a slash, such as "conf/".
    const std::string name = std::filesystem::path(_path).filename().string();
    return name.empty() ? "the settings file" : name;
}
