#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "bubble/bubble_game.h"
#include "bubble/bubble_fx.h"

// Boards and recorders for the bubble tests. Header-only: the test binary takes only *_test.cpp.
namespace bubble_test {

// One row a string: R B Y P G U for colours 0 to 5, '*' bomb, '@' rainbow, '#' crystal, '.'
// empty; blanks are ignored. Rows start at row 0 and columns at 0.
inline void lay(Board& board, std::initializer_list<std::string_view> rows) {
    board.balls.clear();
    int r = 0;
    for (std::string_view row : rows) {
        int c = 0;
        for (const char ch : row) {
            if (ch == ' ') continue;
            const std::string_view colours = "RBYPGU";
            if (const size_t i = colours.find(ch); i != std::string_view::npos) {
                board.balls.put({c, r}, {K_COLOR, static_cast<int>(i)});
            } else if (ch == '*') {
                board.balls.put({c, r}, {K_BOMB, 0});
            } else if (ch == '@') {
                board.balls.put({c, r}, {K_RAINBOW, 0});
            } else if (ch == '#') {
                board.balls.put({c, r}, {K_CRYSTAL, 0});
            }
            ++c;
        }
        ++r;
    }
}

// The board as rows of the same letters, for comparing whole boards.
inline std::vector<std::string> rows_of(const Board& board) {
    int last = -1;
    for (const GridEntry& e : board.balls.entries()) last = std::max(last, e.cell.r);
    std::vector<std::string> out;
    for (int r = 0; r <= last; ++r) {
        std::string row;
        for (int c = 0; c < board.geo.cols_in(r); ++c) {
            const Ball* b = board.balls.find({c, r});
            if (!b) {
                row += '.';
            } else if (b->kind == K_COLOR) {
                row += "RBYPGU"[b->col];
            } else {
                row += "?*@#"[b->kind];
            }
        }
        out.push_back(row);
    }
    return out;
}

// What the rules showed and played, in order.
struct RecordingFx : BubbleFx {
    std::vector<std::string> sounds;
    std::vector<std::string> popups;
    std::vector<Cell> popped;
    std::vector<Cell> fell;
    int cheers = 0;
    int big_cheers = 0;
    int shifted = 0;
    void sound(std::string_view name, float, float) override { sounds.emplace_back(name); }
    void popup(std::string text, glm::vec3, glm::vec3, int) override { popups.push_back(std::move(text)); }
    void ball_popped(Cell k, BallKind, int, int) override { popped.push_back(k); }
    void ball_fell(Cell k) override { fell.push_back(k); }
    void cheer(bool big) override {
        ++cheers;
        if (big) ++big_cheers;
    }
    void board_shifted() override { ++shifted; }
    bool played(std::string_view name) const {
        for (const auto& s : sounds) {
            if (s == name) return true;
        }
        return false;
    }
    bool showed(std::string_view text) const {
        for (const auto& p : popups) {
            if (p == text) return true;
        }
        return false;
    }
};

struct RecordingFlow : BubbleFlow {
    std::vector<LevelEnd> ends;
    int starts = 0;
    void level_ended(const LevelEnd& end) override { ends.push_back(end); }
    void level_started() override { ++starts; }
};

// A game in play on a hand-made board, with recorders attached.
struct TestGame {
    Random global{11};
    RecordingFx fx;
    RecordingFlow flow;
    BubbleGame game{global, &fx, &flow};

    explicit TestGame(std::initializer_list<std::string_view> rows, int shots = 30) {
        game.start_classic(1);
        fx = RecordingFx{};
        flow = RecordingFlow{};
        lay(game.board, rows);
        game.shots = shots;
        game.shots_max = shots;
    }

    // Lands a shot of `kind` (colour `col`) at cell `k`, as the end of a flight would.
    void land_at(Cell k, BallKind kind, int col = 0) {
        Shot s;
        s.pos = game.board.geo.cell_pos(k);
        s.path = {s.pos};
        s.kind = kind;
        s.col = col;
        s.cell = k;
        game._shot = s;
        game._land();
    }

    // Flies the shot in the air until it lands.
    void fly(float delta = 1.0f / 60.0f) {
        for (int i = 0; i < 10000 && game._shot; ++i) game._move_shot(delta);
    }
};

}  // namespace bubble_test
