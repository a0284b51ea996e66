#pragma once

#include <cstdint>
#include <string>

#include "engine/files/ini_file.h"
#include "kit/look_dict.h"

class Os;

// The local player's profile and its file "zibo_profil.cfg", section "profil". The fields'
// defaults and limits are the rows of profile_settings.h.
class Profile {
public:
    static constexpr const char* FILE_NAME = "zibo_profil.cfg";
    static constexpr int64_t XP_MAX = 1'000'000'000;

    Profile();

    std::string my_name;
    int my_color{};
    int my_skin{};
    int my_team{};
    bool googly_eyes{};
    LookDict my_look;
    int64_t my_xp{};

    // Reads the file over the fields; false when there is none or it cannot be read. A file that
    // cannot be read is logged, left as it is and never saved over by this profile: the player
    // plays on the defaults and keeps what the file holds.
    [[nodiscard]] bool load(const std::string& path);
    // Writes the whole file anew, keys in their fixed order; the look is first held to the current level.
    [[nodiscard]] bool save(const std::string& path);
    // True after a load found the file there but unreadable.
    bool is_file_kept() const { return _file_kept; }

    int my_level() const;
    // Adds experience; the new level when it rose, else 0. The caller saves.
    int add_xp(int64_t n);

    // Two-letter country code from the system locale, or "".
    static std::string country(const Os& os);

    // The look row's conversions.
    static void read_look(Profile& p, const IniFile::IntDict& d);
    static IniFile::IntDict write_look(const Profile& p);

private:
    bool _file_kept = false;
};
