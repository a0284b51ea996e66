/*
 * Lays out text with a real font and checks the lines and glyphs that come back. Expected widths
 * are taken from the font's own advance(), so the tests do not depend on particular glyph metrics.
 * A layout keeps one flat glyph list, and each line refers to a range of it by first index and
 * count. The tests cover explicit breaks, wrapping at spaces, cutting long words, run indices and
 * odd characters.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/font.h"
#include "engine/ui/font_cache.h"
#include "ui_test_support.h"

// The member order matters: font is fetched from fonts, and lh is read from font, so each must be
// initialised after the one it uses.
class TextLayoutTest : public testing::Test {
protected:
    FontCache fonts = make_test_fonts();
    std::shared_ptr<Font> font = fonts.font(16);
    float lh = font->line_height();

    std::vector<std::string> line_texts(const TextLayout& layout) const {
        std::vector<std::string> out;
        for (const TextLine& line : layout.lines()) {
            std::string s;
            for (int i = line.first; i < line.first + line.count; ++i)
                s.push_back(static_cast<char>(layout.glyphs()[i].cp));
            // Each code point was narrowed to a char, so this helper suits ASCII text only.
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(TextLayoutTest, MeasuresOneLineAsItsAdvance) {
    const glm::vec2 size = TextLayout::measure(*font, "Loc 3/8");
    EXPECT_FLOAT_EQ(size.x, font->advance("Loc 3/8"));
    EXPECT_FLOAT_EQ(size.y, lh);
    EXPECT_EQ(TextLayout::measure(*font, ""), glm::vec2(0, 0));
}

TEST_F(TextLayoutTest, LineBreaksMakeLines) {
    struct Case {
        const char* text;
        int lines;
    };
    // A break always opens another line, even an empty one: "a\n" gives two lines and "\n\n" gives
    // three, and the empty ones add full height.
    for (Case c :
         {Case{"a", 1}, Case{"a\nb", 2}, Case{"a\n", 2}, Case{"\n\n", 3}, Case{"Runda 2\nSe califica: 4", 2}}) {
        SCOPED_TRACE(c.text);
        TextLayout layout;
        layout.build(*font, c.text);
        EXPECT_EQ(static_cast<int>(layout.lines().size()), c.lines);
        EXPECT_FLOAT_EQ(layout.size().y, c.lines * lh);
    }
    TextLayout layout;
    layout.build(*font, "short\nmuch longer line");
    EXPECT_FLOAT_EQ(layout.size().x, font->advance("much longer line"));
}

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
    // The width fits the wider of the two expected lines with one unit to spare. The assertion
    // below makes sure that a third word does not fit, so the wrap has to happen.
    const float width = std::max(font->advance("one two"), font->advance("three four")) + 1.0f;
    ASSERT_GT(font->advance("one two three"), width);
    TextLayout layout;
    layout.build(*font, "one two three four", width);
    EXPECT_EQ(line_texts(layout), (std::vector<std::string>{"one two ", "three four"}));
    for (const TextLine& line : layout.lines()) EXPECT_LE(line.width, width);
    // The second line starts at its own left edge.
    EXPECT_FLOAT_EQ(layout.glyphs()[layout.lines()[1].first].x, 0.0f);
    // The space at the break stays in the first line's glyphs but does not count toward its width.
    EXPECT_FLOAT_EQ(layout.lines()[0].width, font->advance("one two"));
}

TEST_F(TextLayoutTest, CutsAWordLongerThanTheWidth) {
    const float width = font->advance("abcd") + 0.5f;
    TextLayout layout;
    layout.build(*font, "abcdefghij", width);
    ASSERT_GE(layout.lines().size(), 3u);
    for (const TextLine& line : layout.lines()) EXPECT_LE(line.width, width);
    // All ten letters are still there, so cutting a word loses nothing.
    EXPECT_EQ(layout.glyphs().size(), 10u);
}

TEST_F(TextLayoutTest, TooNarrowAWidthStillPlacesEveryCharacter) {
    TextLayout layout;
    layout.build(*font, "ab cd", 1.0f);
    EXPECT_EQ(layout.glyphs().size(), 5u);
    // No letter fits in a width of 1, yet each is placed. Four lines are enough because the space
    // may share a line with a letter.
    EXPECT_GE(layout.lines().size(), 4u);
}

TEST_F(TextLayoutTest, RunsKeepTheirIndexAcrossLines) {
    const std::vector<TextRun> runs = RichText::parse("a[color=#ff0000]b\nc[/color]d");
    TextLayout layout;
    layout.build(*font, runs);
    // The line break produces no glyph, which leaves a, b, c and d. The runs are "a", "b\nc" and
    // "d", so b and c share run 1 although they are on different lines.
    ASSERT_EQ(layout.glyphs().size(), 4u);
    EXPECT_EQ(layout.glyphs()[0].run, 0);
    EXPECT_EQ(layout.glyphs()[1].run, 1);
    EXPECT_EQ(layout.glyphs()[2].run, 1);
    EXPECT_EQ(layout.glyphs()[2].line, 1);
    EXPECT_EQ(layout.glyphs()[3].run, 2);
}

TEST_F(TextLayoutTest, ControlCharactersTakeNoRoom) {
    EXPECT_FLOAT_EQ(TextLayout::measure(*font, "a\rb\x01").x, TextLayout::measure(*font, "ab").x);
}

TEST_F(TextLayoutTest, InvalidUtf8IsMeasuredAsReplacementCharacters) {
    // 0xC3 starts a two-byte sequence that never finishes, so it is measured as U+FFFD, the
    // character spelled out in bytes below.
    const glm::vec2 size = TextLayout::measure(*font, "a\xC3");
    EXPECT_FLOAT_EQ(size.x, font->advance("a\xEF\xBF\xBD"));
}
