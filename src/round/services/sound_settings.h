#pragma once

#include <array>
#include <string_view>

#include "engine/files/settings_table.h"

// The settings file the sound switch shares with the language service.
inline constexpr std::string_view SHARED_SETTINGS_FILE = "zibo_setari.cfg";

// What the sound service keeps in that file.
struct SoundSettings {
    bool music{};
};

inline constexpr auto SOUND_ROWS = std::to_array<SettingRow<SoundSettings>>({
    bool_setting("sunet", "muzica", &SoundSettings::music, true, "the music switch of the menu"),
});

inline constexpr SettingsTable<SoundSettings> SOUND_SETTINGS{SHARED_SETTINGS_FILE, SettingsShare::SHARED, "audio",
                                                             SOUND_ROWS};
