/*
 * Checks the coloured text lines of the live board. LiveBoard::line makes one racer's line from
 * the round, the show and a given place, and tick refills the whole list at a fixed pace. The
 * cases set racer fields directly, since a line depends on the current values and not on how they
 * came about.
 */
#include "round/hud/live_board.h"

#include <gtest/gtest.h>

#include "round/hud_fixture.h"
#include "round/racer/racer.h"

using namespace hud_test;

namespace {

// A flat arena that paints racers by team and tags one racer.
class TeamLevel final : public LevelBase, public BoardHooks {
public:
    void build() override {
        mode = LevelMode::SURVIVAL;
        round_time = 60.0;
        platform(10.0f, -20.0f, 12.0f, 0.0f, {0.6f, 0.8f, 0.5f, 1.0f});
        for (int i = 0; i < 8; ++i) spawn_points.push_back({i - 3.5f, 0.5f, 0.0f});
    }
    BoardHooks* board_hooks() override { return this; }
    // Even roster indices are team 0, drawn red, and odd ones team 1, drawn blue.
    std::optional<int> team_of(const Racer& r) const override { return r.roster_idx % 2; }
    // A racer without a tag gives nullopt, which leaves the board to its usual status words.
    std::optional<std::string> live_status(const Racer& r) const override {
        return r.roster_idx == 2 ? std::optional<std::string>("cu steag") : std::nullopt;
    }
};

}  // namespace

TEST(LiveBoard, LinesCarryPlaceNameStatusAndColour) {
    HudHarness h;
    Main& m = h.start();
    Racer& p = *m.player();
    Racer& other = *m.racers()[1];
    Racer& done = *m.racers()[2];
    Racer& gone = *m.racers()[3];
    done.finished = true;
    done.finish_time = 41.6f;
    gone.out = true;
    struct Case {
        const Racer* r;
        int place;
        std::string want;
    };
    // The place is printed as passed in, not worked out from the racer. The finish time is rounded
    // to whole seconds, 41.6 to 42.
    const Case cases[] = {
        {&p, 1, "[color=#ffe14d]1. " + p.racer_name + "[/color]"},
        {&other, 2, "[color=#ffffff]2. " + other.racer_name + "[/color]"},
        {&done, 3, "[color=#ffffff]3. " + done.racer_name + " 42s[/color]"},
        {&gone, 8, "[color=#8a8a9a]8. " + gone.racer_name + " afara[/color]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(LiveBoard::line(m, &h.show, *c.r, c.place), c.want);
    }
}

TEST(LiveBoard, CupModeAddsPointsInGold) {
    HudHarness h;
    h.show.show_mode = ShowMode::CUP;
    Main& m = h.start();
    // Points are kept by roster index, not by place or position in racers().
    h.show.points[m.player()->roster_idx] = 18;
    EXPECT_EQ(LiveBoard::line(m, &h.show, *m.player(), 1),
              "[color=#ffe14d]1. " + m.player()->racer_name + " [color=#ffe14d]18p[/color][/color]");
}

TEST(LiveBoard, RefreshesEveryThreeTenths) {
    HudHarness h;
    Main& m = h.start();
    LiveBoard board;
    std::vector<std::string> lines;
    // The first tick fills the lines even with a delta of zero. After that the deltas add up: 0.2
    // is too early, 0.2 + 0.11 = 0.31 is past the 0.3 s.
    EXPECT_TRUE(board.tick(m, &h.show, 0.0, lines));
    EXPECT_EQ(lines.size(), m.racers().size());
    EXPECT_FALSE(board.tick(m, &h.show, 0.2, lines));
    EXPECT_TRUE(board.tick(m, &h.show, 0.11, lines));
}

TEST(LiveBoard, TeamColoursGiveWayOnlyToThePlayer) {
    HudHarness h;
    h.round.levels.add("teams", [] { return std::make_unique<TeamLevel>(); });
    h.round.plan.level = "teams";
    Main& m = h.start();
    ASSERT_EQ(m.racers().size(), 8u);
    Racer& red = *m.racers()[2];
    red.out = true;
    struct Case {
        const Racer* r;
        std::string prefix;
    };
    // The player has a team as well, yet stays yellow. Without teams a racer that is out would be
    // grey.
    const Case cases[] = {
        {m.player(), "[color=#ffe14d]"},
        {m.racers()[1], "[color=#80b0ff]"},
        {&red, "[color=#ff8080]"},  // out, still in its team colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r->racer_name);
        EXPECT_EQ(LiveBoard::line(m, &h.show, *c.r, 1).rfind(c.prefix, 0), 0u);
    }
    // The level's own status takes the place of " afara", though the racer is out.
    EXPECT_EQ(LiveBoard::line(m, &h.show, red, 3), "[color=#ff8080]3. " + red.racer_name + " cu steag[/color]");
}

TEST(LiveBoard, LivesShowForRacersStillInAndStartFull) {
    struct Case {
        int level_lives;
        int lives;  // -1: never hurt
        bool out;
        const char* tail;
    };
    // -1 stands for full lives, so it shows the level's 3. Zero lives still show as "0v", being
    // out replaces the count, and a level without lives shows none even if the racer holds 2.
    const Case cases[] = {
        {3, -1, false, " [color=#ff6a88]3v[/color]"}, {3, 2, false, " [color=#ff6a88]2v[/color]"},
        {3, 0, false, " [color=#ff6a88]0v[/color]"},  {3, 1, true, " afara"},
        {0, -1, false, ""},                           {0, 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level_lives << " " << c.lives << (c.out ? " out" : ""));
        round_test::TestSetup s;
        s.mode = LevelMode::SURVIVAL;
        s.lives = c.level_lives;
        s.round_time = 60.0;
        HudHarness h(s);
        Main& m = h.start();
        Racer& r = *m.racers()[1];
        r.lives = c.lives;
        r.out = c.out;
        const std::string colour = c.out ? "#8a8a9a" : "#ffffff";
        EXPECT_EQ(LiveBoard::line(m, &h.show, r, 2), "[color=" + colour + "]2. " + r.racer_name + c.tail + "[/color]");
    }
}
