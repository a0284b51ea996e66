/*
 * Runs the leaderboard screen in a test scene and feeds it taps at chosen points. A tap is turned
 * into an action by the height and side it lands on, the action is pressed through the input, and
 * the next frame lets the screen act on it by changing the board, period or country filter. The
 * tests read the pressed actions from the rig and the result from the screen's model.
 */
#include "frontend/top_screen.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/translator.h"
#include "screen_rig.h"
#include "frontend/top_model.h"
#include "net/net_fixture.h"
#include "round/show/show.h"

using namespace net_test;

namespace {

// A leaderboard screen over a machine of the test network, its requests answered by nobody.
struct Rig : screen_test::ScreenRig {
    explicit Rig(Lan& lan)
        : ScreenRig("zibo_top", {}), machine(lan.add()),
          show(data, rng, clock, os, machine.net, router, PASS_THROUGH_TRANSLATOR) {}
    // Closes while show still exists. Left to the base class destructor this would come too late,
    // since Rig's own members are destroyed before it runs.
    ~Rig() { close(); }
    TopScreen& open(bool touch_on) {
        TopScreen::Services s{input, show, machine.net, os, PASS_THROUGH_TRANSLATOR, nullptr, [this] { ++backs; }, {}};
        s.touch_on = touch_on;
        s.pulse = pulser();
        top = tree.root().make_child<TopScreen>(std::move(s));
        return *top;
    }
    // Releases the pressed actions after the frame, so that the next tap on the same band counts
    // as a new press. The list itself is not cleared, so pulses grows over a whole test.
    void frame() {
        ScreenRig::frame();
        for (const std::string& a : pulses) input.release(a);
    }

    // Must stay before show, whose constructor is given machine.net.
    Machine& machine;
    Show show;
    TopScreen* top = nullptr;
    int backs = 0;
};

}  // namespace

TEST(TopScreen, TheHintFollowsTheTouchControls) {
    Lan lan;
    Rig on(lan);
    EXPECT_EQ(on.open(true).hint(), "Atinge sus stanga/dreapta = cursa   sub ea = perioada   jos = tara   MENIU = inapoi");
    Rig off(lan);
    const std::string pad = off.open(false).hint();
    EXPECT_NE(pad.find("= cursa"), std::string::npos);
    EXPECT_EQ(pad.find("Atinge"), std::string::npos);
}

TEST(TopScreen, ATapPressesTheActionOfItsBand) {
    struct Case {
        glm::vec2 at;
        std::string_view action;
    };
    // The edges between bands: above y 100 the side decides, with x 319 left and x 320 right; from
    // 100 to just under 135 is move_back; from 135 through 425 nothing is pressed; below that is
    // push. A NaN in either coordinate must also press nothing.
    const Case cases[] = {
        {{10.0f, 0.0f}, "move_left"},    {{319.0f, 99.0f}, "move_left"}, {{320.0f, 50.0f}, "move_right"},
        {{639.0f, 10.0f}, "move_right"}, {{100.0f, 100.0f}, "move_back"}, {{500.0f, 134.9f}, "move_back"},
        {{320.0f, 135.0f}, ""},          {{320.0f, 300.0f}, ""},         {{320.0f, 425.0f}, ""},
        {{320.0f, 425.5f}, "push"},      {{5.0f, 479.0f}, "push"},
        {{std::numeric_limits<float>::quiet_NaN(), 50.0f}, ""},
        {{320.0f, std::numeric_limits<float>::quiet_NaN()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(TopScreen::tap_action(c.at), c.action);
    }
}

TEST(TopScreen, TapsLeafThroughBoardsPeriodsAndTheFilter) {
    Lan lan;
    Rig r(lan);
    TopScreen& t = r.open(true);
    // tapped() presses the action but does not move the board by itself, so each tap is followed
    // by a frame before the result is checked.
    t.tapped({100.0f, 50.0f});
    r.frame();
    EXPECT_EQ(r.pulses, std::vector<std::string>{"move_left"});
    EXPECT_EQ(t.board().idx(), 67u) << "from the first board to the 68th";
    t.tapped({400.0f, 50.0f});
    r.frame();
    EXPECT_EQ(t.board().idx(), 0u);
    t.tapped({300.0f, 120.0f});
    r.frame();
    EXPECT_EQ(t.board().period(), 1u);
    t.tapped({300.0f, 300.0f});
    r.frame();
    // Three presses in total since the start: left, right and back. The tap at y 300 added none.
    EXPECT_EQ(r.pulses.size(), 3u) << "the rows take no taps";
    t.tapped({300.0f, 460.0f});
    r.frame();
    EXPECT_EQ(r.pulses.back(), "push");
    EXPECT_EQ(t.board().only_cc(), !r.show.country().empty()) << "on only with a known country";
}

TEST(TopScreen, WithoutTouchTapsPressNothing) {
    Lan lan;
    Rig r(lan);
    TopScreen& t = r.open(false);
    t.tapped({100.0f, 50.0f});
    r.frame();
    EXPECT_TRUE(r.pulses.empty());
    EXPECT_EQ(t.board().idx(), 0u);
}

TEST(TopScreen, AStormOfTapsLeavesTheScreenValid) {
    Lan lan;
    Rig r(lan);
    TopScreen& t = r.open(true);
    Random rng(3);
    // The height stays at 300, between the bands, while x runs far past both edges of the screen.
    for (int i = 0; i < 1000; ++i) t.tapped({static_cast<float>(rng.randf_range(-2000.0, 2000.0)), 300.0f});
    r.frame();
    EXPECT_TRUE(r.pulses.empty()) << "between the bands nothing is pressed";
    // A thousand taps arrive with no frame between them, some outside the screen, so many
    // different actions are pressed at once. Board and period must still end up within their
    // ranges.
    for (int i = 0; i < 1000; ++i) {
        t.tapped({static_cast<float>(rng.randf_range(-100.0, 740.0)), static_cast<float>(rng.randf_range(-100.0, 580.0))});
    }
    r.frame();
    r.frame();
    EXPECT_FALSE(r.pulses.empty());
    EXPECT_LT(t.board().idx(), 68u);
    EXPECT_LT(t.board().period(), 4u);
    // No tap, wherever it lands, may leave the screen.
    EXPECT_EQ(r.backs, 0);
    EXPECT_NE(t.board().shown().board_line.find("/68)"), std::string::npos);
}
