/*
 * Drives whole rounds through HudHarness and checks what the results step leaves behind: the table
 * and podium, records, experience, score posts and the choice of what comes next. A test sets the
 * plan, session and show first, calls start(), then either plays to the end or reaches RUNNING and
 * forces the results. After that it steps frames, because the winner's voice and the automatic
 * continue depend on time. Clients skip the local outcome and take a ResultsRecord from the host
 * instead.
 */
#include "round/results/results.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "round/hud_fixture.h"
#include "round/racer/racer.h"
#include "round/results/records.h"
#include "round/results/results_record.h"
#include "round/results/results_vote.h"
#include "round/services/session.h"
#include "temp_path.h"

using namespace hud_test;
using round_test::TestSetup;

namespace {

// The scripts weaken from 1.0 for racer 0 down to 0.72 for racer 7, so the finishing order is
// known in advance.
TestSetup graded_race() {
    TestSetup s;
    s.scripts.clear();
    for (int i = 0; i < 8; ++i) s.scripts.push_back(round_test::run_forward(1.0f - 0.04f * i));
    return s;
}

// The second racer never moves, which leaves a ranking with exactly one finisher.
TestSetup one_runner() {
    TestSetup s;
    s.scripts = {round_test::run_forward(), round_test::stand_still()};
    return s;
}

// The 400 steps bound the wait, so a round that never starts fails instead of hanging. A failed
// ASSERT returns from this helper only, not from the calling test.
void to_running(HudHarness& h) {
    for (int i = 0; i < 400 && h.main().state() != Main::State::RUNNING; ++i) h.step();
    ASSERT_EQ(h.main().state(), Main::State::RUNNING);
}

// Ends the round now with the player first over the line in `time`.
void player_finishes_first(HudHarness& h, float time) {
    Main& m = h.main();
    const double now = m.race_time();
    // The finish is stamped with the race clock, so the clock is set to the wanted time for this
    // one call. It is put back before the results are shown.
    m.set_race_time(time);
    m.record_finish(*m.player());
    m.set_race_time(now);
    m._show_results();
}

// An offline session that remembers the score posts it was asked for.
class PostLog final : public Session {
public:
    // Answers inside the call itself, so whoever listens for the reply hears it before post_score
    // returns. The post is logged first.
    void post_score(std::string_view level, double time) override {
        posts.emplace_back(std::string(level), time);
        ScoreReply r;
        r.improved = true;
        r.place = 3;
        emit_score_posted(r);
    }

    std::vector<std::pair<std::string, double>> posts;
};

// The prefix differs from the one in the records tests, so equal test names cannot collide. Only
// the directory is made; a test that wants an earlier record saves one first.
struct TempDir {
    TempDir() {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = temp_path("zibo_results_" + test);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file() const { return (path / "zibo_record.cfg").string(); }
    std::filesystem::path path;
};

}  // namespace

TEST(Results, FullRaceEndsWithTableConsoleAndPodium) {
    ConsoleLog console;
    HudHarness h(graded_race());
    // The plan starts with autotest on, and the screen would then move on by itself; tests that
    // look at a resting results screen switch it off.
    h.round.plan.autotest_on = false;
    ASSERT_TRUE(h.start().racers().size() == 8);
    ASSERT_TRUE(h.run_to_end());
    const ResultsModel& r = h.results.model();
    EXPECT_TRUE(r.visible);
    EXPECT_EQ(r.rows.size(), 8u);
    EXPECT_EQ(r.podium.size(), 3u);
    EXPECT_EQ(r.title, "AI CASTIGAT!");  // nobody plays: the first racer is followed, and it is fastest
    EXPECT_TRUE(r.sound.empty());        // no local player, no title sound
    EXPECT_TRUE(r.xp_line.empty());      // nor experience
    EXPECT_EQ(h.show.xp_adds, 0);
    EXPECT_TRUE(console.has("=== REZULTAT race"));
    EXPECT_TRUE(console.has("1. BOT0 finished=true"));
    const std::vector<Racer*> podium = h.results.podium();
    for (Racer* racer : h.main().racers()) {
        // Control is taken from everyone, podium or not, while only the podium racers stay
        // visible.
        EXPECT_FALSE(racer->can_control);
        const bool on_podium = std::find(podium.begin(), podium.end(), racer) != podium.end();
        EXPECT_EQ(racer->is_visible(), on_podium);
    }
    EXPECT_EQ(h.sound.count("cheer"), 1);
    EXPECT_EQ(h.hud.model().dump().find("board:"), std::string::npos);  // the board is gone
}

TEST(Results, PodiumRacersStayOnTheirSteps) {
    TestSetup survival;  // survivors are not finished, so a knock reaches them
    survival.mode = LevelMode::SURVIVAL;
    // Nobody moves or falls, so the round ends when its three seconds run out and all eight are
    // still in.
    survival.round_time = 3.0;
    survival.scripts.assign(8, round_test::stand_still());
    HudHarness h(survival);
    h.round.plan.autotest_on = false;
    h.start();
    ASSERT_TRUE(h.run_to_end());
    const std::vector<Racer*> podium = h.results.podium();
    ASSERT_EQ(podium.size(), 3u);
    // A hazard's overlap list still holds the racers it touched on the course for one step: its
    // knock must not throw them off the podium.
    for (Racer* r : podium) r->knock({7.0f, 4.0f, 0.0f});
    // Three seconds at 60 frames each, long enough for a racer that did take the knock to be
    // carried off its step.
    h.frames(180);
    // First place stands in the middle, second to the left, third to the right. The tolerance of
    // 0.85 is half a step's width.
    const float step_x[] = {0.0f, -1.8f, 1.8f};
    for (size_t i = 0; i < podium.size(); ++i) {
        SCOPED_TRACE(podium[i]->racer_name);
        EXPECT_NEAR(podium[i]->global_position().x, step_x[i], 0.85f);  // the steps are 1.7 m wide
        EXPECT_FLOAT_EQ(podium[i]->stun, 0.0f);
    }
}

TEST(Results, WinnerSpeaksAfterAMomentInItsOwnVoice) {
    HudHarness h(graded_race());
    h.round.plan.autotest_on = false;
    h.start();
    ASSERT_TRUE(h.run_to_end());
    // Racers said "win" when they crossed the line; the podium line comes on top, 0.9 s later.
    const size_t before = h.sound.voices.size();
    // 50 frames are about 0.83 s, just short of the 0.9 s delay; ten more make 1.0 s and pass it.
    h.frames(50);
    EXPECT_EQ(h.sound.voices.size(), before);
    h.frames(10);
    ASSERT_FALSE(h.sound.voices.empty());
    EXPECT_NE(h.sound.voices.back().find(":win"), std::string::npos);
}

TEST(Results, PodiumHoldsOnlyFinishersInARace) {
    HudHarness h(one_runner());
    h.round.plan.autotest_on = false;
    h.start();
    ASSERT_TRUE(h.run_to_end());
    // The ranking also holds the racer that never finished, but in a race it must not fill an
    // empty step.
    EXPECT_EQ(h.results.podium().size(), 1u);
    EXPECT_EQ(h.results.model().podium.size(), 1u);
}

TEST(Results, KnockoutRaceQualifiesTheFinishersAndContinues) {
    HudHarness h(graded_race());
    h.show.show_mode = ShowMode::SHOW;
    // Eight runners for five places, so the cut falls inside the group of finishers.
    h.round.plan.q = 5;
    Main& m = h.start();
    ASSERT_TRUE(h.run_to_end());
    EXPECT_EQ(m.qualified().size(), 5u);
    for (Racer* r : m.qualified()) EXPECT_TRUE(r->finished);
    EXPECT_TRUE(m.can_continue());  // autotest keeps a show going without a player
    // A little over a second, which is enough for an unattended round to continue without a press.
    h.frames(70);
    EXPECT_EQ(h.results.next(), Results::Next::NEXT_ROUND);
    ASSERT_EQ(h.show.next_seats.size(), 5u);
    // The next round's seats keep the roster indices in qualifying order; they are not renumbered
    // from 0.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(h.show.next_seats[i], m.qualified()[i]->roster_idx);
}

TEST(Results, NewRecordAndLevelUpForTheLocalWinner) {
    TempDir dir;
    HudHarness h({}, dir.file());
    h.round.plan.autotest_on = false;
    h.round.plan.seats[0].is_player = true;
    // First place earns 26, and 45 + 26 = 71 passes the 50 at which level 2 begins.
    h.show.xp = 45;
    h.start();
    to_running(h);
    player_finishes_first(h, 61.26f);
    const ResultsModel& r = h.results.model();
    EXPECT_EQ(r.title, "AI CASTIGAT!");
    EXPECT_EQ(r.sound, "fanfare");
    EXPECT_EQ(r.footer_top, "RECORD NOU: 61.3 s!");
    EXPECT_EQ(h.show.xp, 71);
    EXPECT_EQ(r.xp_line.rfind("NIVEL NOU: 2!", 0), 0u) << r.xp_line;
    EXPECT_TRUE(r.xp_gold);
    EXPECT_EQ(h.sound.count("cheer"), 2);  // confetti and the level-up
    EXPECT_EQ(r.rows[0][1].color, hud_colors::GOLD);
    // The finish time is a float, so the stored double equals 61.26f and not 61.26; the suffix
    // matters in this exact comparison.
    EXPECT_EQ(Records(dir.file()).load("best"), 61.26f);
}

TEST(Results, SlowerTimeKeepsTheRecordAndCountsProgress) {
    TempDir dir;
    // Saved before the harness exists, as the best that the 70 s finish has to miss.
    ASSERT_TRUE(Records(dir.file()).save("best", 62.0));
    HudHarness h({}, dir.file());
    h.round.plan.autotest_on = false;
    h.round.plan.seats[0].is_player = true;
    h.start();
    to_running(h);
    player_finishes_first(h, 70.0f);
    EXPECT_EQ(h.results.model().footer_top, "Recordul tau: 62.0 s");
    // The time is slower than the record but the place is still first, so the full 26 is awarded
    // out of the 50 needed.
    EXPECT_EQ(h.results.model().xp_line, "+26 XP    Nivelul 1   (26 / 50)");
    EXPECT_DOUBLE_EQ(Records(dir.file()).load("best"), 62.0);
}

TEST(Results, NoExperienceInAutotest) {
    HudHarness h;
    // There is a local player who wins, so the autotest left on in the plan is the only thing
    // holding the award back.
    h.round.plan.seats[0].is_player = true;
    h.start();
    to_running(h);
    player_finishes_first(h, 50.0f);
    EXPECT_TRUE(h.results.model().xp_line.empty());
    EXPECT_EQ(h.show.xp_adds, 0);
}

TEST(Results, KnockedOutOfAnOfflineShowCannotContinue) {
    TestSetup s;
    // The only script runs to the line; the local player stands still, fails to qualify and is out
    // of the show.
    s.scripts = {round_test::run_forward()};
    HudHarness h(s);
    h.round.plan.autotest_on = false;
    h.round.plan.seats[0].is_player = true;  // stands: no input, so no brain
    h.round.plan.q = 5;
    h.show.show_mode = ShowMode::SHOW;
    Main& m = h.start();
    ASSERT_TRUE(h.run_to_end());
    EXPECT_EQ(h.results.model().title, "ELIMINAT");
    EXPECT_EQ(h.results.model().sound, "womp");
    EXPECT_FALSE(m.can_continue());
    EXPECT_EQ(h.results.model().footer_bottom, "Start = show nou    Select = meniu");
    // Called directly in place of a button press. With no right to continue, an offline round that
    // is neither dedicated nor autotest falls through to a replay.
    h.results._continue(m);
    EXPECT_EQ(h.results.next(), Results::Next::REPLAY);
}

TEST(Results, ContinueTakesTheFirstMatchingCase) {
    struct Case {
        const char* what;
        bool can_continue, cup, dedicated, autotest;
        Results::Next want;
    };
    // The rows are in order of precedence, and the early ones also set flags of later ones: with
    // everything true the cup wins. The third row shows that a cup counts only while can_continue
    // holds, and that dedicated goes before autotest.
    const Case cases[] = {
        {"cup goes on", true, true, true, true, Results::Next::CUP_ROUND},
        {"show goes on", true, false, true, true, Results::Next::NEXT_ROUND},
        {"dedicated", false, true, true, true, Results::Next::LOBBY},
        {"autotest", false, false, false, true, Results::Next::QUIT},
        {"replay", false, false, false, false, Results::Next::REPLAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudHarness h;
        h.round.session.dedicated = c.dedicated;
        h.round.plan.autotest_on = c.autotest;
        h.show.show_mode = c.cup ? ShowMode::CUP : ShowMode::SHOW;
        Main& m = h.start();
        to_running(h);
        m._show_results();
        // _show_results has worked out its own answer by now; this replaces can_continue and keeps
        // the qualified list.
        m.set_results(m.qualified(), c.can_continue);
        h.results._continue(m);
        EXPECT_EQ(h.results.next(), c.want);
        h.results._continue(m);  // a second press changes nothing
        // Only the cup and show cases call on the show, so the count is 0 or 1; a 2 would mean the
        // second press started another round.
        EXPECT_LE(h.show.calls.size(), 1u);
        EXPECT_EQ(h.round.tree.is_quitting(), c.want == Results::Next::QUIT);
    }
}

TEST(Results, CupEndPodiumShowsTheBestOfTheStandings) {
    struct Case {
        const char* what;
        bool last;
        std::vector<int> podium;  // roster indices; empty: this round's first three
    };
    // Racers 6, 4 and 7 are among the slower ones in graded_race, so a podium taken from this
    // round's ranking could not pass as the cup's.
    const Case cases[] = {
        {"last round: the cup standings", true, {6, 4, 7}},
        {"cup goes on: this round's ranking", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudHarness h(graded_race());
        h.round.plan.autotest_on = false;
        h.show.show_mode = ShowMode::CUP;
        h.show.last = c.last;
        h.show.points = {{6, 100}, {4, 90}, {7, 80}};  // one round adds at most 10
        Main& m = h.start();
        ASSERT_TRUE(h.run_to_end());
        const std::vector<Racer*> podium = h.results.podium();
        ASSERT_EQ(podium.size(), 3u);
        // Read after the round has ended, when the finishing order is settled.
        const std::vector<Racer*> rank = m._ranking();
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            if (c.podium.empty()) {
                EXPECT_EQ(podium[i], rank[i]);
            } else {
                EXPECT_EQ(podium[i]->roster_idx, c.podium[i]);
            }
            EXPECT_EQ(h.results.model().podium[i], podium[i]->racer_name);
        }
    }
}

TEST(Results, XpTestShowsALevelUpToFourAndKeepsTheProfile) {
    struct Case {
        const char* what;
        bool autotest;
        bool player;
    };
    const Case cases[] = {
        {"autotest without a player", true, false},
        {"offline winner", false, true},
    };
    // The harness keeps only a pointer, so this object is declared outside the loop and outlives
    // each harness.
    const Os os({"zibo", "--xptest"}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudHarness h;
        h.os = &os;
        h.round.plan.autotest_on = c.autotest;
        h.round.plan.seats[0].is_player = c.player;
        h.show.xp = 45;
        h.start();
        to_running(h);
        player_finishes_first(h, 50.0f);
        const ResultsModel& r = h.results.model();
        // rfind with position 0 tests for a prefix. A real award would give 45 + 26 = 71 and level
        // 2, so the 4 can only come from the switch.
        EXPECT_EQ(r.xp_line.rfind("NIVEL NOU: 4!", 0), 0u) << r.xp_line;
        EXPECT_TRUE(r.xp_gold);
        // The level-up is for display only: nothing is added and the profile still holds 45.
        EXPECT_EQ(h.show.xp_adds, 0);
        EXPECT_EQ(h.show.xp, 45);
    }
}

TEST(Results, PostScoreInAutotestPostsTheFirstRankedTimeOnce) {
    struct Case {
        const char* what;
        bool with_switch;
        bool winner_finished;
        size_t posts;
    };
    const Case cases[] = {
        {"switch given, winner over the line", true, true, 1},
        {"no switch", false, true, 0},
        {"nobody finished", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Os os(c.with_switch ? std::vector<std::string>{"zibo", "--autotest", "--post-score"}
                                  : std::vector<std::string>{"zibo", "--autotest"},
                    {});
        // Declared before the harness, which points at it, so it is destroyed after it.
        PostLog net;
        HudHarness h;
        h.os = &os;
        h.round.plan.autotest_on = true;
        // With no local player, the post can only come from the unattended path that the switch
        // turns on.
        h.round.plan.seats[0].is_player = false;
        h.round.net = &net;
        Main& m = h.start();
        to_running(h);
        // Not the racer in the first seat, so the posted time must follow the ranking and not the
        // seat order.
        Racer* first = m.racers()[2];
        if (c.winner_finished) {
            // 42.5 is exact in both float and double, so the comparison below is not disturbed by
            // rounding.
            m.set_race_time(42.5);
            m.record_finish(*first);
        }
        m._show_results();
        // Extra frames would bring out a second post if the results sent one on each frame.
        h.frames(3);
        // Fatal, because posts[0] is read next.
        ASSERT_EQ(net.posts.size(), c.posts);
        if (c.posts == 1) {
            EXPECT_EQ(net.posts[0].first, h.show.score_id());
            EXPECT_DOUBLE_EQ(net.posts[0].second, 42.5);
        }
        EXPECT_EQ(h.show.xp_adds, 0) << "an unattended round awards nothing";
    }
}

TEST(Results, AutotestWithShotsWaitsForTheResultsShot) {
    const Os os({"zibo", "--autotest", "--shots"}, {});
    HudHarness h;
    h.os = &os;
    Main& m = h.start();
    to_running(h);
    m._show_results();
    // Two seconds, well past the 70 frames after which the unattended show above had continued, so
    // it is the pending shot that holds it back.
    h.frames(120);
    EXPECT_TRUE(h.results.shot_pending());
    EXPECT_EQ(h.results.next(), Results::Next::NONE);
    // Only reporting the shot releases the wait; the quit then follows on the next frame.
    h.results.shot_taken();
    h.frames(1);
    EXPECT_EQ(h.results.next(), Results::Next::QUIT);
}

TEST(Results, DedicatedServerContinuesAfterNineSeconds) {
    HudHarness h;
    h.round.session.play_host();
    h.round.session.dedicated = true;
    h.round.plan.autotest_on = false;
    Main& m = h.start();
    to_running(h);
    m._show_results();
    // 480 frames are 8 s and too early. The 61 after them make 541, one past the 540 of nine
    // seconds.
    h.frames(60 * 8);
    EXPECT_EQ(h.results.next(), Results::Next::NONE);
    h.frames(61);
    EXPECT_EQ(h.results.next(), Results::Next::LOBBY);
}

TEST(Results, ClientTakesTheHostsResultsOnce) {
    HudHarness h;
    h.round.session.play_client(2);
    h.round.plan.autotest_on = false;
    Main& m = h.start();
    ASSERT_EQ(m.racers().size(), 8u);
    ResultsRecord rec;
    rec.round_no = 1;
    // Racer 99 is in no roster. The record is still well formed, so it is accepted and only that
    // entry is passed over.
    rec.racers = {{5, true, 48.5, false, 0.0, 3}, {99, true, 1.0, false, 0.0, 0}};
    rec.rank = {5, 99, 0, 1};
    rec.qualified = {5};
    // The two refused deliveries must come before the good one: once results are presented,
    // is_presented could not tell whether they had been ignored.
    h.results.net_results(m, rec.to_value(), 3);  // not the host
    EXPECT_FALSE(h.results.is_presented());
    ResultsRecord other = rec;
    other.round_no = 2;
    h.results.net_results(m, other.to_value(), 1);  // another round
    EXPECT_FALSE(h.results.is_presented());
    h.results.net_results(m, rec.to_value(), 1);
    ASSERT_TRUE(h.results.is_presented());
    EXPECT_EQ(m.state(), Main::State::RESULTS);
    Racer* five = m.racers()[5];
    EXPECT_TRUE(five->finished);
    EXPECT_FLOAT_EQ(five->finish_time, 48.5f);
    EXPECT_EQ(five->falls, 3);
    ASSERT_EQ(m.qualified().size(), 1u);
    EXPECT_EQ(m.qualified()[0], five);
    // Four ranked indices minus the unknown 99 leave three rows; racers missing from the rank get
    // none.
    EXPECT_EQ(h.results.model().rows.size(), 3u);  // index 99 has no racer
    // Racer 5 qualified, but a client waits for the host, so it cannot continue and the footer
    // says so.
    EXPECT_FALSE(m.can_continue());
    EXPECT_EQ(h.results.model().footer_bottom, "Asteapta host-ul...    Select = iesi");
}

namespace {

// A vote whose state the test sets by hand, so no real vote has to be run.
class FixedVote final : public ResultsVote {
public:
    void start(Main& /*main*/) override { ++starts; }
    bool running() const override { return on; }
    bool on = false;
    int starts = 0;
};

}  // namespace

TEST(Results, TellsTheRoundWhetherItsVoteRuns) {
    EXPECT_FALSE(Results().vote_running());  // no vote at all
    FixedVote vote;
    // The other dependencies are null, so this question must be answered from the vote alone.
    Results results(ResultsDeps{nullptr, nullptr, &vote, {}});
    // Asked through the interface the round uses, not through Results itself.
    const RoundResults& seam = results;
    // Going back to false shows that the answer is read from the vote each time and not
    // remembered.
    for (bool on : {false, true, false}) {
        vote.on = on;
        EXPECT_EQ(seam.vote_running(), on);
    }
}
