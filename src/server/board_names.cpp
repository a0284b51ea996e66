/*
 * Decides from a board's name alone whether it exists and how it is ranked, with a narrower date
 * window for posts than for reads.
 */
#include "server/board_names.h"

#include "server/utc_periods.h"

namespace {

constexpr std::string_view DAILY = "bubble_d";
constexpr int64_t DAY = 86400;

// Days since the epoch for a daily board name: "bubble_d20240229" is split into 2024, 2 and 29.
// Anything but exactly eight digits gives nothing.
std::optional<int64_t> daily_days(std::string_view board) {
    if (!board.starts_with(DAILY) || board.size() != DAILY.size() + 8) return std::nullopt;
    int v[8];
    for (size_t i = 0; i < 8; ++i) {
        const char c = board[DAILY.size() + i];
        if (c < '0' || c > '9') return std::nullopt;
        v[i] = c - '0';
    }
    const int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    return UtcPeriods::days_of(year, v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

bool race_board(std::string_view board) {
    for (const LevelRow* c : BoardNames::courses()) {
        // A prefix that does not fit is no final answer, since another course's id may begin the
        // same way.
        if (!board.starts_with(c->id)) continue;
        const std::string_view rest = board.substr(c->id.size());
        if (rest.empty() && !c->variant) return true;
        // One digit gives the worlds 0 to 9, matching WORLDS; the bare id of such a course is not
        // a board.
        if (c->variant && rest.size() == 2 && rest[0] == '_' && rest[1] >= '0' && rest[1] <= '9') return true;
    }
    return false;
}

}  // namespace

std::optional<BoardNames::Kind> BoardNames::kind(std::string_view board) {
    if (race_board(board)) return Kind::RACE;
    if (board == "bubble" || daily_days(board)) return Kind::BUBBLE;
    return std::nullopt;
}

std::optional<BoardNames::Kind> BoardNames::kind_for_post(std::string_view board, int64_t now) {
    if (const auto days = daily_days(board)) {
        // Rounds down before 1970 as well: -1 gives day -1, where plain division would give 0.
        const int64_t today = now >= 0 ? now / DAY : (now - DAY + 1) / DAY;
        if (*days < today - DAILY_DAYS_BEFORE || *days > today + 1) return std::nullopt;
        return Kind::BUBBLE;
    }
    return kind(board);
}

size_t BoardNames::race_board_count() {
    size_t n = 0;
    for (const LevelRow* c : courses()) n += c->variant ? WORLDS : 1;
    return n;
}

std::span<const LevelRow* const> BoardNames::courses() { return board_levels(); }
