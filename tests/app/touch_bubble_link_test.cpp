/*
 * Sends finger taps through a real Touch layer and checks what a TouchBubbleLink passes on to its
 * listener. It also checks that a link without a layer stays quiet.
 */
#include "app/touch_bubble_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/ui/translator.h"
#include "round/services/touch.h"

namespace {

// The tree comes after the input and Os that Touch is built with, so the Touch node is destroyed
// before them.
struct Rig {
    Rig() : os({"--touch"}, {}) {
        Touch::Services s{input, os, PASS_THROUGH_TRANSLATOR};
        s.in_round = [] { return false; };
        touch = tree.root().add(std::make_unique<Touch>(std::move(s)));
        input.set_window_size({1280, 960});
    }
    // Press and lift fall in the same input frame, and the tree update after them lets Touch
    // handle both. The closing begin_frame starts a new input frame for the next tap.
    void tap(glm::vec2 at) {
        tree.frame_update(1.0 / 60.0);
        input.begin_frame();
        input.touch_event({0, TouchPhase::DOWN, at, {0.0f, 0.0f}});
        input.touch_event({0, TouchPhase::UP, at, {0.0f, 0.0f}});
        tree.frame_update(1.0 / 60.0);
        tree.end_frame();
        input.begin_frame();
    }

    Input input;
    Os os;
    SceneTree tree;
    Touch* touch = nullptr;
};

}  // namespace

TEST(TouchBubbleLink, TheBubbleGameHearsTheFreeFingerUntilItStopsListening) {
    Rig r;
    TouchBubbleLink link{NodeRef<Touch>(r.touch)};
    EXPECT_TRUE(link.enabled());
    std::vector<glm::vec2> taps;
    std::vector<bool> releases;
    link.listen({[&](glm::vec2 p) { taps.push_back(p); }, {}, [&](glm::vec2, bool moved) { releases.push_back(moved); }});
    r.tap({640.0f, 480.0f});
    ASSERT_EQ(taps.size(), 1u);
    // The 1280 by 960 window maps to half its size here, so (640, 480) arrives as (320, 240).
    EXPECT_FLOAT_EQ(taps[0].x, 320.0f);
    EXPECT_FLOAT_EQ(taps[0].y, 240.0f);
    EXPECT_EQ(releases, std::vector<bool>{false});
    link.unlisten();
    r.tap({640.0f, 480.0f});
    EXPECT_EQ(taps.size(), 1u) << "nothing after unlisten";
}

TEST(TouchBubbleLink, AGoneTouchLayerIsOffAndListeningToItIsHarmless) {
    TouchBubbleLink link{NodeRef<Touch>()};
    EXPECT_FALSE(link.enabled());
    EXPECT_EQ(link.safe_margins(), glm::vec2(0.0f));
    link.listen({[](glm::vec2) { ADD_FAILURE() << "no layer, no taps"; }, {}, {}});
    link.unlisten();
}
