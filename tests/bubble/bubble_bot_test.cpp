/*
 * Checks the bot that plays the bubble game by itself: the angles it tries, how it scores a
 * landing, how often it fires and when it stops. Single decisions are tested on hand-laid boards
 * through TestGame. Whole games then run in a frame loop that lets the bot play, moves the shot
 * and, once a level is over, goes on to the next. Fixed seeds and a counted clock make these runs
 * repeatable.
 */
#include "bubble/bubble_bot.h"

#include <gtest/gtest.h>

#include "board_setup.h"
#include "bubble/bubble_game.h"

namespace {

using bubble_test::TestGame;

constexpr float FRAME = 1.0f / 60.0f;

TEST(BubbleBot, TriesSixtySixAnglesFromTheLeftLimitInSteps) {
    // The step is 0.04: -1.32 + 33 * 0.04 = 0 and -1.32 + 65 * 0.04 = 1.28, so the range stops one
    // step short of +1.32.
    EXPECT_FLOAT_EQ(BubbleBot::angle(0), -1.32f);
    EXPECT_NEAR(BubbleBot::angle(33), 0.0f, 1e-6);
    EXPECT_NEAR(BubbleBot::angle(65), 1.28f, 1e-6);
    EXPECT_EQ(BubbleBot::ANGLES, 66);
}

TEST(BubbleBot, AimsWhereTheLoadedColourJoinsTheBiggestGroup) {
    TestGame t({"BBBBBRRRRR", "BBBBRRRRR"});
    t.game.cur = {K_COLOR, 0};
    const float a = BubbleBot::best_angle(t.game);
    // Traces the path without firing, so the landing cell can be examined on an unchanged board.
    const ShotTrace path = t.game._trace(a);
    ASSERT_TRUE(path.cell);
    // It lands beside the red group, on the right half.
    EXPECT_GT(t.game.board.geo.cell_pos(*path.cell).x, 0.0f);
    EXPECT_GT(BubbleBot::score_angle(t.game, a), 9.0f);
}

TEST(BubbleBot, TakesAtMostOneShotAQuarterSecond) {
    TestGame t({"RRRRRRRRRR", "BBBBBBBBB"});
    BubbleBot bot;
    bot.play(t.game, FRAME);
    EXPECT_EQ(t.game.shots, 29);
    // Takes the shot out of the air, so that only the bot's timer can hold back the next one.
    t.game.discard_shot();
    for (int i = 0; i < 13; ++i) bot.play(t.game, FRAME);  // 0.217 s
    EXPECT_EQ(t.game.shots, 29);
    // Sixteen frames make 0.267 s, past the quarter second, so exactly one more shot is spent.
    for (int i = 0; i < 3; ++i) bot.play(t.game, FRAME);
    EXPECT_EQ(t.game.shots, 28);
}

TEST(BubbleBot, StopsAfterLevelSixADailyAttemptOrFourMinutes) {
    struct Case {
        int level;
        BubbleMode mode;
        uint64_t ms;
        BubbleBot::EndAction expected;
    };
    // Classic play goes on through level 5 and quits at 6. A daily attempt quits at any level, and
    // so does a run past 240,000 ms.
    const std::vector<Case> cases = {
        {1, BubbleMode::CLASSIC, 1000, BubbleBot::EndAction::NEXT},
        {5, BubbleMode::CLASSIC, 239'000, BubbleBot::EndAction::NEXT},
        {6, BubbleMode::CLASSIC, 1000, BubbleBot::EndAction::QUIT},
        {4, BubbleMode::DAILY, 1000, BubbleBot::EndAction::QUIT},
        {2, BubbleMode::CLASSIC, 240'001, BubbleBot::EndAction::QUIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " ms " << c.ms);
        TestGame t({"R"});
        t.game.level = c.level;
        t.game.mode = c.mode;
        BubbleBot bot;
        // Nothing happens until its timer passes one second below zero.
        EXPECT_EQ(bot.end_step(t.game, 0.9f, c.ms), BubbleBot::EndAction::WAIT);
        // The steps add up to 1.0 s here, which is not yet past the second; the 0.05 s that follow
        // take it over.
        EXPECT_EQ(bot.end_step(t.game, 0.1f, c.ms), BubbleBot::EndAction::WAIT);
        EXPECT_EQ(bot.end_step(t.game, 0.05f, c.ms), c.expected);
    }
}

TEST(BubbleBot, TheEndLineNamesStateLevelScoreShotsAndSeconds) {
    TestGame t({"R"});
    t.game.state = BubbleState::WON;
    t.game.level = 3;
    t.game.score = 1234;
    t.game.shots = 7;
    t.game.time = 61.9f;
    // Seconds are cut, not rounded: 61.9 prints as 61.
    EXPECT_EQ(BubbleBot::end_line(t.game), "BULE won nivel 3 scor 1234 lovituri ramase 7 timp 61");
}

// The loop of the screen, without the screen: aim, fire, fly, timers, and the end step.
struct Outcome {
    int levels = 0;
    int wins = 0;
    int losses = 0;
    int64_t score = 0;
    std::vector<std::string> lines;
};

// Plays until the bot quits or `max_frames` run out; in the latter case the outcome holds the
// levels ended so far. `seed` matters only in classic mode.
Outcome play_unattended(uint64_t seed, BubbleMode mode, int max_frames) {
    Random global(4);
    BubbleGame g(global);
    // A fixed day makes the daily game the same on whatever date the test runs.
    g.day_id = "20250105";
    if (mode == BubbleMode::DAILY) {
        g.start_daily();
    } else {
        g.start_classic(seed);
    }
    BubbleBot bot;
    Outcome out;
    uint64_t ms = 0;
    for (int f = 0; f < max_frames; ++f) {
        // Program time is counted at 16 ms a frame and never read from a clock, so the four-minute
        // stop comes just after frame 15,000 on any machine.
        ms += 16;
        if (g.state == BubbleState::PLAY) {
            g.time += FRAME;
            bot.play(g, FRAME);
        } else {
            const BubbleBot::EndAction a = bot.end_step(g, FRAME, ms);
            if (a != BubbleBot::EndAction::WAIT) {
                ++out.levels;
                if (g.state == BubbleState::WON) ++out.wins;
                if (g.state == BubbleState::LOST) ++out.losses;
                out.lines.push_back(BubbleBot::end_line(g));
                // Read before moving on, so it is the score as the latest finished level left it.
                out.score = g.score;
                if (a == BubbleBot::EndAction::QUIT) return out;
                g._next_after_result();
                continue;
            }
        }
        g._move_shot(FRAME);
        (void)g.tick_combo(FRAME);
    }
    return out;
}

TEST(BubbleBot, PlaysWholeClassicGamesUnattendedToTheirEnd) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Outcome o = play_unattended(seed, BubbleMode::CLASSIC, 60 * 60 * 30);
        ASSERT_FALSE(o.lines.empty()) << "no level ended";
        // Holds only if every level that ended was either won or lost.
        EXPECT_EQ(o.levels, o.wins + o.losses);
        // It stops at level 6 or after four minutes of program time, whichever comes first.
        const std::string& last = o.lines.back();
        EXPECT_TRUE(last.rfind("BULE won", 0) == 0 || last.rfind("BULE lost", 0) == 0) << last;
        EXPECT_GT(o.score, 0);
    }
}

TEST(BubbleBot, TheDailyAttemptEndsAfterOneLevel) {
    const Outcome o = play_unattended(0, BubbleMode::DAILY, 60 * 60 * 10);
    ASSERT_EQ(o.levels, 1);
    EXPECT_EQ(o.lines.size(), 1u);
    // The same day and the same player give the same game.
    EXPECT_EQ(play_unattended(0, BubbleMode::DAILY, 60 * 60 * 10).lines, o.lines);
}

}  // namespace

TEST(BubbleBot, ALandingThatBurstsNothingUnderTheBoardScoresBelowEveryOther) {
    struct Case {
        const char* name;
        std::string_view row6;
        int col;
        bool deep;  // the player fires at the deepest landing cell, under the column
    };
    // There is no yellow on the board, so that shot can burst nothing and should land higher up.
    // In the second case rows 5 to 7 are all blue, and a blue landing in row 8 joins them.
    const Case cases[] = {
        {"a lone yellow would hang under the column", "....G.....", 2, false},
        {"a blue bursts the group at the column's foot", "....B.....", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A column hanging from row 0 straight above the cannon, down to row 7.
        TestGame t({"RRRRRRRRRR", "....B....", "....G.....", "....B....", "....G.....", "....B....", c.row6, "....B...."});
        t.game.cur = {K_COLOR, c.col};
        const ShotTrace straight = t.game._trace(0.0f);
        ASSERT_TRUE(straight.cell);
        EXPECT_EQ(straight.cell->r, 8);
        const ShotTrace chosen = t.game._trace(BubbleBot::best_angle(t.game));
        ASSERT_TRUE(chosen.cell);
        // Checked both ways: the bot must avoid row 8 in the first case and choose it in the
        // second.
        EXPECT_EQ(chosen.cell->r >= 8, c.deep) << "row " << chosen.cell->r;
        // The straight shot scores below zero only when it would lengthen the column without
        // bursting anything.
        EXPECT_EQ(BubbleBot::score_angle(t.game, 0.0f) < 0.0f, !c.deep);
    }
}

TEST(BubbleBot, DoesNotHangTheBoardDownToTheLoseLineInTheFirstFiveLevels) {
    // Seeds on which a player that always took the deepest landing lost a level within a few
    // seconds, a column of misses reaching the lose line.
    for (const uint64_t seed : {20u, 33u, 35u, 58u, 60u, 77u, 78u, 79u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random global(7);
        bubble_test::RecordingFlow flow;
        BubbleGame game(global, nullptr, &flow);
        game.start_classic(seed);
        BubbleBot bot;
        // At most ten minutes of game time for each seed, so a bot that gets stuck fails the level
        // check below instead of looping for ever.
        for (int frame = 0; frame < 60 * 600 && game.level <= 5; ++frame) {
            if (game.state == BubbleState::PLAY) {
                game.time += FRAME;
                bot.play(game, FRAME);
            }
            if (game._shot) game._move_shot(FRAME);
            // Moves on after a loss as well as a win; the recorded ends show below why each level
            // stopped.
            if (game.state != BubbleState::PLAY) game._next_after_result();
        }
        EXPECT_GT(game.level, 5) << "five levels played through";
        // Only this one reason is ruled out, that the balls reached the bottom.
        for (const LevelEnd& end : flow.ends) EXPECT_NE(end.why, "Bulele au ajuns jos!") << "level lost at the line";
    }
}
