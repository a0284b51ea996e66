/*
 * Checks how a canvas size, touch input and screen insets turn into camera, column and panel
 * positions. BubbleLayout::compute maps a LayoutInput to a LayoutResult without any scene, so each
 * test sets a few fields and compares exact numbers. The cases sit on both sides of each switch,
 * where an altered comparison would show first.
 */
#include "bubble/bubble_layout.h"

#include <gtest/gtest.h>

namespace {

// At a width of 640 the limit is 704, so 700 stays landscape and 705 turns portrait.
TEST(BubbleLayout, PortraitBeginsAboveOnePointOneTimesTheWidth) {
    const std::vector<std::pair<glm::vec2, bool>> cases = {
        {{640.0f, 480.0f}, false}, {{640.0f, 700.0f}, false}, {{640.0f, 705.0f}, true}, {{853.0f, 480.0f}, false}};
    for (const auto& [canvas, portrait] : cases) {
        LayoutInput in;
        in.canvas = canvas;
        EXPECT_EQ(BubbleLayout::compute(in).portrait, portrait) << canvas.x << "x" << canvas.y;
    }
}

// One unit of width at height 480 separates the two cameras.
TEST(BubbleLayout, ANarrowLandscapeUsesTheFartherCamera) {
    LayoutInput in;
    in.canvas = {759.0f, 480.0f};
    LayoutResult r = BubbleLayout::compute(in);
    EXPECT_EQ(r.camera_pos, glm::vec3(0.0f, 7.9f, 19.6f));
    EXPECT_EQ(r.camera_target, glm::vec3(0.0f, 7.0f, 0.0f));
    in.canvas = {760.0f, 480.0f};
    r = BubbleLayout::compute(in);
    EXPECT_EQ(r.camera_pos, glm::vec3(0.0f, 7.6f, 16.4f));
    EXPECT_EQ(r.camera_target, glm::vec3(0.0f, 6.7f, 0.0f));
    EXPECT_FLOAT_EQ(r.camera_fov, 52.0f);
    // The right column is shifted by the width beyond 640, and the hint by half of it: 760 - 640 =
    // 120, then 60.
    EXPECT_FLOAT_EQ(r.right_pos.x, 120.0f);
    EXPECT_FLOAT_EQ(r.hint_pos.x, 60.0f);
    EXPECT_TRUE(r.hint_visible);
}

TEST(BubbleLayout, TouchMovesTheColumnsInsideTheSafeAreaAndDown) {
    LayoutInput in;
    in.canvas = {853.0f, 480.0f};
    in.touch = true;
    in.side_insets = {30.0f, 20.0f};
    const LayoutResult r = BubbleLayout::compute(in);
    EXPECT_EQ(r.left_pos, glm::vec2(30.0f, 44.0f));
    // The right inset is taken off the shift as well: 853 - 640 - 20 = 193.
    EXPECT_EQ(r.right_pos, glm::vec2(853.0f - 640.0f - 20.0f, 44.0f));
}

TEST(BubbleLayout, PortraitScalesTheColumnsAndPutsThePowersAboveTheSafeBottom) {
    LayoutInput in;
    in.canvas = {640.0f, 640.0f * 16.0f / 9.0f};
    LayoutResult r = BubbleLayout::compute(in);
    EXPECT_TRUE(r.portrait);
    EXPECT_FLOAT_EQ(r.column_scale, 1.35f);
    EXPECT_NEAR(r.right_pos.x, 640.0f - 636.0f * 1.35f, 1e-3);
    // The panel's height is in the column's own units, so the canvas distance is divided by the
    // 1.35 scale before 92 is taken off: 836.9 - 92 = 744.9.
    EXPECT_NEAR(r.power_panel_y, (1137.78f - 8.0f) / 1.35f - 92.0f, 0.05f);
    EXPECT_FALSE(r.hint_visible);
    EXPECT_NEAR(r.camera_pos.y, 10.13f, 0.01f);
    EXPECT_NEAR(r.camera_pos.z, 12.92f, 0.01f);
    EXPECT_EQ(r.camera_target.y, r.camera_pos.y);
    in.top_inset = 40.0f;
    in.bottom_inset = 30.0f;
    r = BubbleLayout::compute(in);
    EXPECT_FLOAT_EQ(r.left_pos.y, 40.0f);
    // The top inset is subtracted too, because the column itself now starts 40 lower.
    EXPECT_NEAR(r.power_panel_y, (1137.78f - 40.0f - 30.0f - 8.0f) / 1.35f - 92.0f, 0.05f);
    // A window height of zero yields 0 instead of a division by zero; otherwise 50 x 1000 / 2000 =
    // 25.
    EXPECT_FLOAT_EQ(BubbleLayout::to_canvas(50.0f, 1137.78f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(BubbleLayout::to_canvas(50.0f, 1000.0f, 2000.0f), 25.0f);
}

}  // namespace
