#pragma once

#include <array>

#include "engine/files/settings_table.h"
#include "round/profile/name_filter.h"
#include "round/profile/profile.h"
#include "round/show/roster_tables.h"

// The profile file's rows, in the order they are read and written: the experience comes before
// the look, which is held to the level it gives.
inline constexpr auto PROFILE_ROWS = std::to_array<SettingRow<Profile>>({
    text_setting("profil", "nume", &Profile::my_name, "TU", 256, "the player's name, cleaned as every name is",
                 nullptr, NameFilter::clean_name),
    int_setting("profil", "culoare", &Profile::my_color, 0, 0, COLOR_COUNT - 1, OutOfRange::WRAP,
                "the racer's palette colour"),
    bool_setting("profil", "ochi_haiosi", &Profile::googly_eyes, true, "googly eyes on the racer"),
    int_setting("profil", "skin", &Profile::my_skin, 0, 0, SKIN_COUNT - 1, OutOfRange::WRAP, "the hat; 0 is none"),
    int_setting("profil", "echipa", &Profile::my_team, 0, 0, TEAM_PREF_COUNT - 1, OutOfRange::WRAP,
                "team wish: automatic, red or blue"),
    int_setting("profil", "xp", &Profile::my_xp, 0, 0, Profile::XP_MAX, OutOfRange::CLAMP,
                "experience, which gives the level"),
    dict_setting("profil", "look", DictField<Profile>{Profile::read_look, Profile::write_look},
                 "the nine look options; locked ones fall back to their defaults"),
});

// Written whole by the profile alone.
inline constexpr SettingsTable<Profile> PROFILE_SETTINGS{Profile::FILE_NAME, SettingsShare::OWN, "profile",
                                                         PROFILE_ROWS};
