/*
 * Pins the numbers behind the visual feedback: how a popup fades and grows, how long particle
 * emitters live, how strong the danger line looks and which colours cheering jellies wear. Most
 * checks call static functions with plain numbers. Only the emitter test builds a BubbleEffects on
 * a bare scene node and advances it by hand with animate.
 */
#include "bubble/bubble_effects.h"

#include <gtest/gtest.h>

#include "bubble/bubble_jellies.h"
#include "bubble/bubble_world.h"
#include "engine/core/node3d.h"

namespace {

// The alpha points fit a straight one-second fade after 0.6 s: at 1.1 s half of it has run. The
// scale starts at 0.4, overshoots to about 1.15 and settles at 1.
TEST(BubbleEffects, APopupIsOpaqueForPointSixSecondsHalfAtOnePointOneAndGoneAfterOnePointSix) {
    EXPECT_FLOAT_EQ(BubbleEffects::popup_alpha(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(BubbleEffects::popup_alpha(0.6f), 1.0f);
    EXPECT_NEAR(BubbleEffects::popup_alpha(1.1f), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(BubbleEffects::popup_alpha(1.6f), 0.0f);
    EXPECT_FLOAT_EQ(BubbleEffects::popup_scale(0.0f), 0.4f);
    EXPECT_NEAR(BubbleEffects::popup_scale(0.16f), 1.15f, 0.01f);
    EXPECT_NEAR(BubbleEffects::popup_scale(0.32f), 1.0f, 0.01f);
}

TEST(BubbleEffects, WithoutThreeDTextsPopupsAreLeftOutAndSparksStillBurstAndEnd) {
    Node3D scene;
    BubbleEffects fx(scene, nullptr, nullptr);
    EXPECT_FALSE(fx.has_labels());
    EXPECT_EQ(fx.label3d("x", 30), nullptr);
    fx.popup("+30", glm::vec3(0.0f), glm::vec3(1.0f), 44);
    EXPECT_EQ(fx.popup_count(), 0u);
    fx.spark(glm::vec3(0.0f), glm::vec3(1.0f), 8);
    fx.confetti();
    EXPECT_EQ(fx.emitter_count(), 3u);
    // One spark call makes one emitter and confetti two. The two steps add up to 4.01 s, just past
    // the life of the confetti.
    fx.animate(1.01f);
    EXPECT_EQ(fx.emitter_count(), 2u);  // sparks last 1 s, confetti 4 s
    fx.animate(3.0f);
    EXPECT_EQ(fx.emitter_count(), 0u);
}

TEST(BubbleWorld, TheDangerLineShowsFromRowEightAndPulsesAtTheLine) {
    // Row r's centre is 12.5 - 0.866 r.
    const std::vector<std::pair<int, float>> rows = {{7, 0.0f}, {8, 0.04f}, {9, 0.44f}, {10, 0.84f}, {11, 1.0f}};
    for (const auto& [row, danger] : rows) {
        EXPECT_NEAR(BubbleWorld::danger(12.5f - 0.866f * static_cast<float>(row)), danger, 0.01f) << "row " << row;
    }
    EXPECT_FLOAT_EQ(BubbleWorld::danger(99.0f), 0.0f);  // an empty board
    // Danger starts 2.5 rows above height 3.5 and is full at 3.5: row 9 at 4.706 gives (5.665 -
    // 4.706) / 2.165 = 0.44.
    EXPECT_FLOAT_EQ(BubbleWorld::danger(3.5f + 2.5f * 0.866f), 0.0f);
    // The times put 8t at 3/2 pi and 1/2 pi, the lowest and highest points of the sine.
    EXPECT_NEAR(BubbleWorld::danger_alpha(1.0f, 3.14159265f * 1.5f / 8.0f), 0.1f, 1e-4);
    EXPECT_NEAR(BubbleWorld::danger_alpha(1.0f, 3.14159265f * 0.5f / 8.0f), 1.0f, 1e-4);
}

// The argument's colour is skipped and the next in order moves up; 7 is not in the order, so
// nothing is skipped.
TEST(BubbleJellies, CheeringJelliesTakeTheFirstFreeColoursOfTheirOrder) {
    EXPECT_EQ(BubbleJellies::cheer_colors(0), (std::array<int, 6>{1, 5, 3, 2, 4, 6}));
    EXPECT_EQ(BubbleJellies::cheer_colors(1), (std::array<int, 6>{5, 3, 2, 4, 6, 0}));
    EXPECT_EQ(BubbleJellies::cheer_colors(7), (std::array<int, 6>{1, 5, 3, 2, 4, 6}));
}

}  // namespace
