// Picture-puzzle rounds on the virtual clock: stepping tiles, the win and its hold, the results,
// the team pushes, the bot, the bots' rounds in every world, and a client's view.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "levels/party/puzzle/puzzle_brain.h"
#include "levels/party/puzzle/puzzle_fixture.h"
#include "round/results/results.h"

namespace {

using puzzle_test::Puzzle;

// The red board's tile i for a racer standing on it.
glm::vec3 on(const LevelPuzzle& l, int t, int i) { return l.tile_pos(t, i) + glm::vec3(0.3f, 0.5f, -0.2f); }

// A step comes from a change between two ticks: a new tile under the racer, or the floor regained
// after a jump. The test therefore sets a place and a floor flag with hold and lets the clock run,
// once for the change and longer to show that nothing repeats.
TEST(PuzzleRound, EnteringOrLandingOnATileStepsItOnceStandingStillDoesNot) {
    Puzzle p(0);
    LevelPuzzle& l = *p.level;
    ASSERT_TRUE(p.to_running());
    p.park_all();
    Racer& r = p.racer(0);
    ASSERT_EQ(l.team(r), 0);
    p.step();
    // Taken after the start of the round, so that only the cues of the steps below are counted.
    const size_t sounds = p.round.sounds.played.size();
    Puzzle::hold(r, on(l, 0, 0), true);
    p.step();
    EXPECT_EQ(l.boards[0][0], 1);
    p.step(5);
    EXPECT_EQ(l.boards[0][0], 1);
    // The next tile of the row, then a jump in place: one step each.
    Puzzle::hold(r, on(l, 0, 1), true);
    p.step();
    EXPECT_EQ(l.boards[0][1], 1);
    // One metre up with the floor flag off, over the same tile: three ticks in the air change
    // nothing, and only the landing below counts.
    Puzzle::hold(r, on(l, 0, 1) + glm::vec3(0.0f, 1.0f, 0.0f), false);
    p.step(3);
    EXPECT_EQ(l.boards[0][1], 1);
    Puzzle::hold(r, on(l, 0, 1), true);
    p.step();
    EXPECT_EQ(l.boards[0][1], 2);
    // Off the board and back onto the same tile steps it again.
    Puzzle::hold(r, {-1.0f, 0.5f, 0.0f}, true);
    p.step();
    Puzzle::hold(r, on(l, 0, 1), true);
    p.step();
    // The third step on this tile wraps round: 0, 1, 2 and back to 0.
    EXPECT_EQ(l.boards[0][1], 0);
    EXPECT_EQ(l.boards[1], std::vector<int>(9, 0));
    // Each step a cue for the local player: "pop" on the picture's colour, else "tick".
    const auto& played = p.round.sounds.played;
    ASSERT_EQ(played.size() - sounds, 4u);
    // The colours reached, in the order of the steps: tile 0 goes to 1, then tile 1 goes to 1, 2
    // and 0. The pitches follow as 1.1, 1.1, 1.2 and 1.0.
    const int colours[] = {1, 1, 2, 0};
    const int tiles[] = {0, 1, 1, 1};
    for (size_t k = 0; k < 4; ++k) {
        const auto& s = played[sounds + k];
        EXPECT_EQ(s.name, colours[k] == l.target[static_cast<size_t>(tiles[k])] ? "pop" : "tick");
        EXPECT_EQ(s.db, -8.0f);
        EXPECT_NEAR(s.pitch, 1.0f + 0.1f * static_cast<float>(colours[k]), 1e-6);
    }
}

TEST(PuzzleRound, ARedTileOfThePictureMatchesAtOnceABlueOneTakesTwoSteps) {
    Puzzle p(3);
    LevelPuzzle& l = *p.level;
    int red = 0;
    for (int c : l.target) red += c == 0 ? 1 : 0;
    // Both boards start all red (0), so each red square of the picture already matches before
    // anyone has moved, and the two teams start level.
    EXPECT_EQ(l.good(0), red);
    EXPECT_EQ(l.good(1), red);
    EXPECT_EQ(l.status_text(), "ROSII " + std::to_string(red) + "/16  -  " + std::to_string(red) + "/16 ALBASTRII");
    const auto blue = std::find(l.target.begin(), l.target.end(), 2);
    // Without a blue square the index below would lie past the end of the board, so the test stops
    // here.
    ASSERT_NE(blue, l.target.end());
    const int i = static_cast<int>(blue - l.target.begin());
    l.step_tile(1, i, nullptr);
    // The first step only brings the tile from 0 to 1, while the picture wants 2.
    EXPECT_EQ(l.good(1), red);
    l.step_tile(1, i, nullptr);
    EXPECT_EQ(l.good(1), red + 1);
}

// Both teams finish in the same tick, which tests the tie rule. A win also moves the race clock
// forward, so the ordinary time limit ends the round after the short hold.
TEST(PuzzleRound, BothBoardsDoneInOneStepRedWinsAndTheRoundEndsTwoAndAHalfSecondsLater) {
    Puzzle p(1);
    LevelPuzzle& l = *p.level;
    ASSERT_TRUE(p.to_running());
    p.park_all();
    p.step(60 * 10);
    // The first tile is left one step short, for example 0 where the picture has 1, so a single
    // entry completes the board.
    p.all_but_one(0);
    p.all_but_one(1);
    Racer& red = p.racer(2);
    Racer& blue = p.racer(3);
    ASSERT_EQ(l.team(red), 0);
    ASSERT_EQ(l.team(blue), 1);
    Puzzle::hold(red, on(l, 0, 0), true);
    Puzzle::hold(blue, on(l, 1, 0), true);
    p.step();
    EXPECT_EQ(l.winner, 0);
    // Blue's step still counts although red wins. A win freezes the boards, so it must not take
    // effect between the two steps of one tick.
    EXPECT_EQ(l.good(1), 9);
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0], (Value::Array{Value("win"), Value(0)}));
    EXPECT_EQ(p.round.sounds.count("fanfare"), 1);
    EXPECT_EQ(p.round.sounds.played.back().db, -2.0f);
    ASSERT_EQ(p.round.texts.toasts.size(), 1u);
    EXPECT_EQ(p.round.texts.toasts[0], "ROSII au terminat tabloul!");
    EXPECT_EQ(l.center_text(), "ROSII!");
    // Only about 10 s were played; the win sets the clock to 90 - 2.5 = 87.5. The tolerance covers
    // the one tick of 1/60 s that may be added.
    EXPECT_NEAR(p.main().race_time(), 87.5, 0.02);
    // Nothing changes on the boards any more, while racers go on walking.
    const auto boards = l.boards;
    // Tile 4 already matches, so a step taken here would spoil the finished board and show up in
    // the comparison.
    Puzzle::hold(red, on(l, 0, 4), true);
    p.step(60);
    EXPECT_EQ(l.boards, boards);
    EXPECT_EQ(p.main().state(), Main::State::RUNNING);
    // Three seconds after the win in all, past the 2.5 s hold; the check above was made after one.
    p.step(60 * 2);
    ASSERT_EQ(p.main().state(), Main::State::RESULTS);
    for (const Racer* r : p.main().racers()) EXPECT_EQ(r->out, l.team(*r) == 1);
    EXPECT_EQ(p.main().out_order().size(), 4u);
    // The losers' text shows their own count, which is full here even though they lost.
    EXPECT_EQ(l.result_text(blue), std::optional<std::string>("ALBASTRII: 9/9"));
}

TEST(PuzzleRound, AtTheTimeLimitMoreMatchingTilesWinAndEqualCountsMarkNobody) {
    for (const bool equal : {true, false}) {
        SCOPED_TRACE(equal);
        Puzzle p(5);
        LevelPuzzle& l = *p.level;
        ASSERT_TRUE(p.to_running());
        p.park_all();
        if (!equal) {
            // One more matching tile for blue.
            const auto other = std::find_if(l.target.begin(), l.target.end(), [](int c) { return c != 0; });
            ASSERT_NE(other, l.target.end());
            l.boards[1][static_cast<size_t>(other - l.target.begin())] = *other;
        }
        // Half a second before the 90 s limit, so the 60 ticks below cross it.
        p.main().set_race_time(89.5);
        p.step(60);
        ASSERT_EQ(p.main().state(), Main::State::RESULTS);
        // Running out of time does not set the winner, which stays -1. The team is decided from
        // the counts instead, and -1 there means a draw.
        EXPECT_EQ(l.winner, -1);
        EXPECT_EQ(l.deciding_team(), equal ? -1 : 1);
        EXPECT_EQ(p.main().out_order().size(), equal ? 0u : 4u);
        // Racer 0 is red, so it reads the losing title when blue is one tile ahead.
        EXPECT_EQ(l.result_title(&p.racer(0)), std::optional<std::string>(equal ? "EGAL!" : "ECHIPA TA A PIERDUT"));
    }
}

TEST(PuzzleRound, BotsPushRivalsOnTheirOwnBoardHarder) {
    Puzzle p(0);
    LevelPuzzle& l = *p.level;
    ASSERT_TRUE(p.to_running());
    p.park_all();
    Racer& red = p.racer(0);
    Racer& blue = p.racer(1);
    Puzzle::hold(blue, on(l, 0, 4), true);
    EXPECT_EQ(l.push_urge(red, blue), std::optional<double>(0.5));
    // The urge depends on where the rival stands, not the pusher. Red is parked off the boards, so
    // blue gains little from pushing it.
    EXPECT_EQ(l.push_urge(blue, red), std::optional<double>(0.04));
    Puzzle::hold(blue, on(l, 1, 4), true);
    EXPECT_EQ(l.push_urge(red, blue), std::optional<double>(0.04));
}

TEST(PuzzleRound, TheBotStepsOnAnUnmatchedTileOfItsBoardAndStandsStillWithoutOne) {
    Puzzle p(2);
    LevelPuzzle& l = *p.level;
    ASSERT_TRUE(p.to_running());
    Racer& r = p.racer(4);
    PuzzleBrain* b = PuzzleBrain::of(r);
    ASSERT_NE(b, nullptr);
    const int own = l.team(r);
    // Keeps the prank timer from running out during the test, so the bot picks from its own board
    // and not the rivals'.
    b->prank_t = 100.0;
    // No goal yet, which makes the next update choose a tile afresh.
    b->tile = -1;
    b->update(r, 1.0 / 60.0);
    ASSERT_GE(b->tile, 0);
    EXPECT_EQ(b->board, own);
    EXPECT_NE(l.boards[static_cast<size_t>(own)][static_cast<size_t>(b->tile)], l.target[static_cast<size_t>(b->tile)]);
    // Stick +y is world -z, hence the turned sign below. A positive dot only asks that the bot
    // head roughly toward the tile, less than 90 degrees off.
    const glm::vec3 to = l.tile_pos(own, b->tile) - r.global_position();
    EXPECT_GT(glm::dot(glm::vec2(to.x, -to.z), r.move_input), 0.0f);
    // A finished board leaves no candidate.
    l.boards[static_cast<size_t>(own)] = l.target;
    b->tile = -1;
    b->update(r, 1.0 / 60.0);
    EXPECT_EQ(b->tile, -1);
    EXPECT_EQ(r.move_input, glm::vec2(0.0f));
}

TEST(PuzzleRound, InEveryWorldTheBotsPlayToAWinningTeam) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Puzzle p(w, 200u + static_cast<uint32_t>(w));
        LevelPuzzle& l = *p.level;
        // The cap lies a little beyond the 90 s limit, so a round that never ends fails the check
        // below instead of looping forever.
        for (int i = 0; i < 60 * 95 && p.main().state() != Main::State::RESULTS; ++i) p.step();
        ASSERT_EQ(p.main().state(), Main::State::RESULTS);
        const int won = l.deciding_team();
        // A draw would give -1, so each of these seeded rounds must end with one team ahead.
        ASSERT_GE(won, 0);
        for (const Racer* r : p.main().racers()) {
            if (l.team(*r) != won) {
                EXPECT_TRUE(r->out);
            }
        }
    }
}

TEST(PuzzleRound, AClientShowsTheHostsBoardsAndHearsTheWinQuieter) {
    Puzzle host(0);
    Puzzle client(0, 11, puzzle_test::Role::CLIENT);
    LevelPuzzle& c = *client.level;
    ASSERT_TRUE(host.to_running());
    // Written straight into the host's board, so the client can learn of it only through the array
    // passed on below.
    host.level->boards[1][2] = 2;
    c.net_level_set(host.level->net_level());
    client.step();
    EXPECT_EQ(c.shown(1, 2), 2);
    c.net_event({Value("win"), Value(1)});
    EXPECT_EQ(c.winner, 1);
    EXPECT_EQ(client.round.sounds.count("fanfare"), 1);
    // The host plays the same fanfare at -2 dB, and raises the toast that the client leaves out
    // here.
    EXPECT_EQ(client.round.sounds.played.back().db, -4.0f);
    EXPECT_TRUE(client.round.texts.toasts.empty());
    EXPECT_EQ(c.center_text(), "ALBASTRII!");
    // Teams are 0 and 1, so a winner of 2 is ignored and the earlier one stays.
    c.net_event({Value("win"), Value(2)});
    EXPECT_EQ(c.winner, 1);
}

}  // namespace
