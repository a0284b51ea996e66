#pragma once

#include <array>
#include <span>
#include <string_view>

#include "level_rows/level_row.h"

// The 42 levels, one row each (level_rows.cpp), and the lists the game and the game server read
// from them. Ids only: the round maps an id to its level through the registry.

inline constexpr size_t LEVEL_COUNT = 42;
inline constexpr std::string_view FINAL_LEVEL = "final";
inline constexpr int CATEGORY_COUNT = 12;
inline constexpr int VARIANTS = 10;  // worlds 0 to 9

extern const std::array<LevelRow, LEVEL_COUNT> LEVEL_TABLE;

// The row of an id, or null for an id outside the table.
const LevelRow* find_level(std::string_view id);
// Difficulty, 2 for "final" and for unknown ids.
int level_diff(std::string_view id);
bool is_variant_level(std::string_view id);
// The world levels in table order.
std::span<const std::string_view> variant_levels();
// Ids of a pool in table order.
std::span<const std::string_view> pool_ids(LevelPool pool);
// Untranslated title and ids of a category (table order, the final last); empty for an index
// outside 0 to 11.
std::string_view category_title(int cat);
std::span<const std::string_view> category_ids(int cat);
// The levels with race leaderboards, in table order.
std::span<const LevelRow* const> board_levels();
