#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/files/ini_file.h"

// Who else writes a settings file. A SHARED file keeps the keys of its other writers; an OWN
// file holds one writer's keys alone and is written anew.
enum class SettingsShare { OWN, SHARED };

// One settings file as its writers see it, with the rule they all keep: a file that exists but
// cannot be read (not a regular file, no permission, binary or UTF-16 text) is never written
// over, since the next save would put defaults in place of what it holds.
class SettingsFile {
public:
    enum class State { OK, MISSING, UNREADABLE };

    // With a `log_tag`, an unreadable file is logged under it with the reason.
    [[nodiscard]] State load(const std::string& path, std::string_view log_tag = {});
    State state() const { return _state; }
    // Why the file could not be read; "" when it could.
    std::string_view why() const { return _why; }
    const IniFile& ini() const { return _ini; }

    // Every writer's way to the disk: loads `path`, refuses when the file is there but cannot be
    // read, forgets what it held when `share` is OWN, lets `fill` set the writer's keys on the
    // IniFile and saves. A refusal or a failed write is logged under `log_tag`.
    template <class Fill>
    [[nodiscard]] static bool write(const std::string& path, SettingsShare share, std::string_view log_tag, Fill&& fill) {
        SettingsFile f;
        if (!f._open_for_writing(path, share, log_tag)) return false;
        std::forward<Fill>(fill)(f._ini);
        return f._save(log_tag);
    }

private:
    bool _open_for_writing(const std::string& path, SettingsShare share, std::string_view log_tag);
    bool _save(std::string_view log_tag) const;
    std::string _name() const;

    std::string _path;
    State _state = State::MISSING;
    std::string_view _why;
    IniFile _ini;
};
