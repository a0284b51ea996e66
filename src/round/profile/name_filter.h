#pragma once

#include <span>
#include <string>
#include <string_view>

// Player names: upper case, letters, digits and spaces, at most 8 characters, nothing offensive.
class NameFilter {
public:
    static constexpr int NAME_CHARS = 8;               // characters, not bytes
    static constexpr std::string_view EMPTY_NAME = "TU";
    static constexpr std::string_view BLOCKED_NAME = "JELEU";

    // Any UTF-8 input (invalid bytes are dropped) to a name safe to show and store.
    static std::string clean_name(std::string_view n);
    // True when an already upper-cased name hides an offensive stem (digits for letters, spaces).
    static bool is_offensive(std::string_view upper);
    // The stems looked for; the game server keeps the same list.
    static std::span<const std::string_view> stems();
};
