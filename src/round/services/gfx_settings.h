/*
 * Binds the single graphics switch to a row of its own settings file. GraphicsSettings{} by itself
 * holds false; the true in the row reaches the struct only through the settings table.
 */
#pragma once

#include <array>

#include "engine/files/settings_table.h"

// What the graphics service keeps in its own file.
struct GraphicsSettings {
    bool detailed{};
};

inline constexpr auto GRAPHICS_ROWS = std::to_array<SettingRow<GraphicsSettings>>({
    bool_setting("grafica", "detaliata", &GraphicsSettings::detailed, true,
                 "high quality where the platform can draw it; false keeps it low"),
});

inline constexpr SettingsTable<GraphicsSettings> GRAPHICS_SETTINGS{"zibo_grafica.cfg", SettingsShare::OWN, "gfx",
                                                                   GRAPHICS_ROWS};
