/*
 * Runs real frames with fonts loaded and checks that visible labels in the round's tree carry the
 * texts of the models, first the display's and then the results'.
 */
#include "round/hud/hud_view.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_test_support.h"
#include "round/hud_fixture.h"

using namespace hud_test;

namespace {

// The first visible label under `root` that reads `text`.
const Label* find_label(Node& root, const std::string& text) {
    const Label* found = nullptr;
    // The walk covers the whole tree, so the !found test is what keeps the first match. A label
    // under a hidden parent does not count; no match gives null.
    root.for_each_preorder([&](Node& n) {
        const auto* l = dynamic_cast<const Label*>(&n);
        if (!found && l && l->text() == text && l->is_visible_in_tree()) found = l;
    });
    return found;
}

}  // namespace

TEST(HudView, LabelsShowTheModelAndThenTheResults) {
    FontCache fonts = make_test_fonts();
    HudHarness h({}, {}, KeyPlatform::PAD, &fonts);
    h.round.plan.autotest_on = false;
    Main& m = h.start();
    ASSERT_NE(m.find_child("hud"), nullptr);
    // 200 frames are 3.33 s, enough to get past the countdown; the assert below confirms it.
    h.frames(200);
    ASSERT_EQ(m.state(), Main::State::RUNNING);
    const std::string rank = h.hud.model().rank_pill.text;
    ASSERT_FALSE(rank.empty());
    EXPECT_NE(find_label(m, rank), nullptr) << rank;
    EXPECT_NE(find_label(m, h.hud.model().frame_line.text), nullptr);
    ASSERT_TRUE(h.run_to_end());
    // One more frame lets the labels take up the results.
    h.frames(1);
    const Label* title = find_label(m, h.results.model().title);
    ASSERT_NE(title, nullptr);
    // Enlarged, it still stands in the middle of the 640-wide canvas.
    EXPECT_NEAR(title->position().x + 0.5f * title->size().x, 320.0f, 0.5f);
    // The pivot is at the centre too, so enlarging spreads the title evenly to both sides.
    EXPECT_NEAR(title->position().x + title->pivot().x, 320.0f, 0.5f);
    EXPECT_NE(find_label(m, h.results.model().footer_bottom), nullptr);
    EXPECT_EQ(find_label(m, rank), nullptr);  // the pills are hidden for the results
}
