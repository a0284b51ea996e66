// The rules of the bubble game between shots and at the end of a level.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "bubble/bubble_game.h"
#include "bubble/bubble_looks.h"
#include "engine/core/log.h"

namespace {

constexpr int POINTS_POP = 10;
constexpr int POINTS_DROP = 25;
constexpr int POINTS_BOMB = 15;
constexpr float COMBO_WINDOW = 7.0f;
constexpr int AWARD_EVERY = 3;
constexpr int BIG_HIT_STREAK = 3;
constexpr int BIG_HIT_BALLS = 8;
constexpr int BONUS_PER_SHOT = 30;
constexpr int BONUS_PER_SECOND = 4;
constexpr float BONUS_SECONDS = 150.0f;
constexpr int XP_BASE = 8;
constexpr int XP_PER_LEVEL = 2;

// The cast matters: std::tolower is undefined for a negative char, which a byte outside ASCII can
// be.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

bool holds(const std::vector<int>& cols, int col) { return std::find(cols.begin(), cols.end(), col) != cols.end(); }

}  // namespace

// Runs once the landed shot has been cleared away. The order counts: the streak rises before it
// multiplies the points, a new row comes before the loaded balls are checked against the colours
// left, and _check_end follows both, so a row that pushes the board too low loses at once.
void BubbleGame::_after_shot(const ShotTally& tally, glm::vec3 at) {
    const bool hit = tally.pop + tally.drop > 0;
    if (hit) {
        ++streak;
        combo_t = COMBO_WINDOW;
        misses = 0;
    } else {
        streak = 0;
        combo_t = 0.0f;
        ++misses;
    }
    // The streak already includes this shot. At streak 2, five popped and two dropped give (50 +
    // 50) * 2 = 200. _remove_cells counts a bomb in pop too, so it brings 10 + 15 before the
    // streak.
    const int64_t points =
        static_cast<int64_t>(POINTS_POP * tally.pop + POINTS_DROP * tally.drop + POINTS_BOMB * tally.bomb) * std::max(1, streak);
    score += points;
    if (points > 0) {
        _fx->popup(strf("+%lld", static_cast<long long>(points)), at + glm::vec3(0.0f, 0.4f, 1.0f), bubble_looks::PALE_YELLOW, 44);
    }
    if (streak >= 2) _fx->popup(strf("Combo x%d!", streak), {0.0f, 6.5f, 1.5f}, bubble_looks::ORANGE, 64);
    if (hit) _fx->cheer(streak >= BIG_HIT_STREAK || tally.pop + tally.drop >= BIG_HIT_BALLS);
    // Hits 3, 6, 9 and so on of a streak bring a power. The hit test is needed because a miss sets
    // the streak to 0, and 0 % 3 is 0.
    if (hit && streak % AWARD_EVERY == 0) _award_power();
    if (!hit && misses >= descend_every) {
        misses = 0;
        _descend();
    }
    _keep_loaded_in_play();
    if (state == BubbleState::PLAY) _fx->loaded_changed();
    _check_end();
    _hud();
}

void BubbleGame::_award_power() {
    constexpr std::array<BallKind, 3> KINDS = {K_BOMB, K_RAINBOW, K_CRYSTAL};
    const BallKind k = KINDS[_rng.next_u32() % 3u];
    ++powers[static_cast<size_t>(k)];
    _fx->sound("powerup", -3.0f, 1.0f);
    _fx->popup("+1 " + lower(POWER_NAMES[static_cast<size_t>(k)]), {0.0f, 5.6f, 1.5f}, bubble_looks::ICE_BLUE, 40);
}

void BubbleGame::_keep_loaded_in_play() {
    const std::vector<int> left = _colors_left();
    if (left.empty()) return;
    if (!holds(left, cur.col)) cur = _random_ball();
    if (!holds(left, nxt.col)) nxt = _random_ball();
}

void BubbleGame::_descend() {
    // Shift and flip come before the new row, because cols_in and cell_pos below must answer for
    // the flipped geometry.
    board.balls.shift_down();
    board.geo.flip();
    _fx->board_shifted();
    std::vector<int> left = _colors_left();
    // Colour 0 stands in when none is left, which keeps the modulo below from dividing by zero.
    if (left.empty()) left = {0};
    for (int c = 0; c < board.geo.cols_in(0); ++c) {
        const Cell k{c, 0};
        const int col = left[_rng.next_u32() % static_cast<uint32_t>(left.size())];
        _put(k, K_COLOR, col, board.geo.cell_pos(k) + glm::vec3(0.0f, 1.5f * ROW_H, 0.0f));
    }
    _fx->sound("door", -4.0f, 0.8f);
    _fx->popup("Rand nou!", {0.0f, TOP_Y - 2.5f, 1.5f}, bubble_looks::SALMON, 48);
}

// Winning is tested first, so clearing the board with the last shot still wins. Leftover balls
// that are not clearable go into a tally that adds no points.
void BubbleGame::_check_end() {
    if (board.clearable_count() == 0) {
        std::vector<Cell> rest;
        for (const GridEntry& e : board.balls.entries()) rest.push_back(e.cell);
        ShotTally unscored;
        if (!rest.empty()) _remove_cells(rest, unscored);
        _win();
        return;
    }
    if (board.lowest_y() - R < LOSE_Y) {
        _lose("Bulele au ajuns jos!");
        return;
    }
    if (shots <= 0) _lose("Nu mai ai bule!");
}

void BubbleGame::_win() {
    state = BubbleState::WON;
    const int left = std::max(0, shots);
    // With 5 shots left at 90.5 s the bonus is 30 * 5 + 4 * 59 = 386; the time part is zero from
    // 150 s on.
    const int bonus = BONUS_PER_SHOT * left +
                      BONUS_PER_SECOND * static_cast<int>(std::floor(std::max(0.0f, BONUS_SECONDS - time)));
    score += bonus;
    int stars = 1;
    // Of 30 shots, 11 left give three stars and 5 left give two.
    if (left >= 0.35 * shots_max) {
        stars = 3;
    } else if (left >= 0.15 * shots_max) {
        stars = 2;
    }
    _fx->sound("fanfare", -2.0f, 1.0f);
    _fx->sound("cheer", -4.0f, 1.0f);
    _fx->player_voice("win");
    _fx->celebrate();
    if (_flow) _flow->level_ended({true, "", bonus, stars, XP_BASE + XP_PER_LEVEL * level});
}

void BubbleGame::_lose(std::string_view why) {
    state = BubbleState::LOST;
    _fx->set_sad(true);
    _fx->sound("womp", -2.0f, 1.0f);
    _fx->player_voice("lose");
    if (_flow) _flow->level_ended({false, std::string(why), 0, 0});
}

void BubbleGame::_next_after_result() {
    if (mode == BubbleMode::DAILY) {
        start_daily();
        return;
    }
    // A win carries the score into the next level; otherwise the level repeats from the score it
    // began with.
    if (state == BubbleState::WON) {
        ++level;
    } else {
        score = _score_start;
    }
    _start_level();
}
