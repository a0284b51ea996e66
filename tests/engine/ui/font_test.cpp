/*
 * Checks glyph lookup, rasterising and measuring in Font, using fonts taken from a FontCache. A
 * character is looked for in the faces in order, the interface font being face 0 and the fallback
 * face 1. The glyph then carries its source face, its advance, and atlas slots for fill and
 * outline, whose pixels some tests read back.
 */
#include "engine/ui/font.h"

#include <gtest/gtest.h>

#include "engine/ui/font_cache.h"
#include "engine/ui/font_faces.h"
#include "ui_test_support.h"

namespace {

// Counts the pixels of a slot with non-zero alpha, reading them from the atlas page in memory, so
// no renderer is needed. A blank slot returns 0 before a page is looked up.
int covered_pixels(const Font& font, const AtlasSlot& slot) {
    if (slot.size.x == 0) return 0;
    const Image& page = font.atlas().page_image(slot.page);
    int n = 0;
    for (int y = 0; y < slot.size.y; ++y) {
        for (int x = 0; x < slot.size.x; ++x) n += page.pixel(slot.pos.x + x, slot.pos.y + y)[3] > 0;
    }
    return n;
}

}  // namespace

TEST(Font, TheInterfaceFontAndItsFallbackAreBothLoaded) {
    FontCache fonts = make_test_fonts();
    ASSERT_EQ(fonts.faces().face_count(), 2) << "fonts/FredokaSemiBold.ttf and DejaVu Sans Bold expected";
}

TEST(Font, RomanianLettersComeFromTheFallback) {
    FontCache fonts = make_test_fonts();
    // Without the fallback the face index 1 expected below could not occur, so the test stops
    // here.
    ASSERT_EQ(fonts.faces().face_count(), 2);
    auto font = fonts.font(20);
    EXPECT_EQ(font->glyph(U'a').source.face, 0);
    for (char32_t cp : {U'\u0103', U'\u0219', U'\u021B'}) {  // ă ș ț
        SCOPED_TRACE(static_cast<uint32_t>(cp));
        const Glyph& g = font->glyph(cp);
        EXPECT_EQ(g.source.face, 1);
        // Index 0 is the missing-glyph shape in a TrueType font, so a real letter must have
        // another index.
        EXPECT_NE(g.source.index, 0u);
        EXPECT_GT(g.advance, 0.0f);
        EXPECT_GT(covered_pixels(*font, g.fill), 10);
    }
}

TEST(Font, ACharacterNoFaceHasFallsBackToTheReplacementGlyph) {
    FontCache fonts = make_test_fonts();
    auto font = fonts.font(20);
    const Glyph& missing = font->glyph(0x10FFFD);  // private use, in no font
    const Glyph& replacement = font->glyph(0xFFFD);
    EXPECT_EQ(missing.source.face, replacement.source.face);
    EXPECT_EQ(missing.source.index, replacement.source.index);
}

TEST(Font, OutlineBitmapSurroundsTheFill) {
    FontCache fonts = make_test_fonts();
    for (int outline : {2, 5}) {
        SCOPED_TRACE(outline);
        auto font = fonts.font(30, outline);
        const Glyph& g = font->glyph(U'O');
        // The outline adds its width on both sides, less one pixel for rounding: at least 3 pixels
        // more for outline 2, and 9 more for outline 5.
        EXPECT_GE(g.outline.size.x, g.fill.size.x + 2 * outline - 1);
        EXPECT_GE(g.outline.size.y, g.fill.size.y + 2 * outline - 1);
        // The outline bitmap starts further left than the fill, by at least 1 pixel for outline 2
        // and 4 for outline 5.
        EXPECT_LE(g.outline_offset.x, g.fill_offset.x - outline + 1);
        EXPECT_GT(covered_pixels(*font, g.outline), covered_pixels(*font, g.fill));
    }
    // An outline of 0 really means none, unlike a negative one, which selects the default.
    EXPECT_EQ(fonts.font(30, 0)->glyph(U'O').outline.size.x, 0);
}

TEST(Font, SpacesHaveAdvanceButNoBitmap) {
    FontCache fonts = make_test_fonts();
    // The font pointer is a temporary, so this reference relies on the cache keeping the font
    // alive.
    const Glyph& space = fonts.font(16)->glyph(U' ');
    EXPECT_GT(space.advance, 0.0f);
    EXPECT_TRUE(space.is_blank());
}

TEST(Font, LineAdvanceIsTheSumOfGlyphsAndKerning) {
    FontCache fonts = make_test_fonts();
    auto font = fonts.font(24);
    const float expected = font->glyph(U'A').advance + font->kerning(U'A', U'V') + font->glyph(U'V').advance;
    EXPECT_FLOAT_EQ(font->advance("AV"), expected);
    EXPECT_FLOAT_EQ(font->advance(""), 0.0f);
    EXPECT_GT(font->advance("Zibo"), font->advance("Zib"));
    // Across faces there is no pair adjustment.
    EXPECT_FLOAT_EQ(font->kerning(U'a', U'\u0219'), 0.0f);
}

TEST(Font, BiggerSizesMeasureWider) {
    FontCache fonts = make_test_fonts();
    EXPECT_GT(fonts.font(30)->advance("Loc 1/8"), fonts.font(15)->advance("Loc 1/8"));
    EXPECT_GT(fonts.font(30)->line_height(), fonts.font(15)->line_height());
    EXPECT_GT(fonts.font(15)->ascent(), 0.0f);
}

TEST(Font, MissingFontFilesMeasureZeroWithoutCrashing) {
    // Neither path is a font: the first doesn't exist and the second is a system text file at
    // best.
    FontCache fonts(std::vector<std::string>{"/nonexistent/a.ttf", "/etc/hostname"});
    EXPECT_EQ(fonts.faces().face_count(), 0);
    auto font = fonts.font(16);
    EXPECT_FLOAT_EQ(font->advance("abc \xFF"), 0.0f);
    // The line height stays positive even with no face to take it from, so empty lines still have
    // room.
    EXPECT_GT(font->line_height(), 0.0f);
}

TEST(Font, GlyphsAreRasterisedOnce) {
    FontCache fonts = make_test_fonts();
    auto font = fonts.font(16);
    // Keeps the address, not a copy, because an equal address proves that the glyph was not made
    // again or moved.
    const Glyph* first = &font->glyph(U'k');
    EXPECT_EQ(first, &font->glyph(U'k'));
    for (char32_t c = U'a'; c <= U'z'; ++c) font->glyph(c);
    EXPECT_EQ(first, &font->glyph(U'k'));  // stable across later insertions
}
