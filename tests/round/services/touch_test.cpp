/*
 * Runs the Touch node inside a scene tree and checks that window touches, keys and command-line
 * switches come out as canvas taps, actions and saved pictures. A test feeds events to Rig's
 * Input, steps frames and reads the results. Touch converts window pixels to a canvas 480 units
 * high before its listeners see them. Without a touch screen or --touch it builds no children and
 * ignores pulses.
 */
#include "round/services/touch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/panel.h"
#include "engine/ui/translator.h"

namespace {

struct Rig {
    explicit Rig(std::vector<std::string> args, bool in_round = false) : os(std::move(args), {}) {
        Touch::Services s{input, os, PASS_THROUGH_TRANSLATOR};
        // The flag is read on each call, so a test can start or end the round between frames by
        // setting it.
        s.in_round = [this] { return round; };
        s.save_shot = [this](std::string_view name) {
            shots.emplace_back(name);
            return true;
        };
        round = in_round;
        // The tree owns the node and the raw pointer is only valid while it does. Input and os are
        // declared before the tree, so they outlive the node that uses them.
        touch = tree.root().add(std::make_unique<Touch>(std::move(s)));
    }
    void frame(double dt = 1.0 / 60.0) {
        tree.frame_update(dt);
        tree.end_frame();
        input.begin_frame();
    }

    Input input;
    Os os;
    SceneTree tree;
    Touch* touch = nullptr;
    bool round = false;
    std::vector<std::string> shots;
};

}  // namespace

TEST(Touch, IsOffWithoutATouchScreenOrTheSwitchAndThenPulsesNothing) {
    Rig r({});
    EXPECT_FALSE(r.touch->enabled);
    EXPECT_EQ(r.touch->child_count(), 0u) << "nothing is built";
    r.touch->pulse("jump");
    r.frame();
    // has_action comes first because the rig sets up no actions itself, so jump need not exist
    // while Touch is off.
    EXPECT_FALSE(r.input.has_action("jump") && r.input.is_pressed("jump"));
    Rig on({"--touch"});
    EXPECT_TRUE(on.touch->enabled);
}

TEST(Touch, SafeMarginsComeInCanvasUnits) {
    Rig r({"--touch"});
    EXPECT_EQ(r.touch->safe_margins(), glm::vec2(0.0f)) << "no window size";
    r.input.set_window_size({1920, 960});
    r.input.set_safe_area({60.0f, 0.0f, 1760.0f, 960.0f});
    // k = 480 / 960 = 0.5: 60 px left, 100 px right.
    EXPECT_FLOAT_EQ(r.touch->safe_margins().x, 30.0f);
    EXPECT_FLOAT_EQ(r.touch->safe_margins().y, 50.0f);
    EXPECT_FLOAT_EQ(r.touch->top_reserved(), 178.0f);
    r.input.set_safe_area({-5.0f, 0.0f, 0.0f, 960.0f});
    EXPECT_EQ(r.touch->safe_margins(), glm::vec2(0.0f)) << "a safe area without width";
}

TEST(Touch, WindowTouchesBecomeCanvasTapsForTheListeners) {
    Rig r({"--touch"});
    r.input.set_window_size({1280, 960});
    std::vector<glm::vec2> taps;
    const int h = r.touch->connect_tapped([&taps](glm::vec2 p) { taps.push_back(p); });
    r.frame();
    r.input.touch_event({0, TouchPhase::DOWN, {640.0f, 480.0f}, {0.0f, 0.0f}});
    r.input.touch_event({0, TouchPhase::UP, {640.0f, 480.0f}, {0.0f, 0.0f}});
    r.frame();
    ASSERT_EQ(taps.size(), 1u);
    // 960 pixels of height make 480 units, so k = 0.5 and the touch at (640, 480) becomes the tap
    // (320, 240). The window's width of 1280 gives 640 in the same way.
    EXPECT_FLOAT_EQ(taps[0].x, 320.0f);
    EXPECT_FLOAT_EQ(taps[0].y, 240.0f);
    EXPECT_FLOAT_EQ(r.touch->controls().width(), 640.0f);
    r.touch->disconnect(h);
    r.input.touch_event({0, TouchPhase::DOWN, {640.0f, 480.0f}, {0.0f, 0.0f}});
    r.frame();
    EXPECT_EQ(taps.size(), 1u) << "a listener that left hears nothing";
}

TEST(Touch, FollowsTheRoundAndDrawsItsButtonsOnAFullWidthLayer) {
    Rig r({"--touch"}, true);
    r.frame();
    auto* layer = static_cast<CanvasLayer*>(r.touch->find_child("touch_layer"));
    // The cast above comes before this check, which works because a null pointer stays null
    // through static_cast.
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->is_full_width());
    EXPECT_EQ(layer->layer(), 90);
    auto* jump = static_cast<Panel*>(layer->find_child("jump"));
    ASSERT_NE(jump, nullptr);
    EXPECT_TRUE(jump->is_visible());
    r.round = false;
    r.frame();
    EXPECT_FALSE(jump->is_visible());
    EXPECT_TRUE(static_cast<Panel*>(layer->find_child("menu"))->is_visible());
}

TEST(Touch, TheTapTestTapsThenSavesThePictureAndQuits) {
    // The malformed last item is dropped, which leaves one tap and one drag. The drag also reports
    // a tap where it starts, at (100, 300), hence two taps.
    Rig r({"--touch", "--taps=300:200,d:100:300:40,bad"});
    std::vector<glm::vec2> taps;
    (void)r.touch->connect_tapped([&taps](glm::vec2 p) { taps.push_back(p); });
    // 600 frames of 0.05 s are 30 simulated seconds, a limit that ends the loop if the tree never
    // quits.
    for (int i = 0; i < 600 && !r.tree.is_quitting(); ++i) r.frame(0.05);
    EXPECT_TRUE(r.tree.is_quitting());
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_FLOAT_EQ(taps[0].x, 300.0f);
    EXPECT_FLOAT_EQ(taps[1].y, 300.0f);
    ASSERT_EQ(r.shots.size(), 1u);
    EXPECT_EQ(r.shots[0], "tap");
}

TEST(Touch, TheBackButtonPulsesTheMenu) {
    Rig r({"--touch"});
    r.frame();
    r.input.key_event(Key::BACK, true);
    r.frame();
    EXPECT_TRUE(r.input.is_pressed("menu"));
    r.input.key_event(Key::BACK, false);
    // Four more frames are enough for the pulse to run out.
    for (int i = 0; i < 4; ++i) r.frame();
    EXPECT_FALSE(r.input.is_pressed("menu"));
}
