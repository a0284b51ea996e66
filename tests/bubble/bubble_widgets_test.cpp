/*
 * Checks how scores are written with a point between groups of three digits, and how a menu panel
 * is centred on the canvas.
 */
#include "bubble/bubble_widgets.h"

#include <gtest/gtest.h>

#include "bubble/bubble_menus.h"
#include "engine/core/node.h"

namespace {

TEST(BubbleWidgets, ScoresGroupThreeDigitsWithPoints) {
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {100000, "100.000"}, {1234567, "1.234.567"}, {-5, "0"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(BubbleWidgets::fmt_score(n), text) << n;
}

TEST(BubbleMenus, PanelsAreCentredAndScaledInPortrait) {
    Node root;
    BubbleWidgets w(nullptr);
    BubblePanel* p = w.panel(root, {5.0f, 5.0f}, {300.0f, 254.0f});
    BubbleMenus::center(*p, {640.0f, 480.0f}, false);
    EXPECT_EQ(p->position(), glm::vec2(170.0f, 113.0f));
    // In portrait the size is scaled before centring: 300 * 1.35 = 405, so x is (640 - 405) / 2 =
    // 117.5.
    BubbleMenus::center(*p, {640.0f, 1137.0f}, true);
    EXPECT_EQ(p->scale(), glm::vec2(1.35f));
    EXPECT_NEAR(p->position().x, (640.0f - 405.0f) * 0.5f, 1e-3);
}

}  // namespace
