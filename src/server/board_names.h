#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The leaderboards the server keeps: one per obstacle course (and per world for the courses with
// ten worlds, "bear_3"), where the fastest time leads, and the bubble boards "bubble" and
// "bubble_d" with a UTC date (YYYYMMDD), where the most points lead.
class BoardNames {
public:
    enum class Kind { RACE, BUBBLE };
    struct Course {
        std::string_view id;
        bool worlds;
    };
    // The first pool of the show in its order (the game's level table holds the same).
    static constexpr std::array<Course, 23> COURSES = {{
        {"race", false},     {"logs", false},    {"maze", false},    {"canyon", false},  {"ice", false},
        {"space", false},    {"clock", false},   {"desert", false},  {"toys", false},    {"neon", false},
        {"steam", false},    {"crystal", false}, {"islands", false}, {"library", false}, {"cloth", false},
        {"xmas", false},     {"halloween", false}, {"candy", false}, {"bear", true},     {"team", true},
        {"shiftmaze", true}, {"escape", true},   {"curte", true},
    }};
    static constexpr int WORLDS = 10;
    // Daily boards taken for posts: from this many days before today to one day after (clocks
    // and time zones of players differ).
    static constexpr int DAILY_DAYS_BEFORE = 2;

    // The kind of a known board, or nothing. `now` (Unix seconds) bounds the daily boards a
    // post may go to; a read may name any real date.
    [[nodiscard]] static std::optional<Kind> kind(std::string_view board);
    [[nodiscard]] static std::optional<Kind> kind_for_post(std::string_view board, int64_t now);
    [[nodiscard]] static size_t race_board_count();
};
