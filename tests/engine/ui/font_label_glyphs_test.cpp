/*
 * Lays out short texts with FontLabelGlyphs and checks the order, colour and position of the quads
 * it returns.
 */
#include "engine/ui/font_label_glyphs.h"

#include <gtest/gtest.h>

#include "engine/ui/font_cache.h"
#include "ui_test_support.h"

TEST(FontLabelGlyphs, OutlineQuadsComeBeforeFillAndAdvanceAlongTheLine) {
    FakeRenderer renderer;  // outlives the fonts, which give their textures back to it
    FontCache fonts(test_resources());
    FontLabelGlyphs glyphs(fonts.font(24, 2), glm::vec4(1, 0, 0, 1));
    std::vector<LabelQuad> quads;
    ASSERT_TRUE(glyphs.layout("ANA", renderer, quads));
    ASSERT_EQ(quads.size(), 6u) << "three outline quads, then three fill quads";
    // Quad i is the outline of letter i, and quad i + 3 is the fill of the same letter.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(quads[i].color, glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(quads[i + 3].color, glm::vec4(1, 0, 0, 1));
        EXPECT_TRUE(quads[i].texture.is_valid());
    }
    EXPECT_LT(quads[3].pos.x, quads[4].pos.x);
    EXPECT_LT(quads[4].pos.x, quads[5].pos.x);
    // The vector still holds six quads from "ANA", so the layout must empty it even when it
    // returns false.
    EXPECT_FALSE(glyphs.layout("   ", renderer, quads)) << "blanks draw nothing";
    EXPECT_TRUE(quads.empty());
}
