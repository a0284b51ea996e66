/*
 * Plays the lobby screen through a Rig and checks what touches do at its different stages. A test
 * makes a Lan, puts a Rig on it, sets touch_on and then opens the lobby; tap() sends a named
 * action as a key would, while touch() puts a finger on a label, a button or a point. A touch that
 * stands for a key press shows up in r.pulses, and tap() leaves that list alone, so it tells which
 * action a touch raised. Results are read from the lobby, the router's counters and the show.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "frontend/lobby_rig.h"

using namespace net_test;
using namespace lobby_test;

namespace {

// Opens the code stage through the choice rows.
void to_code(Rig& r) {
    // Expects row 0 to be selected: three steps down lead to row 3, the one that opens the code
    // stage.
    for (int i = 0; i < 3; ++i) r.tap("move_back");
    r.tap("jump");
}

// Finds a key by the text on it. An unknown label records a failure and falls back to the first
// key, so that a reference can still be returned; this needs a pad with keys in it, so the lobby
// must have been opened with touch on.
const LobbyScreen::TouchKey& pad_key(const LobbyScreen& l, std::string_view label) {
    for (const auto& k : l.pad()) {
        if (k.label == label) return k;
    }
    ADD_FAILURE() << "no key " << label;
    return l.pad().front();
}

// Asks for visibility in the tree, so a key under a hidden parent counts as hidden. An empty list
// gives false, just like a list of hidden keys.
bool any_visible(const std::vector<LobbyScreen::TouchKey>& keys) {
    for (const auto& k : keys) {
        if (k.button->is_visible_in_tree()) return true;
    }
    return false;
}

}  // namespace

TEST(LobbyTouch, EachStageShowsItsTouchHint) {
    Lan lan;
    Rig r(lan);
    r.touch_on = true;
    LobbyScreen& l = r.open();
    EXPECT_EQ(l.hint(), "Atinge o optiune    MENIU = inapoi");
    EXPECT_FALSE(any_visible(l.pad()));
    EXPECT_FALSE(any_visible(l.starts()));
    to_code(r);
    ASSERT_EQ(l.stage(), LobbyStage::CODE);
    EXPECT_EQ(l.hint(), "Atinge cifrele, apoi OK    MENIU = inapoi");
    EXPECT_TRUE(any_visible(l.pad()));
    r.tap("menu");
    ASSERT_EQ(l.stage(), LobbyStage::CHOOSE);
    ASSERT_EQ(l.selected(), 0) << "clamped to the code's one row";
    r.tap("move_back");
    ASSERT_EQ(l.selected(), 1);
    r.tap("jump");
    ASSERT_EQ(l.stage(), LobbyStage::SEARCHING);
    EXPECT_EQ(l.hint(), "Atinge o optiune    MENIU = inapoi");
    r.tap("menu");
    ASSERT_EQ(l.selected(), 0);
    r.tap("jump");
    ASSERT_EQ(l.stage(), LobbyStage::HOSTING);
    EXPECT_EQ(l.hint(), "Atinge numele tau = schimbi echipa    MENIU = iesi");
    EXPECT_FALSE(any_visible(l.pad()));
    EXPECT_TRUE(any_visible(l.starts()));
}

TEST(LobbyTouch, WithoutTouchThePadHintsStayAndNoButtonsAreMade) {
    Lan lan;
    Rig r(lan);
    LobbyScreen& l = r.open();
    EXPECT_NE(l.hint(), "Atinge o optiune    MENIU = inapoi");
    EXPECT_TRUE(l.pad().empty());
    EXPECT_TRUE(l.starts().empty());
    r.lobby->tapped(glm::vec2(320.0f, 185.0f));
    EXPECT_TRUE(r.pulses.empty()) << "taps are heard only with touch controls";
}

TEST(LobbyTouch, OneTapOnAChoiceRowSelectsAndConfirmsIt) {
    struct Case {
        size_t row;
        LobbyStage stage;
        int menus;
    };
    // Row 4 leaves the lobby: the stage stays at CHOOSE and the router counts one return to the
    // menu.
    const Case cases[] = {{0, LobbyStage::HOSTING, 0},
                          {1, LobbyStage::SEARCHING, 0},
                          {3, LobbyStage::CODE, 0},
                          {4, LobbyStage::CHOOSE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Lan lan;
        Rig r(lan);
        r.touch_on = true;
        LobbyScreen& l = r.open();
        r.touch(l.line_label(c.row));
        EXPECT_EQ(r.pulses, std::vector<std::string>{"jump"});
        EXPECT_EQ(l.stage(), c.stage);
        EXPECT_EQ(r.router.menus, c.menus);
    }
}

TEST(LobbyTouch, TheKeypadWritesTheCodeAndConfirmsWithOk) {
    struct Case {
        std::vector<std::string> keys;
        std::array<int, 4> digits;
        int dpos;
    };
    // A digit goes in at the cursor, which then moves right but stops at 3. The back key first
    // steps left, going round from 0 to 3, and then clears the digit it lands on: after 1 2 3 4
    // the cursor is on 3, so it moves to 2 and clears the 3 there, giving 1 2 0 4.
    const Case cases[] = {
        {{"1", "2"}, {1, 2, 0, 0}, 2},
        {{"1", "2", "3", "4", "5"}, {1, 2, 3, 5}, 3},  // the cursor stays on the last digit
        {{"1", "2", "3", "4", "<-"}, {1, 2, 0, 4}, 2},
        {{"<-"}, {0, 0, 0, 0}, 3},  // from the first to the last
        {{"9", "<-", "7"}, {7, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        Lan lan;
        Rig r(lan);
        r.touch_on = true;
        LobbyScreen& l = r.open();
        to_code(r);
        ASSERT_EQ(l.stage(), LobbyStage::CODE);
        for (const std::string& k : c.keys) r.touch(pad_key(l, k).button);
        EXPECT_EQ(l.digits(), c.digits);
        EXPECT_EQ(l.dpos(), c.dpos);
        EXPECT_EQ(l.stage(), LobbyStage::CODE);
        EXPECT_TRUE(r.pulses.empty());
    }
}

TEST(LobbyTouch, TheBackKeyOnTheFirstDigitClearsTheLast) {
    Lan lan;
    Rig r(lan);
    r.touch_on = true;
    LobbyScreen& l = r.open();
    to_code(r);
    // Going left from the first digit wraps to the last, one step up makes that digit 1, and going
    // right wraps to the first again.
    r.tap("move_left");
    r.tap("move_fwd");
    r.tap("move_right");
    ASSERT_EQ(l.digits()[3], 1);
    ASSERT_EQ(l.dpos(), 0);
    r.touch(pad_key(l, "<-").button);
    EXPECT_EQ(l.dpos(), 3);
    EXPECT_EQ(l.digits()[3], 0);
    // The cursor stays on the last digit, so the 2 overwrites the 4 and the code becomes 0002.
    for (const char* k : {"4", "2"}) r.touch(pad_key(l, k).button);
    EXPECT_EQ(l.line(0), " 0  0  0 [2]");
    r.touch(glm::vec2(20.0f, 20.0f));
    EXPECT_EQ(l.line(0), " 0  0  0 [2]") << "a tap beside the keys does nothing";
    r.touch(pad_key(l, "OK").button);
    EXPECT_EQ(r.pulses, std::vector<std::string>{"jump"});
    EXPECT_EQ(l.stage(), LobbyStage::ONLINE_WAIT);
    // Confirming sends exactly one request, and the code in its address keeps its leading zeros.
    ASSERT_EQ(r.machine.links.http_fake.calls.size(), 1u);
    EXPECT_EQ(r.machine.links.http_fake.calls[0].url, std::string(Net::DEFAULT_SERVER) + "/api/rooms/0002");
}

TEST(LobbyTouch, TheStartButtonsPressTheirActionsForTheLanHost) {
    struct Case {
        size_t button;
        std::string action;
    };
    // Buttons 0 to 2 start a round; button 3 switches the bots off and starts none.
    const Case cases[] = {{0, "restart"}, {1, "push"}, {2, "dive"}, {3, "move_back"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Lan lan;
        Rig r(lan);
        r.touch_on = true;
        LobbyScreen& l = r.open();
        r.tap("jump");
        ASSERT_EQ(l.stage(), LobbyStage::HOSTING);
        ASSERT_EQ(l.starts().size(), 4u);
        r.touch(l.starts()[c.button].button);
        EXPECT_EQ(r.pulses, std::vector<std::string>{c.action});
        if (c.action == "move_back") {
            EXPECT_TRUE(r.show.no_bots());
            EXPECT_EQ(r.router.rounds, 0);
        } else {
            EXPECT_EQ(r.router.rounds, 1);
        }
    }
}

TEST(LobbyTouch, ALanClientHasNoStartButtonsAndATapOnAnyRowMovesItsTeam) {
    Lan lan;
    Machine& host = lan.add("192.168.1.30");
    ASSERT_EQ(host.net.host(), NetOpen::OK);
    Rig r(lan);
    r.touch_on = true;
    LobbyScreen& l = r.open();
    r.tap("move_back");
    r.tap("jump");
    // Network time has to pass before the second jump, so that the search can find the host and
    // there is a row to confirm; the further 0.2 s let the join complete.
    lan.run(1.1);
    r.frame();
    r.tap("jump");
    lan.run(0.2);
    ASSERT_EQ(l.stage(), LobbyStage::JOINED);
    ASSERT_EQ(l.shown().rows.size(), 2u);
    EXPECT_FALSE(any_visible(l.starts()));
    r.touch(l.line_label(0));
    EXPECT_EQ(r.pulses, std::vector<std::string>{"move_right"});
    EXPECT_EQ(r.show.profile().my_team, 1) << "the host's row moves the own team";
    EXPECT_EQ(l.stage(), LobbyStage::JOINED);
}

TEST(LobbyTouch, TheRoomServerShowsNoStartButtons) {
    Lan lan;
    Rig r(lan, {"--dedicated"});
    r.touch_on = true;
    LobbyScreen& l = r.open();
    ASSERT_EQ(l.stage(), LobbyStage::HOSTING);
    EXPECT_FALSE(any_visible(l.starts()));
}

TEST(LobbyTouch, AStormOfTapsLeavesTheScreenValid) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const bool in_code : {false, true}) {
        SCOPED_TRACE(in_code);
        Lan lan;
        Rig r(lan);
        r.touch_on = true;
        LobbyScreen& l = r.open();
        if (in_code) to_code(r);
        // The fixed seed repeats the same taps on every run, so a failure can be reproduced.
        Random rng(11);
        // First taps outside every box: nothing may change.
        const std::string before = l.line(0);
        for (int i = 0; i < 1000; ++i) {
            const float x = static_cast<float>(rng.randf_range(-5000.0, -1.0));
            // The four points take turns: left of the canvas, not a number, infinite, and far
            // below it.
            const glm::vec2 odd[] = {{x, 200.0f}, {nan, nan}, {inf, -inf}, {320.0f, 9000.0f}};
            l.tapped(odd[i % 4]);
        }
        // Runs a frame before looking, so that an action put off until the next frame would show
        // up too.
        r.frame();
        EXPECT_TRUE(r.pulses.empty());
        EXPECT_EQ(l.line(0), before);
        // Then a thousand anywhere on the canvas in one frame.
        for (int i = 0; i < 1000; ++i) {
            l.tapped({static_cast<float>(rng.randf_range(0.0, 640.0)), static_cast<float>(rng.randf_range(0.0, 480.0))});
        }
        r.frame();
        // Lets go of the actions the taps raised, so the next frame runs without them held down.
        for (const std::string& a : r.pulses) r.input.release(a);
        r.frame();
        EXPECT_GE(l.dpos(), 0);
        EXPECT_LE(l.dpos(), 3);
        for (int d : l.digits()) {
            EXPECT_GE(d, 0);
            EXPECT_LE(d, 9);
        }
        EXPECT_GE(l.selected(), 0);
        // With no rows the selection must be 0, hence the max; with three rows it may be 2 at
        // most.
        EXPECT_LE(l.selected(), std::max(0, static_cast<int>(l.shown().rows.size()) - 1));
        EXPECT_FALSE(l.info().empty());
    }
}
