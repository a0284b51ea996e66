/*
 * Runs the round's test tooling inside simulated rounds and checks what it logs, which pictures it
 * takes and when it forces the results. A test builds a Rig, may edit its plan or session, and
 * then calls start(), which hands the tooling and the results to a new Main. Edits belong before
 * start(), since the start line and the shot plan depend on them. Frames then move the round on,
 * and the checks read the captured log lines, the files in the rig's folder and the tooling's own
 * state. Where a single check of the shot plan matters, a test calls Main::process directly
 * instead of running whole frames.
 */
#include "round/switches/test_switches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/render/world_environment.h"
#include "round/racer/racer.h"
#include "round/results/results.h"
#include "round/round_harness.h"

using namespace round_test;

namespace {

// An arena that never ends by itself and counts its `before_results` calls.
class Arena final : public LevelBase, public SurvivalHooks {
public:
    explicit Arena(int* before) : _before(before) {}
    void build() override {
        // A time limit beyond any test and a count that never falls: no end rule ever holds.
        mode = LevelMode::SURVIVAL;
        round_time = 1.0e9;
        setup_env();
        platform(10.0f, -30.0f, 12.0f, 0.0f, {0.6f, 0.8f, 0.5f, 1.0f});
        for (int i = 0; i < 8; ++i) spawn_points.push_back({i - 3.5f, 0.5f, 0.0f});
    }
    SurvivalHooks* survival_hooks() override { return this; }
    // Counts racers marked `out` too, where TestLevel skips them, so a racer dropping out doesn't
    // lower the count.
    int alive_count() const override { return static_cast<int>(main()->racers().size()); }
    void before_results() override { ++*_before; }

private:
    // Not owned: points at Rig::before, so a test can read the count without reaching the level
    // object.
    int* _before;
};

void keep_line(std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); }

Image tiny_image() {
    Image img;
    img.width = 2;
    img.height = 2;
    // 2 x 2 pixels at 4 bytes each make 16 bytes.
    img.rgba.assign(16, 200);
    return img;
}

// A round with the tooling and real results wired as the app does, frames included.
struct Rig {
    explicit Rig(std::vector<std::string> args = {}, std::map<std::string, std::string> env = {},
                 std::string level = "arena", TestSetup setup = {})
        : h(std::move(setup)), os(std::move(args), std::move(env)) {
        // The process id keeps test runs side by side apart, the counter the rigs within one run.
        folder = std::filesystem::temp_directory_path() /
                 ("zibo_switches_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        h.levels.add("arena", [this] { return std::make_unique<Arena>(&before); });
        // h.setup is read when the level is made, not here. The null log turns TestLevel's notes
        // off.
        h.levels.add("final", [this] { return std::make_unique<TestLevel>(h.setup, nullptr); });
        // A course under the shifting maze's id, for its shot placed by the finish line.
        h.levels.add("shiftmaze", [this] { return std::make_unique<TestLevel>(h.setup, nullptr); });
        h.plan.level = std::move(level);
        // Two seats: the start line prints them as jucatori=2, the reports as BOT0 and BOT1.
        h.plan.alive_list.resize(2);
        TestSwitchesDeps d;
        d.driver = "null";
        d.capture = [] { return tiny_image(); };
        d.shot_folder = folder.string();
        d.on_results_shot = [this] { results.shot_taken(); };
        d.frame_figures = [] { return FrameFigures{{12, 3456, 7}, 1.5, 2.26}; };
        sw = std::make_unique<TestSwitches>(std::move(d));
        zlog::set_sink(&keep_line, &lines);
    }
    ~Rig() {
        // The sink holds a raw pointer to `lines`, so it is cleared here, before the members are
        // destroyed.
        zlog::set_sink(nullptr, nullptr);
        std::error_code ec;
        // With an error_code, file system errors don't throw out of the destructor. A folder that
        // was never created is no error.
        std::filesystem::remove_all(folder, ec);
    }

    Main& start() {
        RoundServices s = h.services();
        s.os = &os;
        s.test_switches = sw.get();
        s.results = &results;
        auto made = std::make_unique<Main>(s);
        // Taken before the move, after which the tree owns the round and `made` is null.
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
        return *h.main;
    }

    void frame() {
        h.step();
        h.tree.frame_update(RoundHarness::STEP);
        h.tree.end_frame();
    }

    // Tests the condition before each frame and once more after the last. One that already holds
    // costs no frame, and one met by the last frame still counts; false means the frames ran out.
    bool run_until(const std::function<bool()>& done, int max_frames) {
        for (int i = 0; i < max_frames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    std::vector<std::string> lines_starting(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a starts-with test.
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }

    bool has_file(std::string_view name) const { return std::filesystem::exists(folder / name); }

    static inline int counter = 0;
    RoundHarness h;
    Os os;
    Results results;
    std::unique_ptr<TestSwitches> sw;
    std::filesystem::path folder;
    std::vector<std::string> lines;
    int before = 0;
};

// Turns seconds into frame budgets for run_until: 40 * FRAMES_PER_S allows 2400 frames.
constexpr int FRAMES_PER_S = 60;

}  // namespace

TEST(TestSwitches, StartLineAnnouncesTheRound) {
    Rig r;
    r.start();
    const auto starts = r.lines_starting("ZIBO start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], "ZIBO start, level=arena  jucatori=2 autotest=true driver=null net=-");
}

TEST(TestSwitches, AutotestReportsEveryTenSecondsOfRoundTime) {
    Rig r;
    Main& m = r.start();
    // 35 s lies between the third and the fourth report, so just the marks 10, 20 and 30 have
    // passed. The budget of 40 s leaves room for the countdown.
    ASSERT_TRUE(r.run_until([&] { return m.race_time() >= 35.0; }, 40 * FRAMES_PER_S));
    const auto reports = r.lines_starting("t=");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].rfind("t=10  BOT0 in y=", 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find(" | BOT1 in y="), std::string::npos) << reports[0];
    EXPECT_EQ(reports[1].substr(0, 6), "t=20  ");
    EXPECT_EQ(reports[2].substr(0, 6), "t=30  ");
}

TEST(TestSwitches, WithoutAutotestThereIsNoReportAndNoForcedEnd) {
    Rig r;
    r.h.plan.autotest_on = false;
    Main& m = r.start();
    // Past the 240 s at which a round with autotest is forced to its results.
    ASSERT_TRUE(r.run_until([&] { return m.race_time() >= 245.0; }, 250 * FRAMES_PER_S));
    EXPECT_TRUE(r.lines_starting("t=").empty());
    EXPECT_NE(m.state(), Main::State::RESULTS);
}

TEST(TestSwitches, RoundThatNeverEndsShowsResultsAt240WithoutBeforeResultsAndContinuesOneSecondLater) {
    Rig r;
    Main& m = r.start();
    ASSERT_TRUE(r.run_until([&] { return m.state() == Main::State::RESULTS; }, 250 * FRAMES_PER_S));
    EXPECT_TRUE(r.sw->forced_results());
    EXPECT_GT(m.race_time(), 240.0);
    EXPECT_LT(m.race_time(), 240.0 + 2 * RoundHarness::STEP);
    EXPECT_TRUE(r.results.is_presented());
    // The forced end goes around the level's hook, so its counter stays at zero.
    EXPECT_EQ(r.before, 0);
    const double at = m.race_time();
    ASSERT_TRUE(r.run_until([&] { return r.h.tree.is_quitting(); }, 5 * FRAMES_PER_S));
    // The race clock runs on during the results, so it can measure the wait.
    EXPECT_NEAR(m.race_time() - at, 1.0, 2 * RoundHarness::STEP);
    EXPECT_EQ(r.results.next(), Results::Next::QUIT);
}

TEST(TestSwitches, WithShotsTheResultsShotIsTakenBeforeTheRoundContinues) {
    Rig r({"--shots"});
    Main& m = r.start();
    EXPECT_TRUE(r.sw->results_shot_due());
    ASSERT_TRUE(r.run_until([&] { return m.state() == Main::State::RESULTS; }, 250 * FRAMES_PER_S));
    const double at = m.race_time();
    // 1.2 s is past the 1 s after which a round without shots goes on, but before the shot at
    // about 1.5 s, so the round must still be waiting.
    ASSERT_TRUE(r.run_until([&] { return m.race_time() - at > 1.2; }, 5 * FRAMES_PER_S));
    EXPECT_FALSE(r.h.tree.is_quitting()) << "continued before the results shot";
    EXPECT_FALSE(r.sw->results_shot_done());
    ASSERT_TRUE(r.run_until([&] { return r.h.tree.is_quitting(); }, 5 * FRAMES_PER_S));
    EXPECT_NEAR(m.race_time() - at, 1.5, 3 * RoundHarness::STEP);
    EXPECT_TRUE(r.sw->results_shot_done());
    EXPECT_TRUE(r.has_file("shot_rezultat_survival.png"));
    // The arena has no planned shots, so this is the only one. Its name ends in the mode, not in
    // the level id.
    EXPECT_EQ(r.lines_starting("shot "), std::vector<std::string>{"shot rezultat_survival"});
}

TEST(TestSwitches, WithoutAutotestShotsFollowThePlanButTakeNoResultsShot) {
    TestSetup s;
    s.mode = LevelMode::SURVIVAL;
    s.round_time = 16.0;
    s.scripts = {stand_still()};
    Rig r({"--shots"}, {}, "final", s);
    r.h.plan.autotest_on = false;
    Main& m = r.start();
    EXPECT_FALSE(r.sw->results_shot_due());
    ASSERT_TRUE(r.run_until([&] { return m.state() == Main::State::RESULTS; }, 20 * FRAMES_PER_S));
    // 3 s is twice the time after which the results shot comes with autotest, so a missing file
    // means that it was not merely late.
    for (int i = 0; i < 3 * FRAMES_PER_S; ++i) r.frame();
    EXPECT_EQ(r.sw->taken(), (std::vector<std::string>{"jeleu_start", "jeleu_mijloc"}));
    EXPECT_TRUE(r.has_file("shot_jeleu_start.png"));
    EXPECT_TRUE(r.has_file("shot_jeleu_mijloc.png"));
    EXPECT_FALSE(r.has_file("shot_rezultat_survival.png"));
}

TEST(TestSwitches, WithoutShotsNothingIsPlanned) {
    Rig r;
    // This level does have planned shots when --shots is given, so the empty plan comes from the
    // missing switch.
    r.h.plan.level = "final";
    r.start();
    EXPECT_TRUE(r.sw->plan().empty());
    EXPECT_FALSE(r.sw->results_shot_due());
}

// The test course's finish line is at z -100: the exit shot, 10 m before it, waits for z -90.
TEST(TestSwitches, AShotPlacedByTheFinishFiresThatFarBeforeTheLevelsFinishLine) {
    Rig r({"--shots"}, {}, "shiftmaze");
    r.h.plan.autotest_on = false;
    Main& m = r.start();
    const auto plan = r.sw->plan();
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[3].name, "fermecat_iesire");
    EXPECT_EQ(plan[3].kind, ShotKind::Z);
    // The course runs towards negative z, so a place before the finish has the larger z: -100 + 10
    // = -90.
    EXPECT_DOUBLE_EQ(plan[3].threshold, -90.0);
    ASSERT_TRUE(r.run_until([&] { return r.sw->taken().size() == 2; }, 20 * FRAMES_PER_S));
    // Placed by hand and followed by process() alone, without h.step(), so the shot check sees
    // just this position.
    m.player()->set_global_position({0.0f, 0.5f, -41.0f});
    m.process(RoundHarness::STEP);
    ASSERT_EQ(r.sw->taken().size(), 3u);
    // Half a metre short of the mark at -90, so nothing may fire yet; the next position, -90.5, is
    // half a metre past it.
    m.player()->set_global_position({0.0f, 1.5f, -89.5f});
    m.process(RoundHarness::STEP);
    EXPECT_EQ(r.sw->taken().size(), 3u);
    m.player()->set_global_position({0.0f, 1.5f, -90.5f});
    m.process(RoundHarness::STEP);
    EXPECT_EQ(r.sw->taken(),
              (std::vector<std::string>{"fermecat_start", "fermecat_mutare", "fermecat_mijloc", "fermecat_iesire"}));
    EXPECT_TRUE(r.has_file("shot_fermecat_iesire.png"));
}

TEST(TestSwitches, OnlyTheFirstShotIsTestedSoAnUnreachedPlaceHoldsBackLaterShots) {
    Rig r({"--shots"});
    Main& m = r.start();
    r.sw->set_plan({{ShotKind::Z, -500.0, "far"}, {ShotKind::T, 1.0, "early"}});
    // By 5 s the timed shot is long due, but it stands second, and z -500 is not reached, so
    // neither fires.
    ASSERT_TRUE(r.run_until([&] { return m.race_time() >= 5.0; }, 10 * FRAMES_PER_S));
    EXPECT_TRUE(r.sw->taken().empty());
    m.player()->set_global_position({0.0f, 0.5f, -501.0f});
    m.process(RoundHarness::STEP);
    EXPECT_EQ(r.sw->taken(), std::vector<std::string>{"far"});
    // With "far" gone, the timed shot is in front and fires at the next check.
    m.process(RoundHarness::STEP);
    EXPECT_EQ(r.sw->taken(), (std::vector<std::string>{"far", "early"}));
    EXPECT_TRUE(r.sw->plan().empty());
}

TEST(TestSwitches, AtMostOneShotFiresPerFrame) {
    Rig r({"--shots"});
    Main& m = r.start();
    r.sw->set_plan({{ShotKind::T, 1.0, "a"}, {ShotKind::T, 1.0, "b"}, {ShotKind::T, 1.0, "c"}});
    // At 2.0 s all three thresholds of 1.0 s have passed, so only the limit per frame spreads the
    // shots over three calls, in plan order.
    m.set_race_time(2.0);
    for (size_t n = 1; n <= 3; ++n) {
        m.process(RoundHarness::STEP);
        EXPECT_EQ(r.sw->taken().size(), n);
    }
    EXPECT_EQ(r.lines_starting("shot "), (std::vector<std::string>{"shot a", "shot b", "shot c"}));
}

TEST(TestSwitches, NetworkClientShootsTwoTimedShotsOfTheRound) {
    Rig r({"--shots"}, {}, "final");
    r.h.session.play_client(2);
    r.start();
    const auto plan = r.sw->plan();
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].name, "client_r1_a");
    EXPECT_EQ(plan[1].name, "client_r1_b");
    // Compares the last 10 characters, the length of net=client.
    EXPECT_EQ(r.lines_starting("ZIBO start").at(0).substr(r.lines_starting("ZIBO start")[0].size() - 10), "net=client");
}

TEST(TestSwitches, ClientTickReportsButNeverForcesResults) {
    Rig r({}, {}, "arena");
    r.h.session.is_active = r.h.session.client = true;
    Main& m = r.start();
    // 250 s is past the forced end and past many ten-second marks, yet the single tick writes one
    // report, not one for each mark missed.
    m.set_race_time(250.0);
    r.sw->tick(m);
    EXPECT_NE(m.state(), Main::State::RESULTS);
    EXPECT_EQ(r.lines_starting("t=").size(), 1u);
}

TEST(TestSwitches, FrameRateReportEveryFiveSeconds) {
    Rig r;
    Main& m = r.start();
    // 660 steps at 60 a second make 11 s, which hold the marks at 5 s and 10 s.
    for (int i = 0; i < 11 * FRAMES_PER_S; ++i) m.process(RoundHarness::STEP);
    const auto fps = r.lines_starting("FPS");
    ASSERT_EQ(fps.size(), 2u);
    EXPECT_EQ(fps[0].substr(0, 10), "FPS 60  t=");
    // The numbers come from the rig's frame_figures; 2.26 is printed with one decimal, as 2.3.
    EXPECT_NE(fps[0].find("  dc=12 vtx=3456 obj=7 cpu=1.5/2.3ms"), std::string::npos) << fps[0];
}

TEST(TestSwitches, ZiboOffIsAppliedAtStartUp) {
    Rig r({}, {{"ZIBO_OFF", "fog"}});
    Main& m = r.start();
    EXPECT_FALSE(m.level()->env.get()->environment().fog_enabled);
    EXPECT_EQ(r.lines_starting("ZIBO_OFF"), std::vector<std::string>{"ZIBO_OFF fog"});
}

TEST(TestSwitches, DebugAddsTheMeshLinesAndRacerCoordinates) {
    zlog::set_debug(true);
    Rig r;
    r.start();
    // The debug flag is global, so it is reset before the first ASSERT: a failing one leaves the
    // test at once and would keep debug on for the tests after it.
    zlog::set_debug(false);
    ASSERT_EQ(r.lines_starting("MESHES arena ").size(), 1u);
    EXPECT_NE(r.lines_starting("MESHES arena ")[0].find(" decor_vtx="), std::string::npos);
    ASSERT_EQ(r.lines_starting("MESH_CATS {").size(), 1u);
    EXPECT_NE(r.lines_starting("MESH_CATS {")[0].find("\"MeshInstance:arena\""), std::string::npos);
}

TEST(TestSwitches, SavedShotIsAPngInTheDataFolder) {
    Rig r;
    ASSERT_TRUE(r.sw->_save_shot("probe"));
    EXPECT_TRUE(r.has_file("shot_probe.png"));
    EXPECT_EQ(r.lines_starting("shot "), std::vector<std::string>{"shot probe"});
}

TEST(TestSwitches, BadShotsAreRefusedWithoutAFile) {
    Rig r;
    EXPECT_FALSE(r.sw->_save_shot("../escape"));
    // Here only the picture is unusable, and in the next case only the folder, so each refusal has
    // a single cause.
    TestSwitches empty_capture(TestSwitchesDeps{"null", {}, [] { return Image{}; }, false, r.folder.string(), {}});
    EXPECT_FALSE(empty_capture._save_shot("blank"));
    TestSwitches no_folder(TestSwitchesDeps{"null", {}, [] { return tiny_image(); }, false, "", {}});
    EXPECT_FALSE(no_folder._save_shot("nowhere"));
    EXPECT_FALSE(r.has_file("shot_blank.png"));
    EXPECT_TRUE(r.lines_starting("shot ").empty());
}

TEST(TestSwitches, BottomUpCapturesAreFlippedIntoTopDownRows) {
    Image img;
    img.width = 1;
    img.height = 3;
    // One pixel to a row, with the row's number in all four bytes, so the row order can be read
    // off: 1, 2, 3 becomes 3, 2, 1.
    img.rgba = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
    Image same = img;
    TestSwitches::make_upright(same, false);
    EXPECT_EQ(same.rgba, img.rgba);
    TestSwitches::make_upright(img, true);
    EXPECT_EQ(img.rgba, (std::vector<uint8_t>{3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1}));
}

TEST(TestSwitches, AnInstanceServingTheNextRoundStartsAfresh) {
    Rig r({"--shots"});
    Main& m = r.start();
    ASSERT_TRUE(r.run_until([&] { return r.h.tree.is_quitting(); }, 250 * FRAMES_PER_S));
    // Makes sure there is something to clear; otherwise the checks after prepare() could hold
    // without any reset.
    ASSERT_TRUE(r.sw->forced_results());
    // Puts the same Main back before its start, so prepare() meets the tooling as the last round
    // left it.
    m.set_race_time(-3.0);
    m.set_state(Main::State::COUNTDOWN);
    r.sw->prepare(m);
    EXPECT_FALSE(r.sw->forced_results());
    EXPECT_FALSE(r.sw->results_shot_done());
    EXPECT_TRUE(r.sw->taken().empty());
}
