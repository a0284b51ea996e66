/*
 * Renders short strings into an RGBA image and counts pixels by colour and alpha, so the tests
 * depend on rough coverage and not on exact glyph shapes.
 */
#include "engine/ui/text_image.h"

#include <gtest/gtest.h>

#include "engine/ui/font.h"
#include "engine/ui/font_cache.h"
#include "ui_test_support.h"

TEST(TextImage, RendersALineWithOutlineAndFill) {
    FontCache fonts = make_test_fonts();
    auto font = fonts.font(24, 3);
    const Image image = TextImage::render(*font, "Ana", {1, 0.3f, 0.42f, 1});
    ASSERT_FALSE(image.is_empty());
    // The image may be up to two pixels narrower than the text's advance.
    EXPECT_GE(image.width, static_cast<int>(font->advance("Ana")) - 2);
    EXPECT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
    int fill = 0, outline = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            // Skips partly covered edge pixels, whose blended colours could be mistaken for fill
            // or outline.
            if (p[3] < 250) continue;
            // The fill colour is about (255, 77, 107), so high red with low green picks it out
            // from the dark outline.
            if (p[0] > 240 && p[1] < 100) ++fill;
            if (p[0] < 40 && p[2] < 80) ++outline;
        }
    }
    EXPECT_GT(fill, 20);
    EXPECT_GT(outline, 20);
}

TEST(TextImage, FallbackLettersAreDrawnToo) {
    FontCache fonts = make_test_fonts();
    auto font = fonts.font(24, 0);
    const Image image = TextImage::render(*font, "\xC8\x99", {1, 1, 1, 1});  // ș
    ASSERT_FALSE(image.is_empty());
    int covered = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < image.rgba.size(); i += 4) covered += image.rgba[i] > 0;
    EXPECT_GT(covered, 10);
}

TEST(TextImage, BlankTextGivesAnEmptyImage) {
    FontCache fonts = make_test_fonts();
    auto font = fonts.font(24);
    EXPECT_TRUE(TextImage::render(*font, "", {1, 1, 1, 1}).is_empty());
    EXPECT_TRUE(TextImage::render(*font, "   ", {1, 1, 1, 1}).is_empty());
}
