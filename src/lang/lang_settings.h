#pragma once

#include <array>
#include <string>

#include "engine/files/settings_table.h"
#include "lang/lang.h"

// What the language service keeps in the shared settings file.
struct LanguageSettings {
    std::string code;  // "" when none was chosen
};

inline constexpr auto LANGUAGE_ROWS = std::to_array<SettingRow<LanguageSettings>>({
    text_setting("joc", "limba", &LanguageSettings::code, "", Lang::CODE_MAX,
                 "the interface language code; empty until one is chosen", Lang::is_code_or_none),
});

inline constexpr SettingsTable<LanguageSettings> LANGUAGE_SETTINGS{Lang::SETTINGS_FILE, SettingsShare::SHARED, "lang",
                                                                   LANGUAGE_ROWS};
