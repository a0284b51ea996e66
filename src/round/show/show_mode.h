#pragma once

#include <array>
#include <optional>
#include <string_view>

// What the show plays: a knockout show, a tournament (a party when `party` is set) or one level.
enum class ShowMode { SHOW, CUP, SINGLE };

// The mode names as the round data carries them.
struct ShowModeName {
    ShowMode mode;
    std::string_view name;
};

inline constexpr std::array<ShowModeName, 3> SHOW_MODE_NAMES = {{
    {ShowMode::SHOW, "show"},
    {ShowMode::CUP, "cup"},
    {ShowMode::SINGLE, "single"},
}};

[[nodiscard]] constexpr std::string_view show_mode_name(ShowMode mode) {
    for (const ShowModeName& row : SHOW_MODE_NAMES) {
        if (row.mode == mode) return row.name;
    }
    return "show";
}

[[nodiscard]] constexpr std::optional<ShowMode> show_mode_from(std::string_view name) {
    for (const ShowModeName& row : SHOW_MODE_NAMES) {
        if (row.name == name) return row.mode;
    }
    return std::nullopt;
}
