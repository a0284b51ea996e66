#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "level_rows/level_rows.h"

// The leaderboards the server keeps: one per obstacle course (and per world for the courses with
// ten worlds, "bear_3"), where the fastest time leads, and the bubble boards "bubble" and
// "bubble_d" with a UTC date (YYYYMMDD), where the most points lead.
class BoardNames {
public:
    enum class Kind { RACE, BUBBLE };
    static constexpr int WORLDS = 10;
    // Daily boards taken for posts: from this many days before today to one day after (clocks
    // and time zones of players differ).
    static constexpr int DAILY_DAYS_BEFORE = 2;

    // The kind of a known board, or nothing. `now` (Unix seconds) bounds the daily boards a
    // post may go to; a read may name any real date.
    [[nodiscard]] static std::optional<Kind> kind(std::string_view board);
    [[nodiscard]] static std::optional<Kind> kind_for_post(std::string_view board, int64_t now);
    [[nodiscard]] static size_t race_board_count();
    // The levels with race boards, read from the level rows.
    [[nodiscard]] static std::span<const LevelRow* const> courses();
};
