#pragma once

#include <optional>
#include <string_view>

// One refusal of the game server: the English text it sends in "error" (the language of its log),
// and the text the game shows the player for it, a key of the translation tables ("%s": the room
// code asked for).
struct ApiError {
    std::string_view sent;
    std::string_view shown;
};

namespace api_errors {

inline constexpr ApiError ROOMS_FULL{"no free room on the server; try again later",
                                     "Serverul nu mai are camere libere. Incearca mai tarziu."};
inline constexpr ApiError ROOM_FAILED{"the room could not start on the server", "Camera nu a putut porni pe server."};
inline constexpr ApiError NO_ROOM{"no such room", "Nu exista camera %s."};
inline constexpr ApiError BAD_CODE{"a room code has four digits", "Codul camerei are patru cifre."};
inline constexpr ApiError TOO_MANY{"too many requests; try again later", "Prea multe cereri. Incearca mai tarziu."};

// The player's text for a text the server sent; none for one the game has no words for.
[[nodiscard]] std::optional<std::string_view> shown_for(std::string_view sent);

}  // namespace api_errors
