#pragma once

#include <array>
#include <string_view>

// The seat tables: palette, hats, team preferences and the bot names.

inline constexpr int SEATS = 8;

struct PaletteColor {
    float r, g, b;
    std::string_view name;  // untranslated
};

inline constexpr std::array<PaletteColor, 12> COLORS = {{
    {1.0f, 0.55f, 0.15f, "Portocaliu"},
    {0.3f, 0.75f, 1.0f, "Albastru"},
    {0.55f, 0.9f, 0.35f, "Verde"},
    {0.95f, 0.4f, 0.75f, "Roz"},
    {0.65f, 0.5f, 1.0f, "Mov"},
    {1.0f, 0.85f, 0.3f, "Galben"},
    {0.3f, 0.9f, 0.8f, "Turcoaz"},
    {0.95f, 0.35f, 0.35f, "Rosu"},
    {0.98f, 0.98f, 1.0f, "Alb"},
    {0.35f, 0.38f, 0.5f, "Gri inchis"},
    {0.6f, 0.4f, 0.25f, "Maro"},
    {0.75f, 1.0f, 0.45f, "Lime"},
}};

inline constexpr int COLOR_COUNT = static_cast<int>(COLORS.size());

// Hat names by index; 0 is no hat.
inline constexpr std::array<std::string_view, 12> SKINS = {
    "Fara",      "Coroana", "Ochelari de soare", "Coif de viking", "Palarie de pirat", "Corn de unicorn",
    "Panda",     "Tigru",   "Fundita",           "Caciula de Mos Craciun", "Palarie de vrajitoare", "Antene",
};

inline constexpr int SKIN_COUNT = static_cast<int>(SKINS.size());

// 0 automatic, 1 red, 2 blue.
inline constexpr std::array<std::string_view, 3> TEAM_PREF = {"Automat", "Rosii", "Albastrii"};

inline constexpr int TEAM_PREF_COUNT = static_cast<int>(TEAM_PREF.size());

// Shown as written, never upper-cased.
inline constexpr std::array<std::string_view, 10> BOT_NAMES = {
    "Gigel", "Lili", "Costel", "Ana", "Vasi", "Mimi", "Bebe", "Tache", "Ilinca", "Fane",
};

// Non-negative remainder, so stored or sent negatives land inside the table too.
constexpr int wrap_index(long long v, int n) {
    const long long r = v % n;
    return static_cast<int>(r < 0 ? r + n : r);
}
