/*
 * Drives the HUD with a prepared game and reads back what its labels, slots and panels show. The
 * constructor adds nothing to the screen; build creates the widgets, after which update writes the
 * counters and power slots, and tick the clock and combo bar. Results panels come from
 * show_results, which sizes them by their content. No frame is drawn, so the checks rest on widget
 * state alone.
 */
#include "bubble/bubble_hud.h"

#include <gtest/gtest.h>

#include "board_setup.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"

namespace {

// An update may arrive before build, and must neither fail on the absent widgets nor create them.
TEST(BubbleHud, UpdatingBeforeTheHudExistsChangesNothing) {
    Node screen;
    BubbleHud hud(screen, nullptr);
    bubble_test::TestGame t({"R"});
    hud.update(t.game, "05.01");
    EXPECT_EQ(screen.child_count(), 0u);
}

TEST(BubbleHud, ShowsScoreLevelShotsRowsComboAndSlots) {
    Node screen;
    BubbleHud hud(screen, nullptr);
    hud.build("hint", {});
    bubble_test::TestGame t({"R"});
    t.game.score = 12345;
    t.game.shots = 17;
    t.game.level = 3;
    t.game.descend_every = 7;
    // The row label counts down the misses still allowed: 7 - 2 = 5.
    t.game.misses = 2;
    // A streak of 0 still reads as x1, since the multiplier never shows below one.
    t.game.streak = 0;
    t.game.powers = {0, 0, 2, 0};
    t.game.power = K_CRYSTAL;
    hud.update(t.game, "05.01");
    EXPECT_EQ(hud.label("score")->text(), "12.345");
    EXPECT_EQ(hud.label("level")->text(), "Nivel 3");
    EXPECT_EQ(hud.label("shots")->text(), "17");
    EXPECT_EQ(hud.label("row")->text(), "Rand nou in 5");
    EXPECT_EQ(hud.label("combo")->text(), "Combo x1");
    // Slots start at the bomb, so slot i shows the power of kind i + 1.
    const auto& slots = hud.slots();
    // Bomb: none, not selected: slate at 0.55. Crystal: none but selected: gold and opaque.
    EXPECT_FLOAT_EQ(slots[0].panel.get()->modulate().a, 0.55f);
    EXPECT_FLOAT_EQ(slots[2].panel.get()->modulate().a, 1.0f);
    EXPECT_GT(slots[2].panel.get()->fill_color().r, 0.9f);
    EXPECT_FLOAT_EQ(slots[1].panel.get()->modulate().a, 1.0f);
    EXPECT_EQ(slots[1].label.get()->text(), "2");
    t.game.mode = BubbleMode::DAILY;
    hud.update(t.game, "05.01");
    EXPECT_EQ(hud.label("level")->text(), "Ziua 05.01");
}

TEST(BubbleHud, TheClockAndTheComboBarFollowTheGame) {
    Node screen;
    BubbleHud hud(screen, nullptr);
    hud.build("hint", {});
    bubble_test::TestGame t({"R"});
    // The fraction is cut, not rounded: 125.7 s is 2 minutes and 5 seconds.
    t.game.time = 125.7f;
    t.game.streak = 2;
    t.game.combo_t = 3.5f;
    hud.tick(t.game);
    EXPECT_EQ(hud.label("time")->text(), "02:05");
    EXPECT_FLOAT_EQ(hud.combo_width(), 66.0f);
    // combo_t still holds 3.5 here, so the empty bar comes from the streak alone.
    t.game.streak = 0;
    hud.tick(t.game);
    EXPECT_FLOAT_EQ(hud.combo_width(), 0.0f);
}

TEST(BubbleHud, AResultPanelIsSizedByItsStarsLinesAndChoices) {
    Node screen;
    BubbleHud hud(screen, nullptr);
    hud.build("hint", {});
    BubbleHud::Results lost = hud.show_results("Nu mai ai bule!", 0, {"Scor: 10", "Nivelul 2"}, "", 3);
    ASSERT_TRUE(lost.panel.get());
    EXPECT_EQ(lost.panel.get()->size(), glm::vec2(300.0f, 254.0f));
    BubbleHud::Results won = hud.show_results("NIVELUL 1 TERMINAT!", 2, {"a", "b", "c"}, "Se trimite scorul...", 3);
    // The height is 120, plus 42 for a row of stars, 22 for each line and 30 for each choice. The
    // lost panel has no stars and two lines: 120 + 44 + 90 = 254.
    EXPECT_EQ(won.panel.get()->size(), glm::vec2(300.0f, 120.0f + 42.0f + 66.0f + 90.0f));
    EXPECT_EQ(hud.rank_label()->text(), "Se trimite scorul...");
    EXPECT_GT(won.choices_y, 48.0f + 42.0f + 66.0f);
}

}  // namespace
