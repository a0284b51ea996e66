/*
 * Holds the constant names and colours of the ten worlds, built at compile time. NAMES and T are
 * parallel arrays: one index below WORLDS selects both a title and its colours, so a world that
 * moves must move in both. The rows of T are filled by position, in the order in which ThemeColors
 * declares its fields. Swapping two fields of the same type would still compile and silently
 * exchange their colours in each row.
 */
#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

// The colour set of one theme: twelve colours under eleven keys.
struct ThemeColors {
    // Themes::apply_env hands over index 0 as the top and index 1 as the horizon, and drops the
    // alpha of both.
    std::array<glm::vec4, 2> sky;  // top, horizon (also the background and fog colour)
    glm::vec4 sun;
    glm::vec4 amb;
    // Themes::ground takes this as the light tile and darkens it for the other one, so only one
    // shade is stored.
    glm::vec4 ground;  // the tiles round an arena
    glm::vec4 floor;
    glm::vec4 floor2;
    glm::vec4 wall;
    glm::vec4 wood;
    glm::vec4 accent;
    glm::vec4 water;
    // The rows give this one an alpha of 0.8 or 0.9 while the other colours keep 1, and apply_env
    // passes on all four components.
    glm::vec4 dust;  // with alpha
};

namespace theme_table {

// Being constexpr, it can be used inside the constant table. A left-out alpha means opaque.
constexpr glm::vec4 c(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

// Also the modulus in Themes::world. Raising it without adding rows still compiles and leaves an
// empty title and zeroed colours; the switches over world numbers need a case as well.
inline constexpr int WORLDS = 10;

// Source texts, translated when shown.
inline constexpr std::array<std::string_view, WORLDS> NAMES = {
    "Poiana",    "Desertul",          "Ghetarul",          "Tara dulciurilor", "Spatiul",
    "Halloween", "Craciunul",         "Insula piratilor",  "Camera cu jucarii", "Orasul neon",
};

// The doubled braces are the array object and the plain array inside it, as they are again for sky
// in each row. Sky takes the first two c() calls of a row, so the tenth one is the accent: (0.3,
// 1.0, 0.85) in row 4.
inline constexpr std::array<ThemeColors, WORLDS> T = {{
    // 0 green meadow by day
    {{c(0.35f, 0.6f, 0.95f), c(0.85f, 0.93f, 1.0f)}, c(1.0f, 0.95f, 0.82f), c(0.72f, 0.78f, 0.88f),
     c(0.42f, 0.66f, 0.3f), c(0.5f, 0.74f, 0.34f), c(0.44f, 0.66f, 0.29f), c(0.55f, 0.36f, 0.22f),
     c(0.55f, 0.36f, 0.22f), c(1.0f, 0.85f, 0.25f), c(0.3f, 0.62f, 0.9f), c(0.85f, 0.78f, 0.6f, 0.9f)},
    // 1 sand desert
    {{c(0.4f, 0.62f, 0.95f), c(1.0f, 0.85f, 0.62f)}, c(1.0f, 0.9f, 0.72f), c(0.85f, 0.72f, 0.6f),
     c(0.92f, 0.76f, 0.5f), c(0.95f, 0.8f, 0.55f), c(0.9f, 0.74f, 0.5f), c(0.85f, 0.62f, 0.4f),
     c(0.6f, 0.4f, 0.24f), c(0.25f, 0.65f, 0.85f), c(0.2f, 0.7f, 0.8f), c(0.95f, 0.85f, 0.65f, 0.9f)},
    // 2 ice and snow
    {{c(0.3f, 0.45f, 0.8f), c(0.8f, 0.9f, 1.0f)}, c(0.9f, 0.95f, 1.0f), c(0.7f, 0.78f, 0.92f),
     c(0.9f, 0.94f, 1.0f), c(0.78f, 0.9f, 1.0f), c(0.7f, 0.84f, 0.98f), c(0.55f, 0.65f, 0.82f),
     c(0.45f, 0.35f, 0.3f), c(0.3f, 0.75f, 1.0f), c(0.45f, 0.75f, 0.95f), c(0.95f, 0.98f, 1.0f, 0.9f)},
    // 3 candy land in pastel pink
    {{c(0.55f, 0.65f, 1.0f), c(1.0f, 0.85f, 0.92f)}, c(1.0f, 0.92f, 0.95f), c(0.88f, 0.78f, 0.88f),
     c(0.98f, 0.78f, 0.86f), c(1.0f, 0.86f, 0.6f), c(0.98f, 0.78f, 0.85f), c(0.55f, 0.32f, 0.22f),
     c(0.55f, 0.32f, 0.22f), c(0.95f, 0.3f, 0.5f), c(0.95f, 0.55f, 0.75f), c(1.0f, 0.9f, 0.95f, 0.9f)},
    // 4 outer space at night
    {{c(0.04f, 0.03f, 0.15f), c(0.3f, 0.2f, 0.5f)}, c(0.85f, 0.85f, 1.0f), c(0.6f, 0.6f, 0.8f),
     c(0.4f, 0.38f, 0.5f), c(0.6f, 0.62f, 0.72f), c(0.52f, 0.54f, 0.66f), c(0.38f, 0.4f, 0.55f),
     c(0.5f, 0.52f, 0.6f), c(0.3f, 1.0f, 0.85f), c(0.5f, 0.3f, 0.9f), c(0.8f, 0.85f, 1.0f, 0.8f)},
    // 5 dusk, graveyard
    {{c(0.12f, 0.06f, 0.25f), c(0.95f, 0.5f, 0.3f)}, c(1.0f, 0.7f, 0.5f), c(0.6f, 0.5f, 0.7f),
     c(0.3f, 0.32f, 0.25f), c(0.45f, 0.42f, 0.4f), c(0.38f, 0.36f, 0.34f), c(0.3f, 0.22f, 0.28f),
     c(0.35f, 0.25f, 0.2f), c(1.0f, 0.55f, 0.1f), c(0.45f, 0.85f, 0.3f), c(0.6f, 0.6f, 0.55f, 0.8f)},
    // 6 snowy winter holiday
    {{c(0.25f, 0.35f, 0.7f), c(0.9f, 0.9f, 1.0f)}, c(1.0f, 0.95f, 0.9f), c(0.78f, 0.8f, 0.92f),
     c(0.95f, 0.96f, 1.0f), c(0.92f, 0.94f, 1.0f), c(0.85f, 0.88f, 0.96f), c(0.8f, 0.15f, 0.2f),
     c(0.55f, 0.32f, 0.18f), c(0.2f, 0.6f, 0.3f), c(0.6f, 0.85f, 1.0f), c(1.0f, 1.0f, 1.0f, 0.9f)},
    // 7 tropical sand island
    {{c(0.25f, 0.55f, 0.95f), c(0.82f, 0.92f, 1.0f)}, c(1.0f, 0.95f, 0.8f), c(0.78f, 0.8f, 0.86f),
     c(0.96f, 0.84f, 0.58f), c(0.96f, 0.84f, 0.58f), c(0.9f, 0.78f, 0.52f), c(0.55f, 0.36f, 0.22f),
     c(0.55f, 0.36f, 0.22f), c(0.9f, 0.2f, 0.2f), c(0.15f, 0.62f, 0.85f), c(0.98f, 0.9f, 0.7f, 0.9f)},
    // 8 toy room
    {{c(0.5f, 0.7f, 1.0f), c(1.0f, 0.95f, 0.85f)}, c(1.0f, 0.97f, 0.9f), c(0.85f, 0.85f, 0.9f),
     c(0.6f, 0.78f, 0.95f), c(0.55f, 0.78f, 1.0f), c(1.0f, 0.8f, 0.45f), c(0.3f, 0.55f, 0.95f),
     c(0.8f, 0.6f, 0.38f), c(0.95f, 0.3f, 0.3f), c(0.35f, 0.7f, 1.0f), c(0.95f, 0.95f, 1.0f, 0.9f)},
    // 9 night city with neon lights
    {{c(0.05f, 0.03f, 0.18f), c(0.55f, 0.2f, 0.6f)}, c(0.9f, 0.8f, 1.0f), c(0.6f, 0.55f, 0.8f),
     c(0.18f, 0.16f, 0.28f), c(0.3f, 0.28f, 0.45f), c(0.24f, 0.22f, 0.38f), c(0.2f, 0.9f, 1.0f),
     c(0.35f, 0.3f, 0.45f), c(1.0f, 0.25f, 0.75f), c(0.2f, 0.9f, 1.0f), c(0.7f, 0.8f, 1.0f, 0.8f)},
}};

}  // namespace theme_table
