/*
 * Checks how the program enters and leaves the bubble game: which program names and switches start
 * on it, which of them can run without a display, and what a picture run may write. The static
 * questions of BubbleScreen are asked directly. The others run a whole App in a scratch folder,
 * either to its end with run() or frame by frame, so that the test can act on the current screen
 * in between.
 */
#include "app/bubble_screen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

#include "app/app.h"
#include "bubble/bubble.h"
#include "bubble/bubble_game.h"
#include "app/app_rig.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/render/offscreen_gl.h"
#include "frontend/menu_screen.h"

namespace {

constexpr uint64_t SEEDS = 17;

using app_test::headless_os;

class BubbleInApp : public app_test::AppRig {};

}  // namespace

// The file name alone is enough, with or without folders and .exe, and so is a bubble switch under
// any name, even an empty one. A switch such as --autotest does not count.
TEST(BubbleScreen, TheProgramNameOrABubbleSwitchStartsTheRunOnTheBubbleGame) {
    struct Case {
        std::vector<std::string> args;
        std::string exe;
        bool bubble;
    };
    const std::vector<Case> cases = {
        {{}, "/usr/games/zibo-bule", true},
        {{}, "build/release/zibo-bule", true},
        {{}, "zibo-bule.exe", true},
        {{}, "build/release/zibo", false},
        {{}, "", false},
        {{"--autotest"}, "zibo", false},
        {{"--bubtest"}, "zibo", true},
        {{"--bubdaily"}, "zibo", true},
        {{"--bubtop"}, "", true},
        {{"--bubsnap"}, "zibo", true},
        {{"--bubshot", "--bubwin"}, "zibo", true},
        {{"--bubpost"}, "zibo", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exe + (c.args.empty() ? "" : " " + c.args[0]));
        const Os os(c.args, {});
        EXPECT_EQ(BubbleScreen::starts_here(os, c.exe), c.bubble);
    }
    // Starting on the bubble game and running unattended are separate questions: --bubdaily
    // answers yes to the first and no to the second, so it still needs a display.
    EXPECT_TRUE(BubbleScreen::unattended(Os({"--bubtest"}, {})));
    EXPECT_TRUE(BubbleScreen::unattended(Os({"--bubsnap"}, {})));
    EXPECT_FALSE(BubbleScreen::unattended(Os({"--bubdaily"}, {})));
}

// Both limits are included: 64x4096 is taken, 63 and 4097 are not. The whole text must fit the
// form, so a trailing x is refused. A missing switch and a malformed one both give no size, so
// this result alone does not tell them apart.
TEST(BubbleScreen, AWindowSizeIsTwoSidesFrom64To4096) {
    struct Case {
        std::string arg;
        std::optional<glm::ivec2> size;
    };
    const std::vector<Case> cases = {
        {"--window=640x900", glm::ivec2(640, 900)}, {"--window=64x4096", glm::ivec2(64, 4096)},
        {"--window=63x480", std::nullopt},          {"--window=640x4097", std::nullopt},
        {"--window=640x480x", std::nullopt},        {"--window=wide", std::nullopt},
        {"--window=-640x480", std::nullopt},        {"--window=", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(BubbleScreen::window_size(Os({c.arg}, {})), c.size);
    }
    EXPECT_EQ(BubbleScreen::window_size(Os({}, {})), std::nullopt);
}

TEST(BubbleScreen, TheBallColoursAndTheRacerPaletteStayApartInTheProgram) {
    // The racers' palette is named COLORS too; linked into one program, each keeps its own values.
    BallMeshes meshes;
    const MeshPtr blue = meshes.mesh(K_COLOR, 1);
    ASSERT_TRUE(blue);
    bool found = false;
    for (const Vertex& v : blue->vertices()) {
        // The two blues differ by 0.15 in red and 0.2 in green, a distance of 0.25, so the
        // tolerance of 0.0001 cannot take one for the other.
        if (glm::distance(glm::vec3(v.color), glm::vec3(0.15f, 0.55f, 1.0f)) < 1e-4f) found = true;
    }
    EXPECT_TRUE(found) << "the bubble game's blue is (0.15, 0.55, 1.0), not the racers' (0.3, 0.75, 1.0)";
}

// The program name starts one run and a switch the other. Both lead to the bubble game, and both
// end with 1 because neither is unattended.
TEST_F(BubbleInApp, WithoutADisplayOnlyTheUnattendedSwitchesRun) {
    App plain(headless_os({}, data), "/opt/zibo-bule", SEEDS);
    EXPECT_EQ(plain.run(), 1);
    EXPECT_TRUE(said("use --bubtest"));
    App daily(headless_os({"--bubdaily"}, data), "zibo", SEEDS);
    EXPECT_EQ(daily.run(), 1);
}

TEST_F(BubbleInApp, LeavingTheBubbleGameShowsTheMainMenuInTheSameProcess) {
    App app(headless_os({"--bubtest", "--bubtop"}, data), "zibo", SEEDS);
    // start() and frame() are called by hand instead of run(), which would play to the end without
    // giving the test a chance to pick from the menu.
    ASSERT_TRUE(app.start());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(app.frame());
    auto* bubble = dynamic_cast<Bubble*>(app.tree().screen());
    ASSERT_NE(bubble, nullptr) << "the run starts on the bubble screen";
    EXPECT_EQ(bubble->game().state, BubbleState::MENU);
    // The run was started with --bubtop, so the score board is closed first and the menu pick
    // comes after it.
    bubble->_close_top();
    bubble->_menu_pick("back");
    // The change of screen is given a few frames to happen. The bubble pointer is not used after
    // them, since the tree then shows another screen.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.frame());
    EXPECT_NE(dynamic_cast<MenuScreen*>(app.tree().screen()), nullptr);
    app.to_bubble();
    // to_bubble() is followed by a frame before the tree is asked for its screen.
    ASSERT_TRUE(app.frame());
    EXPECT_NE(dynamic_cast<Bubble*>(app.tree().screen()), nullptr) << "and it can be opened again";
}

TEST_F(BubbleInApp, AForcedWinTakesItsPictureAndWritesNeitherTheProfileNorTheBubbleSave) {
    const render_test::DriverLeakPause pause;
    App app(headless_os({"--bubshot", "--bubwin"}, data), "zibo-bule", SEEDS);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(printed("shot bule"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "zibo" / "shot_bule.png"));
    // The won level's experience (8 + 2 x 1) is not the player's: the files stay unwritten.
    EXPECT_EQ(file("zibo_profil.cfg").find("xp=10"), std::string::npos) << file("zibo_profil.cfg");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data) / "zibo" / "zibo_bule.cfg"));
}
