#pragma once

#include <cstdint>
#include <string>

#include "kit/look_dict.h"

class Os;

// The local player's profile and its file "zibo_profil.cfg", section "profil".
class Profile {
public:
    static constexpr const char* FILE_NAME = "zibo_profil.cfg";
    static constexpr int64_t XP_MAX = 1'000'000'000;

    std::string my_name = "TU";
    int my_color = 0;
    int my_skin = 0;
    int my_team = 0;
    bool googly_eyes = true;
    LookDict my_look;
    int64_t my_xp = 0;

    // Reads the file over the current fields; a missing or unreadable file changes nothing.
    [[nodiscard]] bool load(const std::string& path);
    // Writes the whole file anew, keys in their fixed order; the look is first held to the current level.
    [[nodiscard]] bool save(const std::string& path);

    int my_level() const;
    // Adds experience; the new level when it rose, else 0. The caller saves.
    int add_xp(int64_t n);

    // Two-letter country code from the system locale, or "".
    static std::string country(const Os& os);
};
