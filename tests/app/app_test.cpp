/*
 * Runs the whole program without a display and judges it by its exit code, its console lines and
 * the files it leaves in a scratch data folder. In these runs 0 is a finished run, 1 a start that
 * found no display, and 2 an unattended run given a level or switch it cannot use. The fixture
 * collects the lines and empties the folder around each test, so a test that builds a second App
 * must clear the lines itself when it checks that something was not said.
 */
#include "app/app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "app/app_rig.h"
#include "engine/core/log.h"
#include "engine/render/offscreen_gl.h"

namespace {

// Every seed "from the clock" comes from this base, so each run plays the same.
constexpr uint64_t SEEDS = 11;

using app_test::headless_os;

class AppRun : public app_test::AppRig {};

}  // namespace

TEST_F(AppRun, AnUnattendedBasicRacePlaysToItsResultsAndEnds) {
    App app(headless_os({"--autotest", "--level=race"}, data), "", SEEDS);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(printed("ZIBO start, level=race"));
    EXPECT_TRUE(printed("=== REZULTAT race"));
}

// An unknown level gives 2, which a script can tell from the 1 of a missing display.
TEST_F(AppRun, UnattendedRunsOfLevelsThisBuildCannotPlayEndWithAnError) {
    App unknown(headless_os({"--autotest", "--level=nowhere"}, data), "", SEEDS);
    EXPECT_EQ(unknown.run(), 2);
}

TEST_F(AppRun, AnUnattendedRunStopsOnAWrongSwitchBeforeItsFirstScreen) {
    const render_test::DriverLeakPause pause;  // a picture switch opens the off-screen driver
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {{"--autotest", "--level=race", "--variant=12"}, "--variant=N: \"12\" is outside its range (0 to 9)"},
        {{"--autotest", "--levle=race"}, "unknown switch \"--levle=race\""},
        {{"--bubshot", "--window=10x10"}, "--window=WxH: \"10x10\" is outside its range (WxH, 64 to 4096 each side)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // The fixture gathers lines for the whole test, so those of the previous case have to go
        // before this one is judged.
        lines.clear();
        App app(headless_os(c.args, data), "", SEEDS);
        EXPECT_EQ(app.run(), 2);
        EXPECT_TRUE(said(c.said));
        // The switches are checked before the start line is printed, so its absence shows that the
        // run stopped early enough.
        EXPECT_FALSE(printed("ZIBO start"));
    }
}

TEST_F(AppRun, AnAttendedRunSaysWhichSwitchItIgnoresAndGoesOn) {
    App app(headless_os({"--hq=1"}, data), "", SEEDS);
    // An unattended run would end with 2 on a bad switch. Here the switch is reported and skipped,
    // and the 1 comes from the display check after it.
    EXPECT_EQ(app.run(), 1) << "on to the next check: there is no display";
    EXPECT_TRUE(said("--hq takes no value"));
}

TEST_F(AppRun, APlainStartWithoutADisplayEndsAtOnce) {
    App app(headless_os({}, data), "", SEEDS);
    EXPECT_EQ(app.run(), 1);
    EXPECT_FALSE(printed("ZIBO start"));
}

TEST_F(AppRun, PicturesWithoutADisplayAreDrawnOffScreen) {
    // Declared before the App and therefore destroyed after it, so the pause covers the program's
    // shutdown as well.
    const render_test::DriverLeakPause pause;
    App app(headless_os({"--menushot"}, data), "", SEEDS);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(printed("shot meniu"));
    const auto shot = std::filesystem::path(data) / "zibo" / "shot_meniu.png";
    // A missing picture ends the test here, because file_size() below throws when there is no
    // file.
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u) << "an empty capture writes no picture";
}

TEST_F(AppRun, TheProgramStartsInTheSavedLanguageUnlessTheSwitchForcesOne) {
    // The settings must be on disk before the App is built, and an ofstream does not create
    // folders. The unnamed stream on the next line closes at the end of its statement, so the text
    // is written out by then.
    std::filesystem::create_directories(std::filesystem::path(data) / "zibo");
    std::ofstream(std::filesystem::path(data) / "zibo" / "zibo_setari.cfg") << "[joc]\nlimba = \"fr\"\n";
    {
        // run() is not called: the language is already chosen and logged by the time the
        // constructor returns.
        App app(headless_os({"--autotest", "--level=nowhere"}, data), "", SEEDS);
        EXPECT_TRUE(said("interface language fr"));
    }
    // The first App logged "fr"; left in place, that line would fail the last check.
    lines.clear();
    App forced(headless_os({"--autotest", "--level=nowhere", "--lang=de"}, data), "", SEEDS);
    EXPECT_TRUE(said("interface language de"));
    EXPECT_FALSE(said("interface language fr"));
}

TEST_F(AppRun, TheCharacterScreensPictureSwitchesStartOnItAndSaveNoProfile) {
    const render_test::DriverLeakPause pause;
    App app(headless_os({"--kbshot"}, data), "", SEEDS);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(printed("shot tastatura"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "zibo" / "shot_tastatura.png"));
    // The picture run opens the character screen but must not leave a profile file behind.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data) / "zibo" / "zibo_profil.cfg"));
}

TEST_F(AppRun, TheTapTestOfTheTouchLayerTapsInARoundAndSavesItsPicture) {
    const render_test::DriverLeakPause pause;
    // The picture is expected as proof that the scripted taps were carried through during the
    // round; an exit code of 0 alone would not show it.
    App app(headless_os({"--autotest", "--touch", "--level=race", "--taps=d:150:330:50,560:366"}, data), "", SEEDS);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(printed("shot tap"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "zibo" / "shot_tap.png"));
}
