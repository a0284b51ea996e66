#pragma once

#include <array>
#include <optional>
#include <string_view>

// How a level is played: the round's end rule, ranking, falls and results switch on it.
enum class LevelMode { RACE, SURVIVAL, FINAL };

// The mode names as console lines and file names write them.
struct LevelModeName {
    LevelMode mode;
    std::string_view name;
};

inline constexpr std::array<LevelModeName, 3> LEVEL_MODE_NAMES = {{
    {LevelMode::RACE, "race"},
    {LevelMode::SURVIVAL, "survival"},
    {LevelMode::FINAL, "final"},
}};

[[nodiscard]] constexpr std::string_view level_mode_name(LevelMode mode) {
    for (const LevelModeName& row : LEVEL_MODE_NAMES) {
        if (row.mode == mode) return row.name;
    }
    return "race";
}

[[nodiscard]] constexpr std::optional<LevelMode> level_mode_from(std::string_view name) {
    for (const LevelModeName& row : LEVEL_MODE_NAMES) {
        if (row.name == name) return row.mode;
    }
    return std::nullopt;
}
