#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The nine look options, their value tables, labels and the player level that unlocks each value.

enum class LookKey : uint8_t { H, W, EAR, EYE, GL, BODY, LEGS, CC, V };

inline constexpr int LOOK_KEY_COUNT = 9;

// Dictionary keys, in the order of `LookKey`.
inline constexpr std::array<std::string_view, LOOK_KEY_COUNT> LOOK_KEY_NAMES = {
    "h", "w", "ear", "eye", "gl", "body", "legs", "cc", "v"};

inline constexpr std::array<int, LOOK_KEY_COUNT> LOOK_DEFAULT = {2, 2, 1, 0, 0, 0, 0, 0, 1};

struct LookOption {
    LookKey key;
    int value;
    std::string_view label;  // untranslated
    int unlock;              // player level from which the value may be kept
};

inline constexpr std::array<LookOption, 48> LOOK_OPTIONS = {{
    {LookKey::H, 0, "Pitic", 2},
    {LookKey::H, 1, "Scund", 2},
    {LookKey::H, 2, "Normal", 1},
    {LookKey::H, 3, "Inalt", 2},
    {LookKey::H, 4, "Lungan", 2},
    {LookKey::W, 0, "Bat", 2},
    {LookKey::W, 1, "Subtire", 2},
    {LookKey::W, 2, "Normal", 1},
    {LookKey::W, 3, "Plinut", 2},
    {LookKey::W, 4, "Rotofei", 2},
    {LookKey::EAR, 0, "Mici", 2},
    {LookKey::EAR, 1, "Normale", 1},
    {LookKey::EAR, 2, "Mari", 2},
    {LookKey::EAR, 3, "De iepure", 3},
    {LookKey::EAR, 4, "Fara urechi", 3},
    {LookKey::EYE, 0, "Normali", 1},
    {LookKey::EYE, 1, "Mari", 3},
    {LookKey::EYE, 2, "Mici", 3},
    {LookKey::EYE, 3, "Somnorosi", 3},
    {LookKey::EYE, 4, "Ciclop", 9},
    {LookKey::GL, 0, "Fara", 1},
    {LookKey::GL, 1, "De soare", 5},
    {LookKey::GL, 2, "Rotunzi", 5},
    {LookKey::GL, 3, "Inimioare", 8},
    {LookKey::GL, 4, "Masca de erou", 10},
    {LookKey::BODY, 0, "Pielea goala", 1},
    {LookKey::BODY, 1, "Tricou", 4},
    {LookKey::BODY, 2, "Marinar", 4},
    {LookKey::BODY, 3, "Vesta de salvare", 6},
    {LookKey::BODY, 4, "Frac", 8},
    {LookKey::BODY, 5, "Pelerina", 9},
    {LookKey::LEGS, 0, "Nimic", 1},
    {LookKey::LEGS, 1, "Pantaloni scurti", 4},
    {LookKey::LEGS, 2, "Salopeta", 6},
    {LookKey::LEGS, 3, "Fustita", 7},
    {LookKey::CC, 0, "Rosu", 4},
    {LookKey::CC, 1, "Albastru", 4},
    {LookKey::CC, 2, "Galben", 4},
    {LookKey::CC, 3, "Verde", 4},
    {LookKey::CC, 4, "Mov", 4},
    {LookKey::CC, 5, "Alb", 4},
    {LookKey::CC, 6, "Negru", 4},
    {LookKey::CC, 7, "Portocaliu", 4},
    {LookKey::V, 0, "Fara cuvinte", 1},
    {LookKey::V, 1, "Lavri", 1},
    {LookKey::V, 2, "Chitaila", 1},
    {LookKey::V, 3, "Ursulet", 1},
    {LookKey::V, 4, "Robotel", 1},
}};

// Body scale factors of the height and width options.
inline constexpr std::array<float, 5> HEIGHT_FACTORS = {0.82f, 0.91f, 1.0f, 1.1f, 1.2f};
inline constexpr std::array<float, 5> WIDTH_FACTORS = {0.8f, 0.9f, 1.0f, 1.12f, 1.25f};

// RGB of the cloth colours, by `cc` value.
inline constexpr std::array<std::array<float, 3>, 8> CLOTH_COLORS = {{
    {0.9f, 0.2f, 0.25f},
    {0.22f, 0.45f, 0.95f},
    {1.0f, 0.82f, 0.2f},
    {0.25f, 0.75f, 0.35f},
    {0.6f, 0.35f, 0.9f},
    {0.97f, 0.97f, 0.97f},
    {0.16f, 0.16f, 0.2f},
    {1.0f, 0.55f, 0.15f},
}};

// Level i + 1 begins at LEVEL_XP[i] experience points.
inline constexpr std::array<int64_t, 10> LEVEL_XP = {0, 50, 130, 240, 380, 560, 780, 1040, 1340, 1700};

// Values per key, counted from the option rows.
constexpr std::array<int, LOOK_KEY_COUNT> look_sizes() {
    std::array<int, LOOK_KEY_COUNT> out{};
    for (const auto& row : LOOK_OPTIONS) ++out[static_cast<size_t>(row.key)];
    return out;
}

inline constexpr std::array<int, LOOK_KEY_COUNT> LOOK_SIZES = look_sizes();
