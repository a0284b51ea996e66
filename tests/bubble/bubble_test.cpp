// The bubble screen headless: start routing, the frame loop, input, level ends and switches.
#include "bubble/bubble.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "board_setup.h"
#include "bubble/bubble_aim.h"
#include "bubble/bubble_hud.h"
#include "bubble/bubble_menus.h"
#include "bubble/bubble_save.h"
#include "bubble/bubble_scene.h"
#include "bubble/top_board.h"
#include "engine/core/log.h"
#include "engine/render/camera3d.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "screen_setup.h"

namespace {

using bubble_test::lay;
using bubble_test::Screen;

// The log sink is a plain function installed with a null context, so the captured lines go to this
// namespace-level vector rather than to a member of ConsoleCapture.
std::vector<std::string> g_lines;
void capture(std::string_view line, void*) { g_lines.emplace_back(line); }

// Clears the lines before it installs the sink, so a test never counts output from an earlier
// capture, and takes the sink away again at scope end. Declare it before the Screen: it is then
// destroyed after it and also catches what the screen logs while closing.
struct ConsoleCapture {
    ConsoleCapture() {
        g_lines.clear();
        zlog::set_sink(capture, nullptr);
    }
    ~ConsoleCapture() { zlog::set_sink(nullptr, nullptr); }
};

// Plays the level to its end by the game's own rules, fast: shots straight from the bot's aim.
void finish_level(Screen& s) {
    // The bound is 20000 frames of 0.05 s, or 1000 simulated seconds. A level that never ends
    // leaves the loop still in PLAY, so callers must check the state themselves.
    for (int i = 0; i < 20000 && s.game().state == BubbleState::PLAY; ++i) {
        // Aims only while no ball is in flight; the frames in between just carry the shot to its
        // landing.
        if (!s.game()._shot) {
            s.game().aim = BubbleBot::best_angle(s.game());
            s.game().fire();
        }
        s.frame(0.05f);
    }
}

TEST(Bubble, OpensOnTheStartMenuWithALevelOneBoardBehindIt) {
    Screen s({}, "opens");
    EXPECT_EQ(s.game().state, BubbleState::MENU);
    EXPECT_EQ(s.game().board.balls.size(), 38u);
    ASSERT_TRUE(s.bubble->menus().is_open());
    EXPECT_EQ(s.bubble->menus().items().size(), 4u);
    // The rig pins the date to 5 January 2025. The menu shows it as day.month, while day_id()
    // below gives the same day as year, month, day.
    EXPECT_EQ(s.bubble->menus().items()[1].text, "Provocarea zilei (05.01)");
    s.frame();
    EXPECT_EQ(s.bubble->scene().balls().shown_dots(), 0);
    EXPECT_EQ(s.bubble->day_id(), "20250105");
}

TEST(Bubble, TheMenuKeysWrapAndTheMenuActionLeavesFromTheStartMenu) {
    Screen s({}, "menukeys");
    // The selection starts on row 0 of four, so one step up wraps to row 3 and one step down from
    // there wraps back to 0.
    s.frame(1.0f / 60.0f, {"move_fwd"});
    EXPECT_EQ(s.bubble->menus().selected(), 3);
    s.frame(1.0f / 60.0f, {"move_back"});
    EXPECT_EQ(s.bubble->menus().selected(), 0);
    s.frame(1.0f / 60.0f, {"menu"});
    EXPECT_EQ(s.left_for_menu, 1);
}

TEST(Bubble, ClassicFromTheMenuPlaysAndTheMenuActionAbandonsTheShotInFlight) {
    Screen s({}, "classic");
    s.frame(1.0f / 60.0f, {"jump"});  // the first row: classic
    ASSERT_EQ(s.game().state, BubbleState::PLAY);
    EXPECT_FALSE(s.bubble->menus().is_open());
    s.frame();
    EXPECT_GT(s.bubble->scene().balls().shown_dots(), 0);
    // The action that picked the menu row now fires, because the menu is closed. The rig releases
    // it at the end of each frame, so this is a new press.
    s.frame(1.0f / 60.0f, {"jump"});
    ASSERT_TRUE(s.game()._shot);
    const float time = s.game().time;
    s.frame(1.0f / 60.0f, {"menu"});
    // The frame of the menu action moves no shot and advances no timer, then the shot is gone.
    EXPECT_FLOAT_EQ(s.game().time, time);
    EXPECT_FALSE(s.game()._shot);
    EXPECT_EQ(s.game().state, BubbleState::MENU);
    EXPECT_EQ(s.game().score, 0);
}

TEST(Bubble, FireSwapAndPowerInOneFrameFireAndChooseThePowerForTheNextShot) {
    Screen s({"--bubshot"}, "threekeys");
    s.game().aim = 0.0f;
    // Copied before the frame, because firing moves nxt into cur and puts another ball in its
    // place.
    const Ball next = s.game().nxt;
    s.frame(1.0f / 60.0f, {"jump", "dive", "push"});
    ASSERT_TRUE(s.game()._shot);
    EXPECT_EQ(s.game().cur.col, next.col);  // fired: the next ball moved up, no swap after it
    // The power still reads K_BOMB with the shot already in flight, so the choice was not spent on
    // that ball.
    EXPECT_EQ(s.game().power, K_BOMB);
}

TEST(Bubble, HoldingRightTurnsTheAimToItsLimitAndRightWithBackTurnsFaster) {
    Screen s({"--bubshot"}, "aimkeys");
    s.game().aim = 0.0f;
    // Pressed on the input directly, not through frame()'s list, so both keys stay held over
    // several frames until they are released here.
    s.input.press("move_right");
    s.input.press("move_back");
    s.frame(0.1f);
    // 0.185 after a frame of 0.1 s means a rate of 1.85 per second with both keys held.
    EXPECT_NEAR(s.game().aim, 0.185f, 1e-4);
    s.input.release("move_back");
    // Six simulated seconds with right alone. The aim has 1.32 - 0.185 = 1.135 left to turn, so
    // even a much slower rate reaches the limit, and the check below shows that it stops there
    // exactly.
    s.frames(60, 0.1f);
    EXPECT_FLOAT_EQ(s.game().aim, 1.32f);
    s.input.release("move_right");
}

TEST(Bubble, TheTestPlayerPlaysWholeGamesUnattendedAndQuits) {
    ConsoleCapture console;
    Screen s({"--bubtest"}, "bot");
    ASSERT_EQ(s.game().state, BubbleState::PLAY);
    EXPECT_FALSE(s.bubble->menus().is_open());
    s.game().start_classic(42);  // a fixed seed in place of the clock
    // At most 72000 frames, or 20 simulated minutes. frames() stops as soon as the tree is
    // quitting, so the count only limits a game that does not end.
    s.frames(60 * 60 * 20);
    ASSERT_TRUE(s.tree.is_quitting());
    std::vector<std::string> ends;
    for (const auto& l : g_lines) {
        // rfind with start position 0 can match only at the front of the line, which makes it a
        // prefix test.
        if (l.rfind("BULE ", 0) == 0) ends.push_back(l);
    }
    // Must hold before back() is called below, which is undefined on an empty vector.
    ASSERT_FALSE(ends.empty());
    const std::string& last = ends.back();
    EXPECT_TRUE(last.rfind("BULE won nivel", 0) == 0 || last.rfind("BULE lost nivel", 0) == 0) << last;
    EXPECT_TRUE(s.profile.xp.empty());    // no experience for the test player
    EXPECT_TRUE(s.server.posts.empty());  // nor posts without --bubpost
    // Unlike experience and posts, the best score is written for the test player too. It is read
    // back from the file in the test's own data folder.
    EXPECT_GT(BubbleSave::read(s.data.path(BubbleSave::FILE), "").score, 0);
    EXPECT_TRUE(s.shots.empty());  // a picture only with --bubsnap
}

TEST(Bubble, TheDailySwitchStartsTodaysBoardAtOnce) {
    Screen s({"--bubdaily"}, "daily");
    EXPECT_EQ(s.game().mode, BubbleMode::DAILY);
    EXPECT_EQ(s.game().state, BubbleState::PLAY);
    // Row 0 of the board, one letter per cell. The pinned date decides it, so a change in how the
    // daily board is generated shows up here.
    EXPECT_EQ(bubble_test::rows_of(s.game().board)[0], "RURBBGGGGR");  // the pinned day's board
    EXPECT_EQ(s.bubble->hud().label("level")->text(), "Ziua 05.01");
    EXPECT_EQ(s.bubble->hud().label("mode")->text(), "PROVOCAREA ZILEI");
}

TEST(Bubble, TheTopSwitchOpensTheClassicBoardOverTheStartMenuAndTheBotWaits) {
    Screen s({"--bubtop", "--bubtest"}, "topswitch");
    ASSERT_TRUE(s.bubble->top().is_open());
    EXPECT_EQ(s.game().state, BubbleState::MENU);
    ASSERT_EQ(s.server.reads.size(), 1u);
    // FakeServer records a read as the board name, a space and the period: here board "bubble" for
    // period "day".
    EXPECT_EQ(s.server.reads[0].what, "bubble day");
    EXPECT_FALSE(s.bubble->menus().panel()->is_visible());
    // Two simulated seconds, in which the bot would have had time to shoot if the open board did
    // not hold it back.
    s.frames(120);
    EXPECT_FALSE(s.game()._shot);
    // With the board open, the menu action closes it and brings the start menu's panel back.
    s.frame(1.0f / 60.0f, {"menu"});
    EXPECT_FALSE(s.bubble->top().is_open());
    EXPECT_TRUE(s.bubble->menus().panel()->is_visible());
}

// A classic level the player is playing, won at once by the game's own rule.
void win_classic(Screen& s) {
    s.bubble->_menu_pick("classic");
    ASSERT_EQ(s.game().state, BubbleState::PLAY);
    s.game()._win();
}

TEST(Bubble, AWonLevelSavesShowsTheResultPanelAwardsExperienceAndPosts) {
    Screen s({}, "win");
    // FakeProfile returns this number from add_xp, so the win also runs through the case where the
    // experience raises the player's level.
    s.profile.level_up = 3;
    win_classic(s);
    ASSERT_EQ(s.game().state, BubbleState::WON);
    // Comparing the whole vector checks both the amount and that it was awarded once.
    EXPECT_EQ(s.profile.xp, (std::vector<int64_t>{10}));
    ASSERT_TRUE(s.bubble->hud().results());
    EXPECT_EQ(s.bubble->menus().items()[0].id, "next");
    // FakeServer has recorded the post but not answered it, so the line about sending is still up.
    EXPECT_EQ(s.bubble->hud().rank_label()->text(), "Se trimite scorul...");
    ASSERT_EQ(s.server.posts.size(), 1u);
    // The body is parsed instead of compared as text, so the order of its keys does not matter.
    // Name and country come from FakeProfile, the version from FakeServer.
    const auto body = TopBoard::parse_object(s.server.posts[0].what);
    ASSERT_TRUE(body);
    EXPECT_EQ(*(*body)["level"].as_text(), "bubble");
    EXPECT_EQ(*(*body)["name"].as_text(), "ANA");
    EXPECT_EQ((*body)["points"].as_int(), s.game().score);
    EXPECT_EQ(*(*body)["ver"].as_text(), "zibo-net-16");
    EXPECT_EQ(*(*body)["cc"].as_text(), "RO");
    EXPECT_EQ(BubbleSave::read(s.data.path(BubbleSave::FILE), "20250105").score, s.game().score);
    // The test answers the post by calling its stored callback. place_day 2 becomes "Locul 2 azi"
    // and place 7 becomes "locul 7 din toate timpurile".
    s.server.posts[0].done({true, 200, R"({"improved":true,"place":7,"place_day":2})"});
    EXPECT_EQ(s.bubble->hud().rank_label()->text(), "Locul 2 azi, locul 7 din toate timpurile");
}

TEST(Bubble, APictureTestWinsTakesItsPictureAndLeavesNoExperienceNoSaveAndNoPost) {
    // The second set adds --bubpost, to show that this switch does not bring the post back in a
    // picture test.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bubshot", "--bubwin"}, std::vector<std::string>{"--bubshot", "--bubwin", "--bubpost"}}) {
        SCOPED_TRACE(args.size());
        // The argument count, 2 or 3, goes into the name so that each pass gets its own data
        // folder.
        Screen s(args, "picturewin" + std::to_string(args.size()));
        // 40 frames are about 0.67 s, just past the forced win.
        s.frames(40);  // the forced win comes after 0.5 s
        ASSERT_EQ(s.game().state, BubbleState::WON);
        ASSERT_TRUE(s.bubble->hud().results());
        EXPECT_TRUE(s.profile.xp.empty());
        EXPECT_TRUE(s.server.posts.empty());
        const Label* rank = s.bubble->hud().rank_label();
        EXPECT_TRUE(!rank || rank->text().empty()) << "no line about sending";
        EXPECT_FALSE(std::filesystem::exists(s.data.path(BubbleSave::FILE)));
        // Up to 3.3 more seconds, in which the picture is taken and the screen quits. Exactly one
        // picture is expected.
        s.frames(200);
        EXPECT_EQ(s.shots, (std::vector<std::string>{"bule"}));
        EXPECT_TRUE(s.tree.is_quitting());
    }
}

TEST(Bubble, TheTestPlayerPostsOnlyWithThePostSwitch) {
    struct Case {
        std::vector<std::string> args;
        size_t posts;
    };
    // In the third case --bubsnap leaves the post alone, whereas --bubshot in the test above
    // suppresses it.
    const Case cases[] = {{{"--bubtest"}, 0}, {{"--bubtest", "--bubpost"}, 1}, {{"--bubtest", "--bubsnap", "--bubpost"}, 1}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Screen s(c.args, "botpost" + std::to_string(n++));
        ASSERT_EQ(s.game().state, BubbleState::PLAY);
        // The win is called directly, so the number of posts does not depend on how well the bot
        // plays.
        s.game()._win();
        EXPECT_EQ(s.server.posts.size(), c.posts);
        EXPECT_TRUE(s.profile.xp.empty());
    }
}

TEST(Bubble, AnUnreadablePostAnswerReplacesTheSendingLine) {
    Screen s({}, "badpost");
    win_classic(s);
    ASSERT_EQ(s.server.posts.size(), 1u);
    // The transfer succeeded with status 200, but the body is no JSON object. The screen then
    // shows the same text as for a missing connection.
    s.server.posts[0].done({true, 200, "<html>busy</html>"});
    EXPECT_EQ(s.bubble->hud().rank_label()->text(), "Fara internet: scorul n-a fost trimis.");
}

TEST(Bubble, UnderTheDefaultNameThePromptStaysWhateverTheAnswer) {
    Screen s({}, "tu");
    // Set after the screen was built, which works because FakeProfile::name() returns the current
    // value when asked.
    s.profile.who = "TU";
    win_classic(s);
    ASSERT_TRUE(s.bubble->hud().rank_label());
    EXPECT_EQ(s.bubble->hud().rank_label()->text(), "Scrie-ti numele (Personajul meu) ca sa apari!");
    // The score is posted under the default name as well; only the line on the panel differs.
    ASSERT_EQ(s.server.posts.size(), 1u);
    // A failed transfer. In the test above a bad answer replaced the line; here the request for a
    // name must survive it.
    s.server.posts[0].done({false, 0, ""});
    EXPECT_EQ(s.bubble->hud().rank_label()->text(), "Scrie-ti numele (Personajul meu) ca sa apari!");
}

TEST(Bubble, TheResultPanelsTopRowOpensTheModesBoardAndTheStartMenusOpensClassic) {
    Screen s({"--bubdaily"}, "dailytop");
    s.game()._lose("Nu mai ai bule!");
    ASSERT_TRUE(s.bubble->hud().results());
    s.bubble->_menu_pick("top");
    // The daily board's name carries the pinned day, and it is read for the period "all".
    EXPECT_EQ(s.bubble->top().board(), "bubble_d20250105");
    EXPECT_EQ(s.server.reads.back().what, "bubble_d20250105 all");
    s.bubble->_close_top();
    // Back on the start menu the same "top" row opens the classic board, read for the period
    // "day", although the last game was a daily one.
    s.bubble->_menu_pick("start");
    s.bubble->_menu_pick("top");
    EXPECT_EQ(s.server.reads.back().what, "bubble day");
}

TEST(Bubble, NextAfterADailyAttemptStartsTheSameBoardAgain) {
    Screen s({"--bubdaily"}, "dailynext");
    const auto board = bubble_test::rows_of(s.game().board);
    finish_level(s);
    // finish_level may give up at its frame limit, so the end of the level is checked before
    // "next" is picked.
    ASSERT_NE(s.game().state, BubbleState::PLAY);
    s.bubble->_menu_pick("next");
    EXPECT_EQ(s.game().state, BubbleState::PLAY);
    EXPECT_EQ(bubble_test::rows_of(s.game().board), board);
    EXPECT_EQ(s.game().score, 0);
    EXPECT_FALSE(s.bubble->hud().results());
}

TEST(Bubble, ALostClassicLevelStoresItsScoreAndLevel) {
    Screen s({}, "lost");
    s.bubble->_menu_pick("classic");
    // Level and score are set by hand, so the saved values are known without playing three levels.
    s.game().level = 3;
    s.game().score = 900;
    s.game()._lose("Nu mai ai bule!");
    const BubbleSave::Best best = BubbleSave::read(s.data.path(BubbleSave::FILE), "20250105");
    EXPECT_EQ(best.score, 900);
    EXPECT_EQ(best.level, 3);
    // The classic score goes into the overall best and leaves the figure for the day at 0.
    EXPECT_EQ(best.today, 0);
    EXPECT_EQ(s.bubble->menus().items()[0].text, "Incearca iar");
}

TEST(Bubble, TouchAimsAtTheWorldPointOrSlingsAndALiftNearTheCannonFiresNothing) {
    Screen s({"--bubshot"}, "touch", true);
    const Camera3D& cam = *s.bubble->scene().camera();
    const glm::vec2 canvas = s.bubble->canvas_size();
    // The cannon's place in canvas pixels, where y grows downwards. The offsets below are counted
    // from here, so they do not depend on the camera's position.
    const glm::vec2 cannon = BubbleAim::project(cam, canvas, CANNON);
    // 12 px below the cannon: aims at the world point, a nearly flat aim held by the clamp.
    s.bubble->_on_tap(cannon + glm::vec2(-40.0f, 12.0f));
    EXPECT_LT(s.game().aim, -1.0f);
    s.bubble->_on_release(cannon, false);  // lifted on the cannon: cancelled
    EXPECT_FALSE(s.game()._shot);
    // 13 px below: a sling pull; down and to the left aims up and to the right.
    s.bubble->_on_tap(cannon + glm::vec2(-40.0f, 13.0f));
    EXPECT_GT(s.game().aim, 0.0f);
    s.bubble->_on_drag({0.0f, 100.0f});
    // The lift is 29 px below the cannon, which still cancels, even after a drag.
    s.bubble->_on_release(cannon + glm::vec2(0.0f, 29.0f), true);
    EXPECT_FALSE(s.game()._shot);
    // This pull is lifted about 72 px from the cannon (40 across, 60 down), far enough to fire.
    // The aim is the one the tap set, as there was no drag.
    s.bubble->_on_tap(cannon + glm::vec2(-40.0f, 60.0f));
    const float aim = s.game().aim;
    s.bubble->_on_release(cannon + glm::vec2(-40.0f, 60.0f), false);
    ASSERT_TRUE(s.game()._shot);
    EXPECT_FLOAT_EQ(s.game().aim, aim);
    // With touch on, the mouse changes nothing.
    s.bubble->mouse_button(MOUSE_LEFT, cannon + glm::vec2(0.0f, -100.0f));
    EXPECT_FLOAT_EQ(s.game().aim, aim);
}

TEST(Bubble, TheScreenHearsTheTouchLayerOnlyWhileItIsOnAndUntilItGoes) {
    Screen on({"--bubshot"}, "heard", true);
    ASSERT_TRUE(on.touch.listening);
    const Camera3D& cam = *on.bubble->scene().camera();
    const glm::vec2 cannon = BubbleAim::project(cam, on.bubble->canvas_size(), CANNON);
    // Goes through the callbacks the screen registered, not its own methods, so the wiring is
    // tested too. The drag of -10 leads from the tap at -40 to the lift at -50.
    on.touch.heard.tapped(cannon + glm::vec2(-40.0f, 60.0f));
    on.touch.heard.dragged({-10.0f, 0.0f});
    on.touch.heard.released(cannon + glm::vec2(-50.0f, 60.0f), true);
    EXPECT_TRUE(on.game()._shot) << "a sling pull lifted away from the cannon fires";
    on.bubble->queue_free();
    // queue_free only marks the screen; end_frame removes it, and with it the listener. on.bubble
    // and on.game() must not be used after this.
    on.tree.end_frame();
    EXPECT_FALSE(on.touch.listening);

    // The touch service stays unset here, so the fake is never asked to listen although its own
    // flag says it is on.
    Screen plain({"--bubshot"}, "unheard", false);
    EXPECT_FALSE(plain.touch.listening);
}

TEST(Bubble, ATouchOnTheNextBallSwapsOnceAndNeverFires) {
    Screen s({"--bubshot"}, "swap", true);
    const Camera3D& cam = *s.bubble->scene().camera();
    const glm::vec2 next = BubbleAim::project(cam, s.bubble->canvas_size(), NEXT_POS);
    // Two different colours, so that the swap can be seen in cur.
    s.game().cur = {K_COLOR, 0};
    s.game().nxt = {K_COLOR, 1};
    s.bubble->_on_tap(next);
    EXPECT_EQ(s.game().cur.col, 1);
    // A drag of 200 px ending far from the cannon would fire if the press counted as aiming.
    // Having begun on the next ball, it neither fires nor aims.
    s.bubble->_on_drag({0.0f, -200.0f});
    s.bubble->_on_release(next + glm::vec2(0.0f, -200.0f), true);
    EXPECT_FALSE(s.game()._shot);
}

TEST(Bubble, APressOnAPowerSlotSelectsIt) {
    Screen s({"--bubshot"}, "slot");
    const Panel* slot = s.bubble->hud().slots()[2].panel.get();
    ASSERT_NE(slot, nullptr);
    const CanvasRect r = slot->global_rect();
    // The slot is pressed at the centre of its measured rectangle, so this follows the layout. The
    // two points further down are fixed places on the 640 by 480 canvas.
    s.bubble->mouse_button(MOUSE_LEFT, r.pos + r.size * 0.5f);
    EXPECT_EQ(s.game().power, K_CRYSTAL);
    EXPECT_FALSE(s.game()._shot);
    // A press on the rest of a panel does nothing; one on the open board fires.
    s.bubble->mouse_button(MOUSE_LEFT, {60.0f, 200.0f});
    EXPECT_FALSE(s.game()._shot);
    s.bubble->mouse_button(MOUSE_LEFT, {320.0f, 150.0f});
    EXPECT_TRUE(s.game()._shot);
}

TEST(Bubble, ThePortraitLayoutMovesTheCameraAndHidesTheHint) {
    Screen s({"--bubshot"}, "portrait");
    s.gfx.cap = true;
    // 640 by about 1138, a ratio of 16:9 upright. The second size below, 640 by 700, is also
    // taller than wide but not enough to count as portrait.
    s.gfx.size = {640.0f, 640.0f * 16.0f / 9.0f};
    s.frame();
    EXPECT_TRUE(s.bubble->is_portrait());
    const glm::vec3 cam = s.bubble->scene().camera()->position();
    EXPECT_NEAR(cam.x, 0.0f, 1e-4);
    EXPECT_NEAR(cam.y, 10.13f, 0.01f);
    EXPECT_NEAR(cam.z, 12.92f, 0.01f);
    EXPECT_FALSE(s.bubble->hud().hint_visible());
    s.gfx.size = {640.0f, 700.0f};
    s.frame();
    EXPECT_FALSE(s.bubble->is_portrait());
    EXPECT_TRUE(s.bubble->hud().hint_visible());
}

TEST(Bubble, ReopeningTheScreenBuildsNoBallMeshTwice) {
    Screen s({"--bubshot"}, "meshes");
    const int built = s.meshes.built();
    EXPECT_GT(built, 0);
    // The first screen goes, but s.meshes belongs to the rig and keeps what was built for it.
    s.tree.root().remove_child(s.bubble);
    // Only the five required services are given; profile, server and the rest stay unset, so this
    // screen runs without them.
    BubbleServices svc{s.input, s.os, s.data, s.clock, s.meshes};
    auto again = std::make_unique<Bubble>(std::move(svc));
    Bubble* b = again.get();
    s.tree.root().add_child(std::move(again));
    b->game().start_classic(3);
    // Asks for a node of every kind, so that each kind's mesh is needed at least once.
    for (int k = 0; k < KIND_COUNT; ++k) b->scene().balls().ball_node(k, 0);
    EXPECT_LE(s.meshes.built(), built + 3);  // only kinds this board had not shown yet
    const int after = s.meshes.built();
    // The same seed again: every mesh is there by now, so the count must not move at all.
    b->game().start_classic(3);
    EXPECT_EQ(s.meshes.built(), after);
    // The rig's pointer still names the removed screen; it must point to the living one before
    // anything calls s.game().
    s.bubble = b;
}

}  // namespace
