// Shots of the bubble game: launch, flight, landing, clusters, blasts, chains, crystals, drops.
#include <gtest/gtest.h>

#include <algorithm>

#include "board_setup.h"
#include "bubble/bubble_game.h"

namespace {

using bubble_test::lay;
using bubble_test::rows_of;
using bubble_test::TestGame;

TEST(BubbleShot, TheBallFliesExactlyTheTracedPathAndLandsWhereTheGuideShowed) {
    TestGame t({"RRRRRRRRRR", "BBBBBBBBB"});
    t.game.aim = 0.7f;
    t.game.cur = {K_COLOR, 2};
    const ShotTrace guide = t.game._trace(0.7f);
    t.game.fire();
    ASSERT_TRUE(t.game._shot);
    EXPECT_EQ(t.game._shot->path, guide.points);
    EXPECT_EQ(t.game.shots, 29);
    EXPECT_TRUE(t.fx.played("dive"));
    t.game.fire();  // a second shot while one flies does nothing
    EXPECT_EQ(t.game.shots, 29);
    t.fly();
    EXPECT_FALSE(t.game._shot);
    ASSERT_TRUE(guide.cell);
    ASSERT_NE(t.game.board.balls.find(*guide.cell), nullptr);
    EXPECT_EQ(t.game.board.balls.find(*guide.cell)->col, 2);
    EXPECT_TRUE(t.fx.played("bonk"));  // it passed a bounce point
}

TEST(BubbleShot, AColourShotMovesTheNextBallUpAndAPowerShotKeepsBoth) {
    TestGame t({"RRRRRRRRRR"});
    t.game.cur = {K_COLOR, 1};
    t.game.nxt = {K_COLOR, 0};
    t.game.fire();
    EXPECT_EQ(t.game.cur.col, 0);
    t.fly();
    t.game.cur = {K_COLOR, 0};
    t.game.nxt = {K_COLOR, 0};
    t.game.powers[K_BOMB] = 1;
    t.game._select_power(K_BOMB);
    t.game.fire();
    EXPECT_EQ(t.game.powers[K_BOMB], 0);
    EXPECT_EQ(t.game.power, NO_POWER);
    EXPECT_EQ(t.game._shot->kind, K_BOMB);
    EXPECT_EQ(t.game.cur.col, 0);
}

TEST(BubbleShot, BesideOneBallOfItsColourABallSettlesBesideTwoTheyBurst) {
    TestGame one({"RB........", "G........"});
    one.land_at({2, 0}, K_COLOR, 1);
    EXPECT_EQ(rows_of(one.game.board)[0], "RBB.......");
    EXPECT_TRUE(one.fx.played("tick"));
    EXPECT_EQ(one.game.streak, 0);

    TestGame two({"RBB.......", "G........"});
    two.land_at({3, 0}, K_COLOR, 1);
    EXPECT_EQ(rows_of(two.game.board)[0], "R.........");
    EXPECT_EQ(two.game.score, 30);
    EXPECT_EQ(two.fx.popped.size(), 3u);
}

TEST(BubbleShot, ARainbowOnTheBoardJoinsTheGroupAndGivesARainbowPower) {
    TestGame t({"RR@.......", "B........"});
    const int rainbows = t.game.powers[K_RAINBOW];
    t.land_at({3, 0}, K_COLOR, 0);
    EXPECT_EQ(t.fx.popped.size(), 4u);
    EXPECT_EQ(t.game.powers[K_RAINBOW], rainbows + 1);
    EXPECT_TRUE(t.fx.showed("+1 curcubeu"));
}

TEST(BubbleShot, ALandingRainbowTakesTheColourOfTheBiggestGroupBesideIt) {
    // (3,1) touches (3,0), the end of a red group of four, and (4,0), a blue group of two.
    TestGame t({"RRRRBB....", "........."});
    t.land_at({3, 1}, K_RAINBOW);
    // Red, the larger, wins: the rainbow becomes red and bursts with the group.
    EXPECT_EQ(rows_of(t.game.board)[0], "....BB....");
    EXPECT_EQ(t.game.score, 50);

    TestGame lonely({"*#.......G"});
    lonely.land_at({0, 1}, K_RAINBOW);
    const Ball* b = lonely.game.board.balls.find({0, 1});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, K_COLOR);
    EXPECT_LT(b->col, lonely.game.ncolors);
    EXPECT_EQ(lonely.game.streak, 0);
}

TEST(BubbleShot, ABombInOpenSpaceRemovesOnlyItselfAndCountsAsAHit) {
    TestGame t({"RRR.......", "B........"});
    t.land_at({8, 0}, K_BOMB);
    EXPECT_EQ(t.fx.popped, (std::vector<Cell>{{8, 0}}));
    EXPECT_EQ(t.game.streak, 1);
    EXPECT_EQ(t.game.score, 10 + 15);
    EXPECT_TRUE(t.fx.played("boom"));
}

TEST(BubbleShot, ABombWithinAnotherBombsBlastGoesOffTooAndEachCountsOnce) {
    Random global(3);
    BubbleGame g(global);
    g.start_classic(1);
    lay(g.board, {"RR*RRRRRRR", "RRRRRRRRR", "RR*RRRRRRR", "RRRRRRRRR", "RRRRRRRRRR"});
    ShotTally tally;
    g._remove_cells({{2, 0}}, tally);
    // The bomb at (2,2) lies at 1.73 below the first one: its blast of 13 joins the first's 8.
    EXPECT_EQ(tally.bomb, 2);
    EXPECT_EQ(tally.pop, 15);
    EXPECT_FALSE(g.board.balls.has({2, 4}));  // reached by the second blast only
    EXPECT_TRUE(g.board.balls.has({0, 0}));
    EXPECT_TRUE(g.board.balls.has({1, 2 + 2}));
    EXPECT_TRUE(g.board.balls.has({6, 0}));
}

TEST(BubbleShot, ARemovalShattersTheCrystalsBesideItAndTheirNeighboursInTurn) {
    TestGame t({"RR.##....G", "........."});
    t.land_at({2, 0}, K_COLOR, 0);
    EXPECT_EQ(t.fx.popped.size(), 5u);  // three reds, then two crystals, each one burst
    EXPECT_EQ(t.game.score, 50);
    EXPECT_TRUE(t.fx.played("crack"));
    EXPECT_EQ(rows_of(t.game.board)[0], ".........G");
}

TEST(BubbleShot, CutOffBallsFallWithoutGoingOffOrGivingPowers) {
    // (3,1) hangs from (3,0) alone; the bomb and rainbow below it, and the crystal below them,
    // hang through it.
    TestGame t({"RRR......G", "...B.....", "...*@", "...#"});
    const auto powers = t.game.powers;
    t.land_at({3, 0}, K_COLOR, 0);
    EXPECT_EQ(t.fx.popped.size(), 4u);
    EXPECT_EQ(t.fx.fell, (std::vector<Cell>{{3, 1}, {3, 2}, {4, 2}, {3, 3}}));
    EXPECT_EQ(t.game.powers, powers);
    EXPECT_FALSE(t.fx.played("boom"));
    EXPECT_FALSE(t.fx.showed("+1 curcubeu"));
    EXPECT_TRUE(t.fx.played("wee"));
    EXPECT_EQ(t.game.score, 4 * 10 + 4 * 25);
}

TEST(BubbleShot, ACrystalThroughNothingTalliesZeroAndCountsAsAMiss) {
    TestGame t({"R........B"});
    t.game.powers[K_CRYSTAL] = 1;
    t.game._select_power(K_CRYSTAL);
    t.game.aim = 0.0f;
    t.game.fire();
    t.fly();
    EXPECT_EQ(t.game.misses, 1);
    EXPECT_EQ(t.game.score, 0);
    EXPECT_EQ(t.game.board.balls.size(), 2u);  // a crystal never joins the board
}

TEST(BubbleShot, ACrystalThroughABombScoresOnlyTheBombButTheFallStillCounts) {
    // Straight up along x = 0: the bomb at (4,1), then the row-0 balls above it.
    TestGame t({"RRRRRRR...", "....*.B..", "", "", "", "", "", "B"});
    t.game.powers[K_CRYSTAL] = 1;
    t.game._select_power(K_CRYSTAL);
    t.game.aim = 0.0f;
    t.game.fire();
    t.fly();
    // The bomb's blast took (3..6, 0); (6,1) hung by (6,0) only and fell, and so did (0,7).
    EXPECT_TRUE(t.fx.played("boom"));
    EXPECT_EQ(rows_of(t.game.board)[0], "RRR.......");
    EXPECT_EQ(t.game.streak, 1);
    EXPECT_EQ(t.game.score, 10 + 25 * 2);
}

TEST(BubbleShot, OpeningTheMenuDuringAFlightDiscardsTheShotUnscored) {
    TestGame t({"RRRRRRRRRR"});
    t.game.fire();
    t.game._move_shot(0.05f);
    t.game.discard_shot();
    EXPECT_FALSE(t.game._shot);
    EXPECT_EQ(t.game.score, 0);
    EXPECT_EQ(t.game.board.balls.size(), 10u);
}

}  // namespace
