/*
 * Checks how FontCache picks, shares and clamps fonts, and how big() enlarges a Label by giving it
 * a larger font in place of a scale. Each test builds its own cache, so the counts from size()
 * start at zero and no font carries over between tests. The tests of big() set a label's geometry
 * first, call big(), then compare font, size, pivot and position with values worked out by hand.
 */
#include "engine/ui/font_cache.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/font.h"
#include "engine/ui/label.h"
#include "ui_test_support.h"

namespace {

// Compares within a thousandth, because geometry multiplied by factors such as 1.8 is not exact in
// float.
void expect_near(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST(FontCache, DefaultOutlineIsANinthOfTheSizeAtLeastOne) {
    // The ninth is rounded to nearest: 13 / 9 = 1.44 gives 1 and 14 / 9 = 1.56 gives 2. For 4 the
    // result would round to 0, so the lower limit of 1 applies.
    const std::pair<int, int> cases[] = {{4, 1},  {13, 1}, {14, 2}, {15, 2}, {16, 2}, {18, 2}, {19, 2},
                                         {27, 3}, {30, 3}, {40, 4}, {58, 6}, {64, 7}, {1, 1}};
    for (auto [px, outline] : cases) {
        SCOPED_TRACE(px);
        EXPECT_EQ(FontCache::default_outline(px), outline);
    }
}

TEST(FontCache, SharesOneFontPerSizeAndOutline) {
    FontCache fonts = make_test_fonts();
    auto a = fonts.font(16);
    // The default outline for 16 is 2 (16 / 9 = 1.78), so naming 2 explicitly must find the same
    // entry.
    auto b = fonts.font(16, 2);
    auto c = fonts.font(16, 3);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(fonts.font(16, 3), c);
    // A negative outline means the default for the size, so this returns the first font and adds
    // no entry.
    EXPECT_EQ(fonts.font(16, -5), a);
    EXPECT_EQ(fonts.size(), 2u);
    EXPECT_EQ(a->px(), 16);
    EXPECT_EQ(a->outline(), 2);
    EXPECT_EQ(c->outline(), 3);
    EXPECT_EQ(fonts.font(4)->outline(), 1);
    EXPECT_EQ(fonts.font(64)->outline(), 7);
}

TEST(FontCache, CachedFontsHaveTheDarkNavyOutline) {
    FontCache fonts = make_test_fonts();
    const glm::vec4 c = fonts.font(15)->outline_color();
    EXPECT_FLOAT_EQ(c.r, 0.11f);
    EXPECT_FLOAT_EQ(c.g, 0.13f);
    EXPECT_FLOAT_EQ(c.b, 0.25f);
    EXPECT_FLOAT_EQ(c.a, 0.9f);
}

TEST(FontCache, OutOfRangeSizesAreClampedNotCrashing) {
    FontCache fonts = make_test_fonts();
    EXPECT_EQ(fonts.font(0)->px(), 1);
    EXPECT_EQ(fonts.font(-20)->px(), 1);
    // Size and outline have separate upper limits; a request beyond either still returns a usable
    // font.
    EXPECT_EQ(fonts.font(100000)->px(), Font::MAX_PX);
    EXPECT_EQ(fonts.font(20, 1000)->outline(), Font::MAX_OUTLINE);
}

TEST(FontCache, MadeFontsStayOutOfTheCache) {
    FontCache fonts = make_test_fonts();
    auto logo = fonts.make_font(30, 3, {0.13f, 0.11f, 0.3f, 1.0f});
    // Has to come before the font(30, 3) call below, which adds an entry of its own.
    EXPECT_EQ(fonts.size(), 0u);
    EXPECT_NE(logo, fonts.font(30, 3));
    EXPECT_FLOAT_EQ(logo->outline_color().a, 1.0f);
}

TEST(FontCache, BigKeepsThePivotPointAndUsesARealFontSize) {
    FontCache fonts = make_test_fonts();
    Label label("X");
    label.set_position({160, 24});
    label.set_size({320, 20});
    label.set_pivot({160, 10});
    label.set_scale({2, 2});
    // The factor applies to the base size: 15 * 1.8 = 27, whose default outline is 27 / 9 = 3.
    fonts.big(label, 1.8f);
    EXPECT_EQ(label.font(), fonts.font(27));
    EXPECT_EQ(label.font()->outline(), 3);
    expect_near(label.size(), {576, 36});
    expect_near(label.pivot(), {288, 18});
    // Position moves so that position + pivot stays put: x is 160 + 160 - 288 = 32 and y is 24 +
    // 10 - 18 = 16.
    expect_near(label.position(), {32, 16});
    // The earlier scale of 2 is dropped, otherwise the enlarged font would be stretched again.
    EXPECT_EQ(label.scale(), glm::vec2(1, 1));
    EXPECT_EQ(label.shadow_offset(), glm::vec2(2, 2));
    expect_near(label.position() + label.pivot(), {320, 34});
}

TEST(FontCache, BigByOneOrLessStillSetsFontAndShadow) {
    FontCache fonts = make_test_fonts();
    struct Case {
        float s;
        int px;
    };
    // Half of 15 is 7.5, which rounds up to 8.
    for (Case c : {Case{1.0f, 15}, Case{0.5f, 8}}) {
        SCOPED_TRACE(c.s);
        Label label("X");
        label.set_position({10, 20});
        label.set_size({100, 20});
        label.set_pivot({50, 10});
        // Starts at zero so that the (1, 1) expected below can only come from big().
        label.set_shadow_offset({0, 0});
        fonts.big(label, c.s);
        EXPECT_EQ(label.font()->px(), c.px);
        EXPECT_EQ(label.shadow_offset(), glm::vec2(1, 1));
        // Only a factor of 1 must leave the geometry exactly as it was; for 0.5 just font and
        // shadow are checked.
        if (c.s == 1.0f) {
            EXPECT_EQ(label.position(), glm::vec2(10, 20));
            EXPECT_EQ(label.size(), glm::vec2(100, 20));
            EXPECT_EQ(label.pivot(), glm::vec2(50, 10));
        }
    }
}

TEST(FontCache, BigAgainFromTheUnenlargedGeometryEqualsOneEnlargement) {
    FontCache fonts = make_test_fonts();
    const glm::vec2 pos(100, 200), size(200, 40), pivot(100, 20);
    Label once("X");
    once.set_position(pos);
    once.set_size(size);
    once.set_pivot(pivot);
    fonts.big(once, 2.0f);

    Label twice("X");
    twice.set_position(pos);
    twice.set_size(size);
    twice.set_pivot(pivot);
    fonts.big(twice, 1.5f);
    // Passing the original geometry makes the factor count from there, so the earlier 1.5 has no
    // effect on the result.
    fonts.big(twice, 2.0f, pos, size, pivot);
    expect_near(twice.position(), once.position());
    expect_near(twice.size(), once.size());
    expect_near(twice.pivot(), once.pivot());
    EXPECT_EQ(twice.font(), once.font());

    // Without the geometry the second call compounds.
    Label compound("X");
    compound.set_position(pos);
    compound.set_size(size);
    compound.set_pivot(pivot);
    fonts.big(compound, 1.5f);
    fonts.big(compound, 2.0f);
    // 1.5 * 2 = 3, so the width grows from 200 to 600.
    expect_near(compound.size(), size * 3.0f);
}

TEST(FontCache, BigIgnoresANonsenseFactor) {
    FontCache fonts = make_test_fonts();
    Label label("X");
    label.set_size({10, 10});
    // The label is reused for all four factors, so each call must leave size and font untouched
    // for the next check to hold.
    for (float s : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        fonts.big(label, s);
        EXPECT_EQ(label.size(), glm::vec2(10, 10));
        EXPECT_EQ(label.font(), nullptr);
    }
}
