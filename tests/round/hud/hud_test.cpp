/*
 * Drives the round's display one update at a time and checks the model it fills: texts, pills,
 * hearts, lamp, board lines and beeps, plus the heart image. A typical case builds a HudHarness,
 * changes its plan, show or services, and calls start(), which creates the round from them. It
 * then sets the round's state and race time by hand and calls hud.update, so no physics has to run
 * and each text can be traced to one clock value. What start() reads has to be set before it;
 * racers, lamp and clock can be changed between updates.
 */
#include "round/hud/hud.h"

#include <gtest/gtest.h>

#include "round/hud_fixture.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/table_translator.h"

using namespace hud_test;
using round_test::TestSetup;

namespace {

// With 0 lives the first hurt puts a racer out; with 3 it costs one heart. The single script makes
// the racers stand still, so places and counts do not shift through movement.
TestSetup survival(int lives, double round_time) {
    TestSetup s;
    s.mode = LevelMode::SURVIVAL;
    s.lives = lives;
    s.round_time = round_time;
    s.scripts = {round_test::stand_still()};
    return s;
}

// Has to run before start(), which reads the plan's seats. The tests that hurt the player use it,
// so that player() is a racer with is_player set.
void seat_player(HudHarness& h) { h.round.plan.seats[0].is_player = true; }

// A flat arena whose signal lamp shows what the test sets.
class LampLevel final : public LevelBase, public BoardHooks {
public:
    // Eight spawn points one metre apart, from x = -3.5 to 3.5, one for each of the eight racers.
    void build() override {
        setup_env();
        platform(10.0f, -10.0f, 12.0f, 0.0f, {0.6f, 0.8f, 0.5f, 1.0f});
        for (int i = 0; i < 8; ++i) spawn_points.push_back({i - 3.5f, 0.5f, 0.0f});
    }
    // The level is its own hooks object, so the display reaches signal_state() through it. The
    // lamp is read afresh on each call, which lets a test change it between two updates.
    BoardHooks* board_hooks() override { return this; }
    SignalState signal_state() const override { return lamp; }
    SignalState lamp = SignalState::NONE;
};

}  // namespace

TEST(Hud, CountdownShowsEachNumberAndBeepsOnce) {
    HudHarness h;
    Main& m = h.start();
    struct Case {
        double t;
        const char* center;
        int beeps;
    };
    // The number is the time left rounded up: 2.5 s left still reads "3", and exactly 2.0 s reads
    // "2". The rows run in order on one display, so the beep column is a running total that grows
    // when the number changes, not with each update.
    const Case cases[] = {{-3.0, "3", 1}, {-2.5, "3", 1}, {-2.0, "2", 2}, {-1.2, "2", 2}, {-0.9, "1", 3}, {-0.01, "1", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        m.set_race_time(c.t);
        h.hud.update(m, 1.0 / 60.0);
        EXPECT_EQ(h.hud.model().center.text, c.center);
        EXPECT_EQ(h.hud.beeps(), c.beeps);
        // The display's own counter and the sounds that reached the sink have to agree, so a beep
        // that is counted but not played fails here.
        EXPECT_EQ(h.sound.count("beep"), c.beeps);
    }
}

TEST(Hud, ClockJumpBeepsOnceForTheNewNumber) {
    HudHarness h;
    Main& m = h.start();
    // Both updates pass a delta of zero, so number and beep come from the race time alone: 2.4 s
    // left rounds up to 3, then 1.6 s to 2.
    m.set_race_time(-2.4);
    h.hud.update(m, 0.0);
    m.set_race_time(-1.6);
    h.hud.update(m, 0.0);
    EXPECT_EQ(h.hud.model().center.text, "2");
    EXPECT_EQ(h.sound.count("beep"), 2);  // "3" then "2"
}

TEST(Hud, GraceWarningCountsTheSecondsLeft) {
    HudHarness h;
    Main& m = h.start();
    m.set_state(Main::State::RUNNING);
    m.set_race_time(10.0);
    // The first finish at 10.0 starts the wait for the others. At 35.3, 25.3 s of it have gone,
    // and the expected 15 fits a wait of 40 s with the remaining 14.7 rounded up.
    m.record_finish(*m.racers()[1]);
    m.set_race_time(35.3);
    h.hud.update(m, 0.0);
    EXPECT_EQ(h.hud.model().status_pill.text, "Grabeste-te! 15 s");
    EXPECT_TRUE(h.hud.model().status_pill.visible);
}

TEST(Hud, QualifierCountShowsInARaceWithoutFinishers) {
    HudHarness h;
    h.round.plan.q = 5;
    Main& m = h.start();
    m.set_state(Main::State::RUNNING);
    m.set_race_time(4.0);
    h.hud.update(m, 0.0);
    EXPECT_EQ(h.hud.model().status_pill.text, "Calificati: 0/5");
    // rfind with position 0 is a starts-with test. The place itself depends on where the racers
    // stand, so just the word is checked.
    EXPECT_EQ(h.hud.model().rank_pill.text.rfind("Loc ", 0), 0u);
    EXPECT_EQ(h.hud.model().time_pill.text, "4.0 s");
}

TEST(Hud, SurvivalTimeLeftRoundsUp) {
    HudHarness h(survival(0, 60.0));
    Main& m = h.start();
    m.set_state(Main::State::RUNNING);
    // Time left is 60 minus the race time, rounded up and held at zero: 59.2 leaves 0.8 and reads
    // 1, while 61.0 leaves -1 and reads 0.
    const std::pair<double, const char*> cases[] = {{0.0, "Mai sunt 60 s"}, {59.2, "Mai sunt 1 s"}, {61.0, "Mai sunt 0 s"}};
    for (const auto& [t, want] : cases) {
        SCOPED_TRACE(t);
        m.set_race_time(t);
        h.hud.update(m, 0.0);
        EXPECT_EQ(h.hud.model().time_pill.text, want);
    }
    // All eight are still in although the clock is past the end: the test calls the display's
    // update and does not step the round, so no end rule has run.
    EXPECT_EQ(h.hud.model().rank_pill.text, "In joc: 8/8");
}

TEST(Hud, ALevelCountingWhoIsInNamesItsPillSoOnlyWhenItOffersTheCount) {
    for (const bool counts : {true, false}) {
        SCOPED_TRACE(counts);
        TestSetup s = survival(2, 60.0);
        s.revive_at = glm::vec3(0.0f, 1.0f, 0.0f);
        s.counts_alive = counts;
        // The setup goes in when the harness is built, so each value of counts needs a fresh one.
        // Nothing else differs between the two passes, which pins the change of wording on
        // counts_alive.
        HudHarness h(s);
        Main& m = h.start();
        m.set_state(Main::State::RUNNING);
        m.set_race_time(1.0);
        h.hud.update(m, 0.0);
        EXPECT_EQ(h.hud.model().rank_pill.text, counts ? "Curati: 8/8" : "In joc: 8/8");
    }
}

TEST(Hud, HeartsAndBoardFollowLivesLeft) {
    HudHarness h(survival(3, 60.0));
    seat_player(h);
    Main& m = h.start();
    ASSERT_TRUE(m.player() && m.player()->is_player);
    m.set_state(Main::State::RUNNING);
    m.set_race_time(1.0);
    h.hud.update(m, 0.0);
    EXPECT_EQ(h.hud.model().hearts, (std::vector<bool>{true, true, true}));
    // hurt() returns true when the hit puts the racer out. Here two of three lives remain, so it
    // returns false, and the last heart empties first.
    EXPECT_FALSE(m.hurt(*m.player()));
    h.hud.update(m, 0.3);  // the board refreshes every 0.3 s
    EXPECT_EQ(h.hud.model().hearts, (std::vector<bool>{true, true, false}));
    const std::string board = h.hud.model().board_text();
    EXPECT_NE(board.find("[color=#ffe14d]"), std::string::npos);
    // The lives sit in their own colour tag inside the line's tag, hence the two closing tags.
    // Searching from the name on leaves the place number out of the check.
    EXPECT_NE(board.find(m.player()->racer_name + " [color=#ff6a88]2v[/color][/color]"), std::string::npos) << board;
}

TEST(Hud, EliminatedPlayerSeesTheWordForTwoSecondsThenTheFollowedName) {
    HudHarness h(survival(0, 60.0));
    seat_player(h);
    Main& m = h.start();
    m.set_state(Main::State::RUNNING);
    m.set_race_time(5.0);
    EXPECT_TRUE(m.hurt(*m.player()));
    // The race time stays at 5.0, so the word's two seconds are counted from the deltas: 1.0 is
    // still inside, and 1.0 + 1.1 = 2.1 is past them.
    h.hud.update(m, 1.0);
    EXPECT_EQ(h.hud.model().center.text, "ELIMINAT");
    h.hud.update(m, 1.1);
    EXPECT_FALSE(h.hud.model().center.visible);
    // With the player out, the view follows the first racer still in, which is racers()[1], and
    // the hint has to carry that name.
    const std::string want = "Privesti: " + m.racers()[1]->racer_name + "     Select = meniu";
    EXPECT_EQ(h.hud.model().hint.text, want);
}

TEST(Hud, HintNamesTheRacerFollowedInTheSameFrame) {
    HudHarness h(survival(0, 60.0));
    seat_player(h);
    Main& m = h.start();
    m.set_state(Main::State::RUNNING);
    m.set_race_time(5.0);
    EXPECT_TRUE(m.hurt(*m.player()));
    // One long update takes the display past the two seconds of the elimination word, so the
    // followed name is already the hint when the next racer goes out.
    h.hud.update(m, 2.5);
    ASSERT_EQ(h.hud.camera().followed(), m.racers()[1]);
    // The followed racer goes out: the hint moves on with the camera, not a frame later.
    m.racers()[1]->out = true;
    // A single short update has to change both camera target and hint. If the hint were made
    // before the camera chose its target, it would still name racers()[1].
    h.hud.update(m, 1.0 / 60.0);
    EXPECT_EQ(h.hud.camera().followed(), m.racers()[2]);
    EXPECT_EQ(h.hud.model().hint.text, "Privesti: " + m.racers()[2]->racer_name + "     Select = meniu");
}

TEST(Hud, SpectatorSeesTheCountdownThenNothingAndAlwaysItsHint) {
    HudHarness h;
    // A network game with no seat of this machine.
    h.round.session.is_active = true;
    // Spectating needs both settings: an active session and autotest off. player() still returns a
    // racer then, which the next lines rely on.
    h.round.plan.autotest_on = false;
    Main& m = h.start();
    ASSERT_TRUE(m.spectator());
    m.player()->out = true;  // the followed racer is the first one still in
    struct Row {
        Main::State state;
        double t;
        const char* center;
    };
    // At 0.5 s of running a player would read "START!", while a spectator's centre is empty. The
    // countdown numbers are the same for both.
    const Row rows[] = {{Main::State::COUNTDOWN, -2.5, "3"}, {Main::State::COUNTDOWN, -0.5, "1"},
                        {Main::State::RUNNING, 0.5, ""}, {Main::State::RUNNING, 20.0, ""}};
    // Built after start(), since the racers have no names to read before it. It ends in "iesi"
    // where the eliminated player's hint ends in "meniu".
    const std::string hint = "Esti eliminat - privesti: " + m.racers()[1]->racer_name + "     Select = iesi";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        m.set_state(row.state);
        m.set_race_time(row.t);
        h.hud.update(m, 1.0 / 60.0);
        EXPECT_EQ(h.hud.model().center.text, row.center);
        EXPECT_EQ(h.hud.model().rank_pill.text, "Spectator");
        EXPECT_EQ(h.hud.model().hint.text, hint);
        EXPECT_FALSE(h.hud.model().board_visible);
    }
}

TEST(Hud, FinishedPlayerSeesItsPlace) {
    HudHarness h;
    Main& m = h.start();
    m.set_state(Main::State::RUNNING);
    m.set_race_time(30.0);
    // record_finish takes the current race time, so the clock is set before each call. racers()[3]
    // at 30.0 comes first, which makes the player at 31.0 number 2.
    m.record_finish(*m.racers()[3]);
    m.set_race_time(31.0);
    m.record_finish(*m.player());
    h.hud.update(m, 0.0);
    EXPECT_EQ(h.hud.model().center.text, "SOSIT #2");
    EXPECT_EQ(h.hud.model().time_pill.text, "31.0 s");
}

TEST(Hud, StartTextThenLevelCentreText) {
    HudHarness h;
    Main& m = h.start();
    m.set_state(Main::State::RUNNING);
    m.set_race_time(0.5);
    h.hud.update(m, 0.0);
    EXPECT_EQ(h.hud.model().center.text, "START!");
    EXPECT_TRUE(h.hud.model().banner_title.visible);
    // The start word and the banner title, both up at 0.5 s, have gone by 2.5 s, and the centre
    // stays hidden when there is nothing else to show.
    m.set_race_time(2.5);
    h.hud.update(m, 0.0);
    EXPECT_FALSE(h.hud.model().center.visible);
    EXPECT_FALSE(h.hud.model().banner_title.visible);
    EXPECT_FALSE(h.hud.model().intro.visible);
}

TEST(Hud, IntroNamesTheRoundAndQualifiers) {
    HudHarness h;
    // Label and qualifier count are set before start(); the intro joins them with a line break and
    // is up during the countdown.
    h.show.label = "Runda 1/3";
    h.round.plan.q = 5;
    Main& m = h.start();
    m.set_race_time(-2.0);
    h.hud.update(m, 0.0);
    EXPECT_EQ(h.hud.model().intro.text, "Runda 1/3\nSe califica: 5");
    EXPECT_TRUE(h.hud.model().intro.visible);
}

TEST(Hud, ToastLastsItsTimeAlsoDuringResults) {
    HudHarness h;
    Main& m = h.start();
    // The toast is raised after the round has ended, so its timer has to go on running in the
    // results state too.
    ASSERT_TRUE(h.run_to_end());
    m.toast("salut");
    EXPECT_TRUE(h.hud.model().toast.visible);
    h.frames(131);  // 2.18 s
    EXPECT_TRUE(h.hud.model().toast.visible);
    // 131 + 3 = 134 frames are 2.23 s, so the toast's end lies between 2.18 s and 2.23 s.
    h.frames(3);
    EXPECT_FALSE(h.hud.model().toast.visible);
    EXPECT_EQ(h.hud.model().frame_line.text.rfind("FPS ", 0), 0u);
}

TEST(Hud, HintLegendFollowsTheKeyboard) {
    // The two empty braces take the default setup and records, to reach the platform argument. No
    // update follows, so start() alone has to fill the hint.
    HudHarness h({}, {}, KeyPlatform::KBD);
    h.start();
    EXPECT_EQ(h.hud.model().hint.text.rfind("Spatiu = sari", 0), 0u) << h.hud.model().hint.text;
}

TEST(Hud, HeartImageFillsTheMiddleAndLeavesCornersClear) {
    const Image img = Hud::heart_image(Hud::HEART_FULL);
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 32);
    const uint8_t* middle = img.pixel(16, 16);
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[3], 255);
    EXPECT_EQ(img.pixel(0, 0)[3], 0);
    EXPECT_EQ(img.pixel(31, 31)[3], 0);
    // The two lobes leave a notch at the top centre.
    EXPECT_EQ(img.pixel(16, 0)[3], 0);
}

TEST(Hud, SignalLampShowsTheLevelsStateWhileRunning) {
    HudHarness h;
    LampLevel* level = nullptr;
    // The factory has to be registered before start(), which looks the level up by the plan's
    // name. The plain pointer is taken before ownership passes on, so it is good for as long as
    // the round keeps the level.
    h.round.levels.add("lamp", [&level] {
        auto made = std::make_unique<LampLevel>();
        level = made.get();
        return made;
    });
    h.round.plan.level = "lamp";
    Main& m = h.start();
    ASSERT_NE(level, nullptr);
    struct Case {
        SignalState state;
        bool running;
        bool visible;
        const char* word;
        glm::vec4 color;
    };
    const glm::vec4 off{0.5f, 0.5f, 0.5f, 1.0f};
    // Hiding the lamp does not clear it: the STOP row during the countdown still carries its word
    // and colour. NONE gives an empty word and grey.
    const Case cases[] = {
        {SignalState::GO, true, true, "MERGI!", {0.2f, 0.9f, 0.3f, 1.0f}},
        {SignalState::WARN, true, true, "ATENTIE!", {1.0f, 0.82f, 0.15f, 1.0f}},
        {SignalState::STOP, true, true, "STAI!", {1.0f, 0.22f, 0.2f, 1.0f}},
        {SignalState::NONE, true, false, "", off},
        {SignalState::STOP, false, false, "STAI!", {1.0f, 0.22f, 0.2f, 1.0f}},  // not during the countdown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << " running=" << c.running);
        level->lamp = c.state;
        m.set_state(c.running ? Main::State::RUNNING : Main::State::COUNTDOWN);
        h.hud.update(m, 0.0);
        // Offered and visible are separate: this level offers a lamp in each row, even where the
        // lamp is not shown.
        EXPECT_TRUE(h.hud.model().lamp_offered);
        EXPECT_EQ(h.hud.model().lamp_visible, c.visible);
        EXPECT_EQ(h.hud.model().lamp_word.text, c.word);
        EXPECT_EQ(h.hud.model().lamp_color, c.color);
    }
}

TEST(Hud, TextsComeThroughTheRoundsTranslator) {
    // Declared before the harness, which keeps a pointer to it, so it is destroyed after it. The
    // table's keys are the patterns with %d in them, so a text has to be translated before its
    // numbers are filled in.
    const round_test::TableTranslator tr({{"START!", "GO!"}, {"Loc %d/%d", "Place %d/%d"}, {" afara", " out"}});
    HudHarness h;
    h.translator = &tr;
    Main& m = h.start();
    m.set_state(Main::State::RUNNING);
    m.set_race_time(0.5);
    // Puts one racer out so that the board has a status word to translate.
    m.racers()[7]->out = true;
    h.hud.update(m, 0.0);
    EXPECT_EQ(h.hud.model().center.text, "GO!");
    EXPECT_EQ(h.hud.model().rank_pill.text.rfind("Place ", 0), 0u) << h.hud.model().rank_pill.text;
    EXPECT_NE(h.hud.model().board_text().find(m.racers()[7]->racer_name + " out"), std::string::npos)
        << h.hud.model().board_text();
}

TEST(Hud, HeartPixelsFollowTheCurve) {
    // f = (u^2 + v^2 - 1)^3 - u^2 v^3 per pixel centre: inside below -0.05, the rim up to 0.06.
    enum Kind { INSIDE, RIM, CLEAR };
    struct Case {
        int x, y;
        Kind kind;
    };
    // The same column goes from clear at y = 0 to rim at 3 and inside at 14, while both lobes are
    // already filled at y = 4. A heart drawn upside down or off centre fails some of these rows.
    const Case cases[] = {
        {16, 16, INSIDE}, {16, 14, INSIDE}, {8, 4, INSIDE},  {23, 4, INSIDE}, {9, 1, INSIDE},  // lobes reach the top
        {16, 3, RIM},     {16, 28, RIM},    {3, 13, RIM},    {28, 13, RIM},                    // notch, tip, sides
        {16, 0, CLEAR},   {16, 30, CLEAR},  {1, 16, CLEAR},  {0, 0, CLEAR},   {31, 31, CLEAR},
    };
    struct Colours {
        glm::vec4 col;
        uint8_t fill[4];
    };
    // The expected bytes are the colour's parts scaled to 255. The empty heart's alpha of 204 is
    // 0.8 of 255, so it lets some background through.
    const Colours fills[] = {{Hud::HEART_FULL, {255, 77, 107, 255}}, {Hud::HEART_EMPTY, {115, 115, 140, 204}}};
    // The rim is the same opaque colour for both hearts, whatever the fill's alpha.
    const uint8_t rim[4] = {33, 28, 77, 255};
    for (const Colours& fc : fills) {
        const Image img = Hud::heart_image(fc.col);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
            const uint8_t* p = img.pixel(c.x, c.y);
            // Clear pixels are zero in all four channels, so no fill colour is left behind under a
            // zero alpha.
            const uint8_t clear[4] = {0, 0, 0, 0};
            const uint8_t* want = c.kind == INSIDE ? fc.fill : c.kind == RIM ? rim : clear;
            for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], want[i]) << "channel " << i;
        }
    }
}

// A room server's display: its frames neither fill the texts nor beep.
TEST(Hud, UnseenDisplayLeavesTheModelAndBeepsNot) {
    HudHarness h;
    Main& m = h.start();
    HudDeps deps;
    deps.unseen = true;
    Hud unseen(deps);
    // The round was started with h.hud as its display, so this second one is attached and updated
    // by hand.
    unseen.setup(m);
    m.set_race_time(-3.0);
    // Taken just before the update, because the count may already hold beeps from the other
    // display.
    const int beeps_before = h.sound.count("beep");
    unseen.update(m, 1.0 / 60.0);
    EXPECT_EQ(unseen.model().center.text, "");
    EXPECT_EQ(unseen.model().rank_pill.text, "");
    EXPECT_EQ(unseen.beeps(), 0);
    EXPECT_EQ(h.sound.count("beep"), beeps_before);
    // The control: the same round at the same clock does fill a seen display, so the empty texts
    // above come from the unseen setting and not from the moment chosen.
    h.hud.update(m, 1.0 / 60.0);
    EXPECT_EQ(h.hud.model().center.text, "3") << "a seen display fills the same frame";
}
