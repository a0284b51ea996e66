/*
 * Drives a ProfileScreen with simulated actions, keys and touches over a real Show, which loads
 * its profile from a file and saves it there. Each test builds a Rig, calls open() to put the
 * screen into the scene tree, then sends input and lets frames pass so that the screen can react.
 * Results are read from the screen's own state, from the Show's profile and from the file, because
 * an edit may reach one of them without reaching the others. Sounds, pictures and returns to the
 * menu are recorded by the rig rather than carried out.
 */
#include "frontend/character/profile_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>

#include "engine/physics/physics_world.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/translator.h"
#include "screen_rig.h"
#include "round/racer/racer.h"
#include "round/racer_test_fixture.h"
#include "round/services/offline_session.h"
#include "round/services/touch.h"
#include "round/show/show.h"

namespace {

constexpr double DT = 1.0 / 60.0;

// A character screen over a real show in a folder of its own; `profile` is written before the show
// reads it.
struct Rig : screen_test::ScreenRig {
    explicit Rig(std::vector<std::string> args = {}, std::string profile = "", std::string os_name = "Linux")
        : ScreenRig("zibo_profile_screen", std::move(args), {}, std::move(os_name), 7) {
        clock_follows = true;
        // An ofstream does not create missing folders, so the folder has to exist before the
        // profile is written.
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the Show below reads it. An empty profile leaves no file at all, which is the
        // first-start case.
        if (!profile.empty()) std::ofstream(dir / "zibo_profil.cfg") << profile;
        show = std::make_unique<Show>(data, rng, clock, os, session, router, PASS_THROUGH_TRANSLATOR);
    }
    // close() is called here while show, sound and world still exist. The base class's destructor
    // runs after these members are destroyed, and the screen was given pointers and references to
    // them.
    ~Rig() { close(); }
    // Call once per rig. The tree takes ownership of what is added, and the rig keeps plain
    // pointers for the checks. Without with_touch the touch service stays null.
    ProfileScreen& open(bool voices = true, bool with_touch = false) {
        if (with_touch) {
            Touch::Services t{input, os, PASS_THROUGH_TRANSLATOR};
            t.in_round = [] { return false; };
            touch = tree.root().add(std::make_unique<Touch>(std::move(t)));
        }
        ProfileScreen::Services s{input, *show, os, PASS_THROUGH_TRANSLATOR};
        s.sound = &sound;
        s.voices = voices;
        s.touch = touch;
        s.physics = &world;
        s.rng = &rng;
        s.clock = &clock;
        // Records the name and reports success, so picture runs go on without writing an image.
        s.save_shot = [this](std::string_view name) {
            shots.emplace_back(name);
            return true;
        };
        s.to_menu = [this] { ++menus; };
        screen = tree.root().add(std::make_unique<ProfileScreen>(std::move(s)));
        return *screen;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) ScreenRig::frame(DT);
    }
    // Sends a physical key rather than an action, so one press can reach both typing and the
    // actions bound to that key. Press and release get a frame each, so the next call starts with
    // the key up.
    void key(Key k) {
        input.key_event(k, true);
        frame();
        input.key_event(k, false);
        frame();
    }
    // Gives an empty string when the file does not exist.
    std::string file() const {
        std::ifstream in(dir / "zibo_profil.cfg");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string line(int k) const { return screen->shown().lines[static_cast<size_t>(k)].text; }

    OfflineSession session;
    // Held by pointer because the constructor body must write the profile first; a plain member
    // would be built before that body runs.
    std::unique_ptr<Show> show;
    racer_test::RecordingSink sound;
    PhysicsWorld world;
    Touch* touch = nullptr;
    ProfileScreen* screen = nullptr;
    std::vector<std::string> shots;
    int menus = 0;
};

constexpr const char* NAMED = "[profil]\nnume = \"ANA\"\n";

}  // namespace

TEST(ProfileScreen, OpensOnTheKeyboardWithoutANameButNotInAutomaticTests) {
    Rig r;
    EXPECT_TRUE(r.open().editing()) << "the default name TU counts as none";
    EXPECT_TRUE(r.screen->name().chars.empty());
    Rig autotest({"--autotest"});
    EXPECT_FALSE(autotest.open().editing());
    EXPECT_EQ(autotest.line(0), "> Nume:  (fara nume)");
    Rig named({}, NAMED);
    EXPECT_FALSE(named.open().editing());
    EXPECT_EQ(named.line(0), "> Nume:  ANA");
    EXPECT_EQ(named.screen->title_text(), "PERSONAJUL TAU");
    EXPECT_EQ(named.screen->level_text(), "Nivelul 1   0 / 50 XP");
}

// Rows run from 0 to 14, and the selection wraps at both ends: up from 0 gives 14, down from 14
// gives 0.
TEST(ProfileScreen, UpFromTheNameSelectsDoneAndDownFromDoneTheName) {
    Rig r({}, NAMED);
    ProfileScreen& s = r.open();
    r.tap("move_fwd");
    EXPECT_EQ(s.sel(), 14);
    EXPECT_EQ(r.line(8), "> Gata");
    // The list has scrolled to keep the last row visible, and the first line now stands for the
    // rows cut off above.
    EXPECT_EQ(r.line(0), "...");
    r.tap("move_back");
    EXPECT_EQ(s.sel(), 0);
    EXPECT_EQ(r.sound.count("tick"), 2);
}

TEST(ProfileScreen, ValuesStepAndWrap) {
    Rig r({}, NAMED);
    ProfileScreen& s = r.open();
    r.tap("move_back");  // colour
    // The twelve colours are numbered 0 to 11, so eleven steps from 0 reach the last one without
    // wrapping.
    for (int i = 0; i < 11; ++i) r.tap("move_right");
    EXPECT_EQ(s.color_idx(), 11);
    EXPECT_NEAR(r.sound.plays.back().pitch, 1.44f, 1e-4);
    // Forgets the sounds of the steps above, so the count below covers the jump alone.
    r.sound.clear();
    r.tap("jump");
    EXPECT_EQ(s.color_idx(), 0) << "jump after Lime gives Portocaliu";
    EXPECT_EQ(r.sound.count("pop"), 0) << "without a sound";
    r.tap("move_left");
    EXPECT_EQ(s.color_idx(), 11);
    r.tap("move_back");  // hat
    r.tap("move_left");
    EXPECT_EQ(s.skin_idx(), 11);
    r.tap("move_back");  // glasses
    // The glasses have five values: from 0 the steps give 1, 2, 3, 4 and then 0 again. Locked
    // values are passed through like the others, since this profile is still at level 1.
    for (int i = 0; i < 5; ++i) r.tap("move_right");
    EXPECT_EQ(s.look().get(LookKey::GL), 0) << "past the last value comes the first";
}

TEST(ProfileScreen, TeamAndGooglyEyesGoStraightIntoTheShow) {
    Rig r({}, NAMED);
    ProfileScreen& s = r.open();
    // Thirteen steps down from row 0 reach row 13. The assertion after the loop stops the test if
    // the row order changes, before the taps could edit something else.
    for (int i = 0; i < 13; ++i) r.tap("move_back");
    ASSERT_EQ(s.rows()[static_cast<size_t>(s.sel())], ProfileRow::TEAM);
    // Team values are 0, 1 and 2, so one step left from 0 wraps to 2. The Show has the value at
    // once, without leaving the screen.
    r.tap("move_left");
    EXPECT_EQ(r.show->profile().my_team, 2);
    r.tap("move_fwd");
    const bool before = r.show->profile().googly_eyes;
    // The pointer is kept to show that the toggle works on the same racer; a colour change, in
    // contrast, replaces it.
    Racer* jelly = s.jelly();
    ASSERT_NE(jelly, nullptr);
    r.tap("jump");
    EXPECT_NE(r.show->profile().googly_eyes, before);
    EXPECT_EQ(s.jelly(), jelly) << "not rebuilt";
    EXPECT_GT(jelly->pose.scale.x, 1.2f) << "squashed wide, settling back";
}

TEST(ProfileScreen, SavingKeepsTheProfileValueOfALockedLook) {
    // Level 5 (380 XP) wearing "De soare".
    Rig r({}, "[profil]\nnume=\"ANA\"\nxp=380\nlook={\"gl\": 1}\n");
    ProfileScreen& s = r.open();
    ASSERT_EQ(r.show->my_level(), 5);
    ASSERT_EQ(r.show->profile().my_look.get(LookKey::GL), 1);
    // Three steps down select the glasses, and two steps right go from 1 through 2 to 3. Value 3
    // needs level 8, so at level 5 it can be previewed but not kept.
    for (int i = 0; i < 3; ++i) r.tap("move_back");
    r.tap("move_right");
    r.tap("move_right");
    EXPECT_EQ(s.look().get(LookKey::GL), 3);
    EXPECT_NE(s.shown().help.find("nivelul 8"), std::string::npos);
    // Leaving through the menu action is what saves. The locked 3 is dropped and the profile's
    // earlier 1 is written, instead of a reset to 0.
    r.tap("menu");
    EXPECT_TRUE(s.has_left());
    EXPECT_EQ(r.menus, 1);
    EXPECT_EQ(r.show->profile().my_look.get(LookKey::GL), 1) << "still De soare";
    EXPECT_NE(r.file().find("\"gl\": 1"), std::string::npos) << r.file();
}

TEST(ProfileScreen, SavingCleansTheNameAndAnEmptyOneBecomesTU) {
    Rig r;
    ProfileScreen& s = r.open();
    // While the keyboard is open, restart confirms the name rather than acting on a row.
    r.tap("restart");  // confirm the empty name
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(s.sel(), 1) << "confirming selects the colour row";
    EXPECT_EQ(r.line(0), "  Nume:  (fara nume)");
    r.tap("menu");
    EXPECT_EQ(r.show->profile().my_name, "TU");
    EXPECT_NE(r.file().find("TU"), std::string::npos);
}

TEST(ProfileScreen, QuitEndsTheProgramWithoutWriting) {
    Rig r({}, NAMED);
    // Read after the Show has loaded, so the comparison covers only what the screen does from here
    // on.
    const std::string before = r.file();
    r.open();
    // Changes the colour first, so that there is an unsaved edit which a write on quitting would
    // reveal.
    r.tap("move_back");
    r.tap("move_right");
    r.tap("quit");
    EXPECT_TRUE(r.tree.is_quitting());
    EXPECT_EQ(r.file(), before);
    EXPECT_EQ(r.menus, 0);
}

TEST(ProfileScreen, TypingOnADesktopKeyboardOpensTheKeyboardAndActsOnlyAsTyping) {
    Rig r({}, NAMED);
    ProfileScreen& s = r.open();
    // Backspace is bound to the menu action too. Here the one press opens the keyboard and also
    // deletes a letter, turning ANA into AN, and the menu action is not acted on.
    r.key(Key::BACKSPACE);
    EXPECT_TRUE(s.editing()) << "Backspace opened the keyboard instead of leaving";
    EXPECT_EQ(s.name().text(), "AN");
    EXPECT_EQ(r.menus, 0);
    r.key(key_for_letter(U'd'));  // also a key of move_right
    EXPECT_EQ(s.name().text(), "AND");
    EXPECT_EQ(s.keyboard().kx, 0) << "the highlight did not move";
    r.key(Key::SPACE);
    EXPECT_EQ(s.name().text(), "AND ");
    // Confirming also trims the end of the name: "AND " with its trailing space becomes "AND".
    r.key(Key::ENTER);  // types nothing: confirms through restart
    EXPECT_FALSE(s.editing());
    EXPECT_EQ(s.name().text(), "AND");
    r.key(Key::ESCAPE);
    EXPECT_TRUE(r.tree.is_quitting());
}

TEST(ProfileScreen, OnAConsoleBackspaceIsOnlyTheMenuKey) {
    // The system name alone makes the difference: with the same profile and the same key, the
    // default Linux rig opens the keyboard instead.
    Rig r({}, NAMED, "Android");
    r.open();
    r.key(Key::BACKSPACE);
    EXPECT_EQ(r.menus, 1) << "saves and leaves";
    EXPECT_EQ(r.show->profile().my_name, "ANA");
}

TEST(ProfileScreen, ThePreviewStandsStretchedAndSettles) {
    Rig r({}, NAMED);
    ProfileScreen& s = r.open();
    Racer* j = s.jelly();
    ASSERT_NE(j, nullptr);
    EXPECT_FALSE(j->is_physics_processing());
    EXPECT_FLOAT_EQ(j->pose.yaw, 0.85f * std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(j->pose.scale.y, 1.3f);
    // Sixty frames of 1/60 s make one second. In that time the stretch of 1.3 settles to 1 and the
    // yaw grows by 0.9, a turn of 0.9 radians per second.
    r.frame(60);
    EXPECT_NEAR(j->pose.scale.y, 1.0f, 1e-3);
    EXPECT_NEAR(j->pose.yaw, 0.85f * std::numbers::pi_v<float> + 0.9f, 1e-3);
    EXPECT_FLOAT_EQ(j->global_position().x, 1.25f);
    r.tap("move_back");
    r.tap("move_right");
    // The racer is fetched again because the colour step rebuilt it; the pointer j taken earlier
    // must not be used from here on.
    ASSERT_NE(s.jelly(), nullptr);
    EXPECT_FLOAT_EQ(s.jelly()->color.r, 0.3f) << "rebuilt in Albastru";
}

TEST(ProfileScreen, ARowIsTappedToSelectAndTappedAgainToStep) {
    Rig r({"--touch"}, NAMED);
    ProfileScreen& s = r.open(true, true);
    r.frame();
    Label* line = s.line_label(2);
    ASSERT_NE(line, nullptr);
    const CanvasRect rect = line->global_rect();
    // The tap lands at a fifth of the row's width. On a selected row the side decides the
    // direction: the left part steps back, and the point at four fifths steps forward.
    const glm::vec2 left = rect.pos + glm::vec2(rect.size.x * 0.2f, rect.size.y * 0.5f);
    r.touch->canvas_down(0, left);
    r.touch->canvas_up(0, left);
    r.frame();
    EXPECT_EQ(s.sel(), 2) << "the first tap only selects";
    EXPECT_EQ(s.skin_idx(), 0);
    r.touch->canvas_down(0, left);
    r.touch->canvas_up(0, left);
    r.frame(4);
    EXPECT_EQ(s.skin_idx(), 11) << "the left part steps back";
    const glm::vec2 right = rect.pos + glm::vec2(rect.size.x * 0.8f, rect.size.y * 0.5f);
    r.touch->canvas_down(0, right);
    r.touch->canvas_up(0, right);
    r.frame(4);
    EXPECT_EQ(s.skin_idx(), 0);
    // rfind with start 0 matches only at the beginning, so this checks that the help opens with
    // the touch wording.
    EXPECT_EQ(s.shown().help.rfind("Atinge un rand", 0), 0u);
}

TEST(ProfileScreen, ADragMovesTheSelectionAndStopsAtTheEnds) {
    Rig r({"--touch"}, NAMED);
    ProfileScreen& s = r.open(true, true);
    r.frame();
    r.touch->canvas_down(0, {200.0f, 200.0f});
    // The last argument is the movement since the previous event. Dragging up moves the selection
    // down the list, and only whole rows count: 95 units give three, so a row is more than 23.75
    // units high.
    r.touch->canvas_drag(0, {200.0f, 100.0f}, {0.0f, -95.0f});
    EXPECT_EQ(s.sel(), 3) << "up by three whole rows";
    // 500 units down would be far more than three rows back, but the selection stops at 0, unlike
    // the wrapping step of the up action.
    r.touch->canvas_drag(0, {200.0f, 600.0f}, {0.0f, 500.0f});
    EXPECT_EQ(s.sel(), 0) << "no wrap";
    r.touch->canvas_up(0, {200.0f, 600.0f});
    r.frame();
    EXPECT_EQ(s.sel(), 0) << "a moved finger is no tap";
}

TEST(ProfileScreen, TappedKeysTypeOnTheOpenKeyboard) {
    Rig r({"--touch"});
    ProfileScreen& s = r.open(true, true);
    ASSERT_TRUE(s.editing());
    r.frame();
    auto tap_key = [&](int x, int y) {
        const CanvasRect k = s.key_cell(x, y)->global_rect();
        const glm::vec2 at = k.pos + k.size * 0.5f;
        r.touch->canvas_down(0, at);
        r.touch->canvas_up(0, at);
        r.frame(4);
    };
    // Keys are addressed by column and row, thirteen letters to a row counted from A. Column 1 of
    // row 0 is B, and column 4 of row 1 is letter 13 + 4 = 17, which is R.
    tap_key(1, 0);
    tap_key(4, 1);
    EXPECT_EQ(s.name().text(), "BR");
    // The last key of the third row confirms the name and closes the keyboard.
    tap_key(12, 2);
    EXPECT_FALSE(s.editing());
}

TEST(ProfileScreen, StormsOfInputLeaveAValidScreen) {
    Rig r({"--touch"}, NAMED);
    ProfileScreen& s = r.open(true, true);
    const char* actions[] = {"move_left", "move_right", "move_fwd", "move_back", "jump", "dive", "restart", "menu"};
    for (int f = 0; f < 40; ++f) {
        // All actions go down in the same frame, opposite ones included, so the screen has to cope
        // with contradictory input.
        for (const char* a : actions) r.input.press(a);
        for (int i = 0; i < 1000; ++i) {
            // The points spread from -300 to 899 across and from -200 to 699 down, so many fall
            // outside the canvas. Five finger numbers take turns, each going down, dragging and
            // lifting.
            const glm::vec2 p{static_cast<float>((i * 41 + f) % 1200) - 300.0f, static_cast<float>((i * 29) % 900) - 200.0f};
            r.touch->canvas_down(i % 5, p);
            r.touch->canvas_drag(i % 5, p + glm::vec2(0.0f, 40.0f), {0.0f, 40.0f});
            r.touch->canvas_up(i % 5, p);
        }
        r.frame();
        for (const char* a : actions) r.input.release(a);
        r.frame();
        ASSERT_GE(s.sel(), 0);
        ASSERT_LT(s.sel(), 15);
        ASSERT_LE(s.name().chars.size(), 8u);
        ASSERT_GE(s.color_idx(), 0);
        ASSERT_LT(s.color_idx(), 12);
    }
    // The menu action is pressed in each of the 40 rounds, so a screen that had left but still
    // reacted would be counted again.
    EXPECT_LE(r.menus, 1) << "leaving happens once";
}

TEST(ProfileScreen, KbShotTypesTheSampleNameAndLeavesTheFileAlone) {
    Rig r({"--kbshot"});
    ProfileScreen& s = r.open();
    // At most 120 frames, or two seconds, so a run that fails to quit ends in a failed check
    // instead of hanging.
    for (int i = 0; i < 120 && !r.tree.is_quitting(); ++i) r.frame();
    EXPECT_TRUE(r.tree.is_quitting());
    EXPECT_EQ(r.shots, std::vector<std::string>{"tastatura"});
    EXPECT_EQ(s.name().text().size(), 5u);
    EXPECT_TRUE(s.editing());
    const std::string& name_line = s.shown().lines[0].text;
    EXPECT_TRUE(name_line.find("[_]") != std::string::npos || name_line.find(" _ ") != std::string::npos)
        << "the cursor mark shows: " << name_line;
    // The rig was given no profile, so a file here could only come from a save during the run.
    EXPECT_FALSE(std::filesystem::exists(r.dir / "zibo_profil.cfg"));
}

// When two switches are given, the screen's own order decides, not the order of the arguments:
// --kbshot wins although --profileshot stands before it, and --dinoshot wins over --skinshots.
TEST(ProfileScreen, PictureSwitchesWriteTheirFilesAndOnlyTheFirstActs) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{"--profileshot"}, {"profil"}},
        {{"--fxshots"}, {"fx1", "fx2", "fx3", "fx4"}},
        {{"--lookshot"}, {"look0", "look1", "look2", "look3", "look4"}},
        {{"--dinoshot"}, {"dino0", "dino1", "dino2"}},
        {{"--profileshot", "--kbshot"}, {"tastatura"}},
        {{"--skinshots", "--dinoshot"}, {"dino0", "dino1", "dino2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Rig r(c.args, NAMED);
        r.open();
        for (int i = 0; i < 1200 && !r.tree.is_quitting(); ++i) r.frame();
        EXPECT_TRUE(r.tree.is_quitting());
        EXPECT_EQ(r.shots, c.files);
    }
    // Run apart from the table because its end state is checked too: twelve pictures, the last
    // skin still on the screen, and the profile's own skin unchanged.
    Rig skins({"--skinshots"}, NAMED);
    ProfileScreen& s = skins.open();
    for (int i = 0; i < 1200 && !skins.tree.is_quitting(); ++i) skins.frame();
    EXPECT_EQ(skins.shots.size(), 12u);
    EXPECT_EQ(skins.shots.front(), "skin0");
    EXPECT_EQ(s.skin_idx(), 11);
    EXPECT_EQ(skins.show->profile().my_skin, 0) << "nothing is saved";
}
