#pragma once

#include <array>

#include "engine/files/settings_table.h"
#include "lang/lang.h"

// What the sound service keeps in the settings file it shares with the language.
struct SoundSettings {
    bool music{};
};

inline constexpr auto SOUND_ROWS = std::to_array<SettingRow<SoundSettings>>({
    bool_setting("sunet", "muzica", &SoundSettings::music, true, "the music switch of the menu"),
});

inline constexpr SettingsTable<SoundSettings> SOUND_SETTINGS{Lang::SETTINGS_FILE, SettingsShare::SHARED, "audio",
                                                             SOUND_ROWS};
