// Rules of the bubble game between shots and at the end of a level.
#include <gtest/gtest.h>

#include "board_setup.h"
#include "bubble/bubble_game.h"

namespace {

using bubble_test::rows_of;
using bubble_test::TestGame;

constexpr glm::vec3 AT{0.0f, 10.0f, 0.0f};

// An award may be any of the three kinds, so the tests compare the sum rather than one entry.
int power_total(const BubbleGame& g) { return g.powers[K_BOMB] + g.powers[K_RAINBOW] + g.powers[K_CRYSTAL]; }

// The hit raises the streak before it is scored, so equal shots of three balls earn 30, 60 and 90.
// The combo message begins at x2.
TEST(BubbleRules, StreaksMultiplyPointsAndEveryThirdHitAwardsAPower) {
    TestGame t({"RRRRRRRRRR", "BBBBBBBBB"});
    const int before = power_total(t.game);
    t.game._after_shot({3, 0, 0}, AT);
    EXPECT_EQ(t.game.score, 30);
    EXPECT_EQ(t.game.streak, 1);
    EXPECT_FLOAT_EQ(t.game.combo_t, 7.0f);
    EXPECT_TRUE(t.fx.showed("+30"));
    EXPECT_FALSE(t.fx.showed("Combo x1!"));
    EXPECT_EQ(t.fx.big_cheers, 0);
    t.game._after_shot({3, 0, 0}, AT);
    EXPECT_EQ(t.game.score, 30 + 60);
    EXPECT_TRUE(t.fx.showed("Combo x2!"));
    EXPECT_EQ(power_total(t.game), before);
    t.game._after_shot({3, 0, 0}, AT);
    EXPECT_EQ(t.game.score, 30 + 60 + 90);
    // Three balls are too few for a big cheer by size; the streak of three brings it.
    EXPECT_EQ(t.fx.big_cheers, 1);
    EXPECT_EQ(power_total(t.game), before + 1);
    EXPECT_TRUE(t.fx.played("powerup"));
    EXPECT_TRUE(t.fx.showed("+1 bomba") || t.fx.showed("+1 curcubeu") || t.fx.showed("+1 cristal"));
    EXPECT_EQ(t.fx.cheers, 3);
}

// Points are 10 for each popped ball, 25 for each dropped one and 15 for each bomb, times the
// streak including this hit. The third case starts at streak 2 and so counts three times: 180 x 3
// = 540. An empty tally scores nothing whatever the streak was.
TEST(BubbleRules, PointsOfTalliesAtTheirMultiplier) {
    struct Case {
        ShotTally tally;
        int streak_before;
        int64_t points;
    };
    const std::vector<Case> cases = {
        {{3, 5, 0}, 0, 155},         // a first hit: 3 x 10 + 5 x 25
        {{10, 2, 2}, 0, 180},        // a bomb that set off another: 100 + 50 + 30
        {{10, 2, 2}, 2, 180 * 3},    // the same at a streak of three
        {{1, 0, 1}, 0, 25},          // a lone bomb
        {{0, 0, 0}, 4, 0},           // a miss
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pop " << c.tally.pop << " drop " << c.tally.drop << " streak " << c.streak_before);
        // A fresh game for each case keeps score and streak from leaking into the next.
        TestGame t({"RRRRRRRRRR", "BBBBBBBBB"});
        t.game.streak = c.streak_before;
        t.game._after_shot(c.tally, AT);
        EXPECT_EQ(t.game.score, c.points);
    }
    TestGame big({"RRRRRRRRRR"});
    big.game._after_shot({3, 5, 0}, AT);
    EXPECT_EQ(big.fx.big_cheers, 1);  // eight balls at once is a big hit
}

// The window is 7 s and the two ticks add up to 7.1. tick_combo returns true on the tick that ends
// the streak, so the next hit scores 30 again and not 60.
TEST(BubbleRules, AHitMoreThanSevenSecondsLaterStartsANewStreak) {
    TestGame t({"RRRRRRRRRR", "BBBBBBBBB"});
    t.game._after_shot({3, 0, 0}, AT);
    EXPECT_FALSE(t.game.tick_combo(6.9f));
    EXPECT_EQ(t.game.streak, 1);
    EXPECT_TRUE(t.game.tick_combo(0.2f));
    EXPECT_EQ(t.game.streak, 0);
    t.game._after_shot({3, 0, 0}, AT);
    EXPECT_EQ(t.game.score, 30 + 30);
}

// An empty tally is a miss. Eight misses, a hit and eight more bring no row, which shows that
// misses must be consecutive; the ninth brings one and restarts the count.
TEST(BubbleRules, TheNinthMissInARowAtLevelOneBringsANewRow) {
    TestGame t({"RRRRRRRRRR", "BBBBBBBBB"});
    t.game.descend_every = 9;
    for (int i = 0; i < 8; ++i) t.game._after_shot({}, AT);
    EXPECT_EQ(t.game.misses, 8);
    t.game._after_shot({3, 0, 0}, AT);  // a hit restarts the count
    EXPECT_EQ(t.game.misses, 0);
    for (int i = 0; i < 8; ++i) t.game._after_shot({}, AT);
    EXPECT_EQ(t.fx.shifted, 0);
    t.game._after_shot({}, AT);
    EXPECT_EQ(t.fx.shifted, 1);
    EXPECT_EQ(t.game.misses, 0);
    // The flip lets the old rows keep their width and offset after moving down one: the ten-wide
    // row becomes row 1, which holds ten only at parity 1.
    EXPECT_EQ(t.game.board.geo.par(), 1);
    const auto rows = rows_of(t.game.board);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].size(), 9u);  // the new top row, by the flipped parity
    EXPECT_EQ(rows[0].find('.'), std::string::npos);
    EXPECT_EQ(rows[1], "RRRRRRRRRR");
    EXPECT_EQ(rows[2], "BBBBBBBBB");
    EXPECT_TRUE(t.fx.showed("Rand nou!"));
    EXPECT_TRUE(t.fx.played("door"));
    // New-row colours come from the colours left on the board.
    for (char ch : rows[0]) EXPECT_TRUE(ch == 'R' || ch == 'B');
}

// The lowest ball sits in row 10, the last one allowed. The count starts one short of a new row,
// so a single miss moves that ball to row 11 and ends the game.
TEST(BubbleRules, ANewRowThatPushesABallIntoRowElevenLoses) {
    TestGame t({"R", "R", "R", "R", "R", "R", "R", "R", "R", "R", "R"});  // rows 0 to 10
    t.game.misses = t.game.descend_every - 1;
    t.game._after_shot({}, AT);
    ASSERT_EQ(t.flow.ends.size(), 1u);
    EXPECT_FALSE(t.flow.ends[0].won);
    EXPECT_EQ(t.flow.ends[0].why, "Bulele au ajuns jos!");
    EXPECT_EQ(t.game.state, BubbleState::LOST);
    EXPECT_TRUE(t.fx.played("womp"));
}

// Crystals alone do not keep a level going. Both are shattered without points, and the win must be
// decided before the check for remaining shots, which would otherwise call this a loss.
TEST(BubbleRules, ClearingTheLastBallWinsEvenOnTheLastShotAndCrystalsShatterUnscored) {
    TestGame t({"#.........", "#"}, 0);
    t.game.shots = 0;
    t.game._after_shot({3, 0, 0}, AT);
    ASSERT_EQ(t.flow.ends.size(), 1u);
    EXPECT_TRUE(t.flow.ends[0].won);
    EXPECT_EQ(t.game.state, BubbleState::WON);
    EXPECT_TRUE(t.game.board.balls.empty());
    EXPECT_EQ(t.fx.popped.size(), 2u);
    // 30 points for the shot, then only the time bonus: no shots were left.
    EXPECT_EQ(t.game.score, 30 + 4 * 150);
}

// Both reasons to lose hold in the first game, a ball in row 11 and no shots, and the message
// shows which is tested first. The second game has only the empty count, and the third has
// neither, so it plays on.
TEST(BubbleRules, ABallBelowTheLineLosesBeforeTheCountOfShots) {
    TestGame t({"R", "R", "R", "R", "R", "R", "R", "R", "R", "R", "R", "R"}, 0);
    t.game.shots = 0;
    t.game._after_shot({}, AT);
    ASSERT_EQ(t.flow.ends.size(), 1u);
    EXPECT_EQ(t.flow.ends[0].why, "Bulele au ajuns jos!");
    TestGame out({"RRRRRRRRRR"}, 0);
    out.game.shots = 0;
    out.game._after_shot({}, AT);
    ASSERT_EQ(out.flow.ends.size(), 1u);
    EXPECT_EQ(out.flow.ends[0].why, "Nu mai ai bule!");
    TestGame left({"RRRRRRRRRR"}, 3);
    left.game._after_shot({}, AT);
    EXPECT_TRUE(left.flow.ends.empty());
}

// The bonus is 30 for each shot left plus 4 for each whole second left of 150: 150 - 30.7 is cut
// to 119, 0.5 s counts as none, and 200 s does not go negative. Stars follow the share of shots
// left: 12 of 33 earns three, 11 two, 5 still two and 4 one. Experience is 8 plus twice the level,
// so level 7 gives 22.
TEST(BubbleRules, BonusStarsAndExperienceOfAWin) {
    struct Case {
        int level, shots_max, shots;
        float time;
        int bonus, stars, xp;
    };
    const std::vector<Case> cases = {
        {1, 33, 10, 30.7f, 300 + 119 * 4, 2, 10},
        {1, 33, 12, 200.0f, 360, 3, 10},
        {1, 33, 11, 150.0f, 330, 2, 10},
        {1, 33, 5, 149.5f, 150, 2, 10},
        {1, 33, 4, 0.0f, 120 + 600, 1, 10},
        {4, 48, 0, 10.0f, 560, 1, 16},
        {7, 45, 16, 60.0f, 480 + 360, 3, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " shots " << c.shots << " time " << c.time);
        TestGame t({"#"});
        t.game.level = c.level;
        t.game.shots_max = c.shots_max;
        t.game.shots = c.shots;
        t.game.time = c.time;
        t.game.score = 1000;
        // Calling _win directly leaves the score free of shot points, so the total is the 1000 set
        // above plus the bonus.
        t.game._win();
        ASSERT_EQ(t.flow.ends.size(), 1u);
        EXPECT_EQ(t.flow.ends[0].bonus, c.bonus);
        EXPECT_EQ(t.flow.ends[0].stars, c.stars);
        EXPECT_EQ(t.flow.ends[0].xp, c.xp);
        EXPECT_EQ(t.game.score, 1000 + c.bonus);
        EXPECT_TRUE(t.fx.played("fanfare"));
    }
}

// The score drops from 400 back to the 250 held at the level's start, while spent powers stay
// spent, so losing on purpose does not refill them.
TEST(BubbleRules, ARetryRestoresTheScoreOfTheLevelStartButNotThePowersUsed) {
    TestGame t({"RRRRRRRRRR"});
    t.game.score = 400;
    t.game._score_start = 250;
    t.game.powers = {0, 1, 0, 0};
    t.game.level = 3;
    t.game._lose("Nu mai ai bule!");
    t.game._next_after_result();
    EXPECT_EQ(t.game.score, 250);
    EXPECT_EQ(t.game.level, 3);
    EXPECT_EQ(t.game.powers, (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_EQ(t.game.state, BubbleState::PLAY);
    // The same call after a win moves on a level and keeps the score.
    t.game.state = BubbleState::WON;
    t.game._next_after_result();
    EXPECT_EQ(t.game.level, 4);
    EXPECT_EQ(t.game.score, 250);
}

// Blue and yellow are not on the board, so neither loaded ball could match anything. Red is the
// one colour left, which makes the replacement predictable.
TEST(BubbleRules, ALoadedColourGoneFromTheBoardIsReplacedByOneStillThere) {
    TestGame t({"RRRRRRRRRR"});
    t.game.cur = {K_COLOR, 2};
    t.game.nxt = {K_COLOR, 1};
    t.game._after_shot({3, 0, 0}, AT);
    EXPECT_EQ(t.game.cur.col, 0);
    EXPECT_EQ(t.game.nxt.col, 0);
}

// The cycle passes through no selection before it starts again, and skips kinds with a count of
// zero. With no powers at all the key still ticks but selects nothing.
TEST(BubbleRules, ThePowerKeyCyclesThroughPowersInHandAndStaysOnNoneWithoutThem) {
    TestGame t({"RRRRRRRRRR"});
    t.game.powers = {0, 1, 0, 2};
    t.game._cycle_power();
    EXPECT_EQ(t.game.power, K_BOMB);
    t.game._cycle_power();
    EXPECT_EQ(t.game.power, K_CRYSTAL);  // no rainbow in hand
    t.game._cycle_power();
    EXPECT_EQ(t.game.power, NO_POWER);
    t.game.powers = {0, 0, 0, 0};
    t.fx.sounds.clear();
    t.game._cycle_power();
    EXPECT_EQ(t.game.power, NO_POWER);
    EXPECT_EQ(t.fx.sounds, (std::vector<std::string>{"tick"}));
}

// Selecting only marks the power; its count drops when the shot is fired.
TEST(BubbleRules, SelectingAPowerTogglesAndAnEmptyOneIsRefusedWithABonk) {
    TestGame t({"RRRRRRRRRR"});
    t.game.powers = {0, 1, 0, 0};
    t.game._select_power(K_BOMB);
    EXPECT_EQ(t.game.power, K_BOMB);
    t.game._select_power(K_BOMB);
    EXPECT_EQ(t.game.power, NO_POWER);
    t.fx.sounds.clear();
    t.game._select_power(K_RAINBOW);
    EXPECT_EQ(t.game.power, NO_POWER);
    EXPECT_EQ(t.fx.sounds, (std::vector<std::string>{"bonk"}));
    // Kind 7 lies past the four entries of powers, so it must be turned away before it is used as
    // an index.
    t.game._select_power(7);  // not a power kind
    EXPECT_EQ(t.game.power, NO_POWER);
}

// Each refusal is checked by the colours staying put. The power is selected a second time to clear
// it, so that fire launches the colour ball.
TEST(BubbleRules, SwapsAreRefusedWithAPowerSelectedOrAShotInFlight) {
    TestGame t({"RRRRRRRRRR", "BBBBBBBBB"});
    t.game.cur = {K_COLOR, 0};
    t.game.nxt = {K_COLOR, 1};
    t.game._swap();
    EXPECT_EQ(t.game.cur.col, 1);
    EXPECT_EQ(t.game.nxt.col, 0);
    t.game._select_power(K_BOMB);
    t.game._swap();
    EXPECT_EQ(t.game.cur.col, 1);
    t.game._select_power(K_BOMB);
    t.game.fire();
    EXPECT_EQ(t.game.cur.col, 0);  // the colour shot took the next ball up
    // The new next ball is drawn at random, so its colour is noted here rather than written into
    // the test.
    const Ball cur = t.game.cur, nxt = t.game.nxt;
    t.game._swap();
    EXPECT_EQ(t.game.cur.col, cur.col);
    EXPECT_EQ(t.game.nxt.col, nxt.col);
}

}  // namespace
