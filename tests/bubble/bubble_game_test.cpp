// Levels, modes and the daily board of the bubble game.
#include "bubble/bubble_game.h"

#include <gtest/gtest.h>

#include "board_setup.h"

namespace {

using bubble_test::rows_of;
using bubble_test::TestGame;

struct Snapshot {
    std::vector<std::string> rows;
    Ball cur, nxt;
};

// The global generator starts from the same seed in each call, so two snapshots can differ only
// through the day. The day must be set before start_daily, which builds the board from it.
Snapshot daily(std::string_view day) {
    Random global(1);
    BubbleGame g(global);
    g.day_id = std::string(day);
    g.start_daily();
    return {rows_of(g.board), g.cur, g.nxt};
}

TEST(BubbleGame, TheDailyBoardIsTheSameForOneDateAndChangesTheNextDay) {
    const Snapshot a = daily("20250105");
    const Snapshot b = daily("20250105");
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.cur.col, b.cur.col);
    EXPECT_EQ(a.nxt.col, b.nxt.col);
    const Snapshot next = daily("20250106");
    EXPECT_NE(a.rows, next.rows);
}

// Comparing two runs of one build would miss a change that alters both alike. The literal board
// catches a change in the seed hash, the generator or the order of its draws.
TEST(BubbleGame, ThePinnedDatesBoardIsTheSameOnEveryRunAndBuild) {
    const Snapshot s = daily("20250105");
    // R B Y P G U are colours 0 to 5, '*' bombs, '@' rainbows, '#' crystals.
    const std::vector<std::string> expected = {
        "RURBBGGGGR", "YYYUGGGGY", "UYUP*B@U#*", "#UU#GGBBY", "GPPY@GGUBP", "GPPPPGGGG", "GGPU*R#UPP",
    };
    EXPECT_EQ(s.rows, expected);
    EXPECT_EQ(s.cur.col, 5);
    EXPECT_EQ(s.nxt.col, 4);
    // FNV-1a of "zibo-bule-20250105".
    EXPECT_EQ(BubbleGame::daily_seed("20250105"), 329419324u);
}

TEST(BubbleGame, ADailyAttemptPlaysLevelFourWithItsOwnPowers) {
    Random global(1);
    BubbleGame g(global);
    g.day_id = "20250105";
    g.start_daily();
    EXPECT_EQ(g.level, 4);
    EXPECT_EQ(g.ncolors, 6);
    EXPECT_EQ(g.descend_every, 6);
    EXPECT_EQ(g.shots, 48);
    // Seven rows of alternating ten and nine: 4 x 10 + 3 x 9 = 67.
    EXPECT_EQ(g.board.balls.size(), 67u);
    EXPECT_EQ(g.powers, (std::array<int, 4>{0, 2, 1, 1}));
    EXPECT_EQ(g.mode, BubbleMode::DAILY);
    // Another attempt on the same day, after playing, meets the same board again.
    const auto first = rows_of(g.board);
    g.aim = 0.3f;
    g.fire();
    while (g._shot) g._move_shot(0.02f);
    g.score = 500;
    // The loss is set by hand, so no real end of game is needed. A daily restart puts back the
    // full powers and a zero score, unlike a classic retry, which keeps the powers as they were
    // left.
    g.state = BubbleState::LOST;
    g._next_after_result();
    EXPECT_EQ(rows_of(g.board), first);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.powers, (std::array<int, 4>{0, 2, 1, 1}));
}

// Powers are indexed by ball kind, bomb 1, rainbow 2 and crystal 3, so entry 0 stays 0. The
// leftovers set first prove that start_classic overwrites both score and powers.
TEST(BubbleGame, AClassicGameStartsAtLevelOneWithThreeTwoTwoPowers) {
    TestGame t({});
    t.game.powers = {0, 0, 0, 0};
    t.game.score = 77;
    t.game.start_classic(9);
    EXPECT_EQ(t.game.level, 1);
    EXPECT_EQ(t.game.score, 0);
    EXPECT_EQ(t.game.powers, (std::array<int, 4>{0, 3, 2, 2}));
    EXPECT_EQ(t.game.shots, 33);
    EXPECT_EQ(t.game.descend_every, 9);
    EXPECT_EQ(t.game.board.balls.size(), 38u);
    EXPECT_EQ(t.game.state, BubbleState::PLAY);
    EXPECT_EQ(t.flow.starts, 1);
    EXPECT_TRUE(t.fx.popups.empty());  // no level banner at a fresh game's first level
}

// Each field is made dirty first, so a reset that is dropped from _start_level shows up here.
TEST(BubbleGame, ALevelStartResetsTheBoardAndCountersButKeepsScoreAndPowers) {
    TestGame t({"RRRRRRRRRR"});
    t.game.level = 2;
    t.game.score = 120;
    t.game.powers = {0, 1, 4, 0};
    t.game.streak = 3;
    t.game.combo_t = 2.0f;
    t.game.misses = 2;
    t.game.time = 50.0f;
    t.game.power = K_RAINBOW;
    // Parity decides which rows hold ten balls. Five rows from parity 0 hold 10 + 9 + 10 + 9 + 10
    // = 48, while a leftover parity of 1 would give 47.
    t.game.board.geo.set_par(1);
    t.game._start_level();
    EXPECT_EQ(t.game.board.geo.par(), 0);
    EXPECT_EQ(t.game.board.balls.size(), 48u);
    EXPECT_EQ(t.game.score, 120);
    // A later retry goes back to this value, so it must be taken from the score carried into the
    // level.
    EXPECT_EQ(t.game._score_start, 120);
    EXPECT_EQ(t.game.powers, (std::array<int, 4>{0, 1, 4, 0}));
    EXPECT_EQ(t.game.streak, 0);
    EXPECT_EQ(t.game.misses, 0);
    EXPECT_EQ(t.game.combo_t, 0.0f);
    EXPECT_EQ(t.game.time, 0.0f);
    EXPECT_EQ(t.game.power, NO_POWER);
    EXPECT_EQ(t.game.shots, 38);
    EXPECT_TRUE(t.fx.showed("Nivelul 2"));
}

// Bombs, crystals and rainbows do not count as colours: with only blue left each draw is blue. A
// board of specials alone leaves no colour to pick from, so the draw falls back to the level's
// whole range. Fifty draws make a lucky pass unlikely.
TEST(BubbleGame, ARandomBallTakesAColourStillOnTheBoard) {
    TestGame t({"BBB*#@"});
    for (int i = 0; i < 50; ++i) EXPECT_EQ(t.game._random_ball().col, 1);
    TestGame specials({"*#@"});
    for (int i = 0; i < 50; ++i) {
        const Ball b = specials.game._random_ball();
        EXPECT_EQ(b.kind, K_COLOR);
        EXPECT_LT(b.col, specials.game.ncolors);
    }
}

TEST(BubbleGame, TheAimTurnsWithinItsLimitsAndTheGuideTakesThePowersColour) {
    TestGame t({"R"});
    t.game.turn_aim(1.5f, 10.0f);
    EXPECT_FLOAT_EQ(t.game.aim, 1.32f);
    t.game.turn_aim(-1.85f, 100.0f);
    EXPECT_FLOAT_EQ(t.game.aim, -1.32f);
    // NaN compares false with both limits, so a clamp alone would let it through and the aim would
    // stay NaN from then on.
    t.game.turn_aim(NAN, 1.0f);
    EXPECT_FLOAT_EQ(t.game.aim, -1.32f);
    t.game.cur = {K_COLOR, 0};
    const glm::vec3 red = t.game._dot_color();
    // The dots are the ball's colour moved 15% towards white: green goes from 0.18 to 0.18 + 0.15
    // x 0.82 = 0.303.
    EXPECT_NEAR(red.r, 0.95f + 0.15f * 0.05f, 1e-4);
    EXPECT_NEAR(red.g, 0.18f + 0.15f * 0.82f, 1e-4);
    t.game.power = K_BOMB;
    EXPECT_EQ(t.game._dot_color(), glm::vec3(1.0f, 0.6f, 0.15f));
    t.game.power = K_CRYSTAL;
    EXPECT_EQ(t.game._dot_color(), glm::vec3(0.7f, 0.95f, 1.0f));
}

}  // namespace
